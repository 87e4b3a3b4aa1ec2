// Counts the heap allocations the process makes while a meter is open. In
// a sanitizer build every allocation is seen (malloc, the C library's own
// such as a FILE, and operator new) with the peak of bytes live; otherwise
// the test program's replacement of operator new counts the C++ ones.
#pragma once

#include <cstddef>

struct Allocations {
  std::size_t count = 0;
  std::size_t peak_bytes = 0; // most bytes live at once above the start; sanitizer builds only
};

// True when every allocation is seen, malloc included (sanitizer builds).
bool allocation_meter_sees_malloc();

class AllocationMeter {
public:
  AllocationMeter();
  ~AllocationMeter();
  AllocationMeter(const AllocationMeter&) = delete;
  AllocationMeter& operator=(const AllocationMeter&) = delete;

  // What has been allocated since the meter opened.
  Allocations taken() const;
};

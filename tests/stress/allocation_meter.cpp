/*
 * Keeps process-wide counters that run while an AllocationMeter is open. With the address
 * sanitizer, two hooks see malloc and free; otherwise replaced operator new and delete count C++
 * allocations alone, and peak stays 0. The counters are shared, so one meter may be open at a
 * time.
 */
#include "tests/stress/allocation_meter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TESSORA_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSORA_HEAP_HOOKS 1
#endif
#endif

#ifdef TESSORA_HEAP_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

namespace {

std::atomic<bool> metering{false};
std::atomic<std::size_t> count{0};
std::atomic<long long> live{0};
std::atomic<long long> peak{0};

} // namespace

#ifdef TESSORA_HEAP_HOOKS

// The sanitizer's allocator tells of every allocation, operator new's too;
// its own operator new stays in place (replacing it beside the sanitizer
// would pair allocations of one with deallocations of the other).
namespace {

void on_malloc(const volatile void*, std::size_t size) {
  if (!metering.load(std::memory_order_relaxed))
    return;
  count.fetch_add(1, std::memory_order_relaxed);
  // fetch_add returns the value before the addition, so size is added again to get the new total.
  const long long now = live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
  long long high = peak.load();
  // On failure the exchange reloads high, so the loop ends once peak is at least now, whichever
  // thread raised it.
  while (now > high && !peak.compare_exchange_weak(high, now)) {
  }
}

void on_free(const volatile void* p) {
  if (metering.load(std::memory_order_relaxed) && p)
    live.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(p))));
}

const bool hooks_installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;

} // namespace

bool allocation_meter_sees_malloc() { return hooks_installed; }

#else

namespace {

void* allocate(std::size_t size) {
  if (metering.load(std::memory_order_relaxed))
    count.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would pass for a failure, so a zero size asks for one byte.
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// Memory from the operator new above comes from malloc and must go back through free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

bool allocation_meter_sees_malloc() { return false; }

#endif

AllocationMeter::AllocationMeter() {
  count = 0;
  live = 0;
  peak = 0;
  // Set last, so that counting starts from cleared counters.
  metering = true;
}

AllocationMeter::~AllocationMeter() { metering = false; }

Allocations AllocationMeter::taken() const {
  return {count.load(), static_cast<std::size_t>(peak.load())};
}

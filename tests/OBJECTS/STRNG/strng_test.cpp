// The String class: order, size, copies, and running out of storage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "OBJECTS/STRNG/strng.h"
#include "platform/front/backend.h"
#include "platform/console.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/screen_text.h"

namespace {

bool refuse_nothrow_arrays = false;

} // namespace

// The storage of a String comes from the nothrow array form; a test can make
// it fail.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (refuse_nothrow_arrays) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

struct OrderCase {
  const char* less;
  const char* greater;
};

TEST(String, OrdersByUnsignedBytesAndAShorterBeginningFirst) {
  const OrderCase cases[] = {
      {"A.LIF", "AB.LIF"}, // 0x2E < 0x42
      {"Z.LIF", "_X.LIF"}, // 0x5A < 0x5F
      {"AB", "ABC"},       {"", "A"},
      {"\x7F", "\x80"}, // unsigned: 0x80 is not negative
      {"Z", "\xE9"},     {"ABC\xFF", "ABD"},
  };
  for (const auto& [less, greater] : cases) {
    SCOPED_TRACE(std::string(less) + " < " + greater);
    EXPECT_TRUE(String(less) < String(greater));
    EXPECT_FALSE(String(greater) < String(less));
    EXPECT_FALSE(String(less) == String(greater));
  }
  EXPECT_FALSE(String("SAME") < String("SAME"));
  EXPECT_TRUE(String("SAME") == String("SAME"));
  EXPECT_TRUE(String() == String(""));
}

TEST(String, SizeIsLengthPlusOneWithoutOverflow) {
  EXPECT_EQ(String().size(), 1);
  EXPECT_STREQ(String().text(), "");
  EXPECT_EQ(String("GLIDER.LIF").size(), 11);
  EXPECT_EQ(String(std::string(255, 'n').c_str()).size(), 256);
  // Past 16 bits the size saturates; order and equality still see the whole
  // text.
  const std::string huge(40000, 'x');
  const String a(huge.c_str());
  const String b((huge + "y").c_str());
  EXPECT_EQ(a.size(), INT16_MAX);
  EXPECT_EQ(b.size(), INT16_MAX);
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(a == b);
}

TEST(String, CopiesAreIndependent) {
  char source[] = "HIGH";
  String original(source);
  source[0] = 'X'; // the String holds its own copy
  String copy(original);
  String assigned("something longer than HIGH");
  assigned = original;
  original = String("DAYNIGHT");
  EXPECT_STREQ(copy.text(), "HIGH");
  EXPECT_STREQ(assigned.text(), "HIGH");
  EXPECT_EQ(assigned.size(), 5);
  EXPECT_STREQ(original.text(), "DAYNIGHT");
  const String& self = assigned;
  assigned = self;
  EXPECT_STREQ(assigned.text(), "HIGH");
}

void make_a_string() { String s("no room for this"); }

TEST(String, NoStorageStopsTheProgramWithACheckFailure) {
  HeadlessBackend backend({}, DumpPaths{});
  refuse_nothrow_arrays = true;
  const int status = platform_run(backend, make_a_string);
  refuse_nothrow_arrays = false;
  EXPECT_EQ(status, 1);
  EXPECT_NE(screen_line(0).find("theString != 0"), std::string::npos) << screen_line(0);
}

} // namespace

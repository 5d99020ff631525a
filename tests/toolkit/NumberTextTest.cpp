#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "toolkit/NumberText.h"

// The one number reader of the stored texts: what a field reads as, and where the
// 32-bit value stops.
TEST(NumberText, ReadsTheLeadingNumberAndTruncatesTo32Bits) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"7", 7},
      {" \t7", 7},
      {"+5", 5},
      {"-0", 0},
      {"-17x", -17},
      {"0012", 12},
      {"12.9", 12},
      {"-12.9", -12},
      {"9e2", 900},
      {"12e", 12},
      {"&H1F", 31},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"999999999999999999", 2147483647},   // 18 digits
      {"9999999999999999999", 2147483647},  // 19 digits: past the exact path
      {"-9999999999999999999", INT32_MIN},
      {"1\t2", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ValInt32(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, PlainIntegersAreExact) {
  EXPECT_EQ(Val("123456789012345678"), 123456789012345678.0);
  EXPECT_EQ(Val("-9007199254740993"), -9007199254740992.0) << "rounded as strtod rounds";
  EXPECT_EQ(Val("0.5"), 0.5);
}

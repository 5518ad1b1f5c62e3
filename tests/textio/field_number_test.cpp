// Reading a whole field as one number, and splitting a text at a separator: the helpers
// every reader of fields shares.

#include "textio/field_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "textio/split.h"

namespace {

using textio::field_number;

// Each case gives the field, whether field_number accepts it, its value when accepted, and whether
// a rejection sets out_of_range. A '+' sign, a blank on either side and any trailing character all
// reject the field. Only "1e999" sets out_of_range, and "1e999x" shows that a trailing character
// makes a plain rejection without the flag.
TEST(FieldNumber, TakesTheWholeFieldOrNothing) {
  struct Case {
    const char* field;
    bool ok;
    double value;
    bool out_of_range;
  };
  for (const Case& c :
       {Case{"1.5", true, 1.5, false}, Case{"-2e3", true, -2000, false}, Case{"0", true, 0, false},
        Case{"", false, 0, false}, Case{"+1", false, 0, false}, Case{" 1", false, 0, false},
        Case{"1 ", false, 0, false}, Case{"1.5x", false, 0, false}, Case{"1e", false, 0, false},
        Case{"x", false, 0, false}, Case{"1e999", false, 0, true},
        Case{"1e999x", false, 0, false}}) {
    // The result converts to bool for success. The value is compared only for accepted fields,
    // since these cases fix no value for a rejection.
    const textio::FieldNumber<double> read = field_number<double>(c.field);
    EXPECT_EQ(static_cast<bool>(read), c.ok) << c.field;
    EXPECT_EQ(read.out_of_range, c.out_of_range) << c.field;
    if (c.ok) {
      EXPECT_EQ(read.value, c.value) << c.field;
    }
  }
  // Not finite, but numbers: the callers that want finite ones say so.
  EXPECT_TRUE(std::isinf(field_number<double>("inf").value));
  EXPECT_TRUE(std::isnan(field_number<double>("nan").value));
}

// For whole-number types the target type's own range decides. "7.0" is no whole number, and an
// unsigned type rejects "-7". 2147483648 is one past the largest 32-bit int, so int flags it out
// of range, while std::size_t holds it exactly.
TEST(FieldNumber, WholeNumbersHoldTheirTypesRange) {
  EXPECT_EQ(field_number<int>("-7").value, -7);
  EXPECT_FALSE(field_number<int>("7.0"));
  EXPECT_FALSE(field_number<unsigned>("-7"));
  EXPECT_TRUE(field_number<int>("2147483648").out_of_range);
  EXPECT_EQ(field_number<std::size_t>("2147483648").value, std::size_t{2147483648});
}

// split trims nothing and drops nothing. "a, b,,c" keeps " b" with its blank and an empty part
// between the commas. An empty text gives one empty part, a lone separator gives two, and in every
// case n separators give n + 1 parts.
TEST(Split, KeepsEveryPartAsItStands) {
  struct Case {
    std::string text;
    std::vector<std::string_view> parts;
  };
  for (const Case& c : {Case{"a, b,,c", {"a", " b", "", "c"}}, Case{"", {""}}, Case{",", {"", ""}},
                        Case{"abc", {"abc"}}}) {
    EXPECT_EQ(textio::split(c.text, ','), c.parts) << c.text;
  }
}

}  // namespace

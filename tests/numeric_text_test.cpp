// Reading typed numbers and writing displayed ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "dishaim/compute.h"

namespace dishaim {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct ReadCase {
  std::string text;
  double value;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  if (c.text.size() <= 40) {
    *os << '"' << c.text << '"';
  } else {
    *os << '"' << c.text.substr(0, 24) << "...\" (" << c.text.size() << " bytes)";
  }
}

const ReadCase kReadCases[] = {
    // Typical texts, and the leading number each begins with.
    {"", 0}, {"abc", 0}, {"-", 0}, {".", 0}, {".5", 0.5}, {"25N", 25},
    {"12,5", 12}, {"1.5e2", 150}, {"1 2 1.5", 121.5}, {" 121.5 ", 121.5},
    {"1e2", 100}, {"&H10", 16},
    // Forms of the grammar.
    {"+.5e1", 5}, {"5.", 5}, {"-.5", -0.5}, {"1E3", 1000}, {"2e-1", 0.2},
    {"1e0005", 1e5}, {".e5", 0}, {"-e5", 0}, {"0.1", 0.1}, {"00012.50", 12.5},
    {"1\t2\n3", 123}, {"1\r\n2", 12}, {"$5", 0}, {"5$", 5},
    // An exponent letter without digits ends the number before it; no D.
    {"1e", 1}, {"1e+", 1}, {"1e-", 1}, {"1ex", 1}, {"1d2", 1}, {"1D2", 1},
    // &H and &O: unsigned, any width.
    {"&h1f", 31}, {"&O17", 15}, {"&o8", 0}, {"&H", 0}, {"&", 0}, {"&X1", 0},
    {"&HFFFF", 65535}, {"& H 1 0", 16}, {"&H1G", 1}, {"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
    {"&H" + std::string(300, 'F'), kInf}, {"-&H10", 0},
    // Full-width forms from Chinese input modes, and the ideographic space.
    {"１２１．５", 121.5}, {"－２５", -25}, {"＋３", 3}, {"１e２", 100},
    {"1\u30002", 12}, {"\u3000 7", 7}, {"1\uFF0C5", 1}, {"\uFF25", 0},
    // Other scripts' digits and symbols end the number.
    {"\u0663", 0}, {"5\u00B0", 5}, {"\U0001F600" "5", 0}, {"2\U0001F6005", 2},
    // Invalid UTF-8 ends the number too, wherever it stands.
    {"1\xEF\xBC" "5", 1}, {"1\xE3" "5", 1}, {"1\xFF" "2", 1}, {"\x80" "1", 0},
    {"7\xEF", 7}, {"7\xE3\x80", 7},
    // Too large and too small.
    {"1e999", kInf}, {"-1e999", -kInf}, {"1e-999", 0}, {"0e99999999999999999999", 0},
    {"1e99999999999999999999999999", kInf}, {"1e-99999999999999999999999999", 0},
    {"1.7976931348623157e308", 1.7976931348623157e308}, {"1.8e308", kInf},
    {"4.9406564584124654e-324", 4.9406564584124654e-324}, {"2e-324", 0},
    {"0." + std::string(500, '0') + "1e500", 0.1},
    {"1" + std::string(400, '0'), kInf},
    // Correct rounding, however many digits: 2^53 + 1 is a tie, to even;
    // a non-zero digit far beyond the 800 kept ones breaks the tie upwards.
    {"9007199254740993", 9007199254740992.0},
    {"9007199254740993." + std::string(1000, '0') + "1", 9007199254740994.0},
    {"3.14159265358979323846264338327950288", 3.141592653589793},
};

class ReadNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumber, ReadsTheLeadingNumber) {
  const ReadCase& c = GetParam();
  const double value = ParseLeadingNumber(c.text);
  EXPECT_EQ(value, c.value);
}

// Fed in two pieces split anywhere, even inside a multi-byte character,
// the reader gives bit for bit what it gives for the whole text.
TEST_P(ReadNumber, PiecesReadAsTheWhole) {
  const std::string& text = GetParam().text;
  const double whole = ParseLeadingNumber(text);
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    LeadingNumberReader reader;
    if (reader.Feed(std::string_view(text).substr(0, cut))) {
      reader.Feed(std::string_view(text).substr(cut));
    }
    const double pieces = reader.Value();
    EXPECT_TRUE(pieces == whole || (std::isnan(pieces) && std::isnan(whole))) << "cut " << cut;
    EXPECT_EQ(std::signbit(pieces), std::signbit(whole)) << "cut " << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadNumber, ::testing::ValuesIn(kReadCases));

TEST(ReadNumber, MinusZeroIsAZeroLatitude) {
  const double value = ParseLeadingNumber("-0");
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(std::signbit(value));
}

TEST(ReadNumber, ResetForgetsThePreviousText) {
  LeadingNumberReader reader;
  reader.Feed("-&H12.5e3");
  reader.Reset();
  reader.Feed("2.5");
  EXPECT_EQ(reader.Value(), 2.5);
}

struct WriteCase {
  double value;
  const char* text;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.text; }

const WriteCase kWriteCases[] = {
    // How the writer shows typical values.
    {180, "180"}, {222.24888610839844, "222.2489"}, {0.015186533, "0.0152"},
    {89.999958, "90"}, {194.001953125, "194.002"}, {-20.5, "-20.5"},
    {1.03125, "1.0312"},
    // Exact binary ties go to the even count.
    {0.03125, "0.0312"}, {0.09375, "0.0938"}, {-0.03125, "-0.0312"},
    // Rounds to zero: no sign.
    {-0.00004, "0"}, {-0.0, "0"}, {0.00004, "0"},
    {0.0001, "0.0001"}, {-0.0001, "-0.0001"}, {100.05, "100.05"},
    {0.1, "0.1"}, {359.99995, "360"}, {12345678.9, "12345678.9"},
};

class WriteNumber : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteNumber, WritesAtMostFourDecimals) {
  const std::optional<std::string> text = FormatFixed4(GetParam().value);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, WriteNumber, ::testing::ValuesIn(kWriteCases));

TEST(WriteNumber, SinglePrecisionIsWidenedExactly) {
  // 1.00005f is 1.0000499486...: the float itself is rounded, not its short
  // decimal form "1.00005", which would give "1.0001".
  EXPECT_EQ(FormatFixed4(1.00005f), "1");
  EXPECT_EQ(FormatFixed4(222.2489f), "222.2489");
  EXPECT_EQ(FormatFixed4(194.001953125f), "194.002");
}

TEST(WriteNumber, Fixed4CoversItsWholeRange) {
  EXPECT_EQ(FormatFixed4(Fixed4::FromWhole(180)), "180");
  EXPECT_EQ(FormatFixed4(Fixed4{std::numeric_limits<std::int64_t>::min()}),
            "-922337203685477.5808");
  EXPECT_EQ(FormatFixed4(Fixed4{std::numeric_limits<std::int64_t>::max()}),
            "922337203685477.5807");
  EXPECT_EQ(FormatFixed4(Fixed4{-5}), "-0.0005");
}

TEST(WriteNumber, WhatCannotBeAFixed4IsAFailure) {
  for (const double bad : {kInf, -kInf, std::numeric_limits<double>::quiet_NaN(),
                           1e15, -1e15, 9.3e14, std::numeric_limits<double>::max()}) {
    EXPECT_FALSE(ToFixed4(bad).has_value()) << bad;
    EXPECT_FALSE(FormatFixed4(bad).has_value()) << bad;
  }
  EXPECT_FALSE(FormatFixed4(std::numeric_limits<float>::infinity()).has_value());
  // Just inside and just outside 2^63 ten-thousandths.
  EXPECT_TRUE(ToFixed4(922337203685477.0).has_value());
  EXPECT_TRUE(ToFixed4(-922337203685477.0).has_value());
  EXPECT_FALSE(ToFixed4(922337203685478.0).has_value());
  EXPECT_FALSE(ToFixed4(-922337203685478.0).has_value());
}

}  // namespace
}  // namespace dishaim

// dishaim-cli --batch, driven in memory.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "batch.h"

namespace dishaim::cli {
namespace {

struct BatchCase {
  const char* name;
  std::string input;
  std::string output;
  bool malformed;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

std::string RunBatch(std::string_view input, bool* malformed = nullptr) {
  std::string out;
  BatchProcessor batch(out);
  batch.Feed(input);
  batch.Finish();
  if (malformed) *malformed = batch.any_malformed();
  return out;
}

const BatchCase kCases[] = {
    {"Taipei", "100.5\tE\t121.5\tE\t25\tN\n", "222.2489\t52.5193\t計算完成！！\n", false},
    {"AllFlags", "30\tW\t0\tE\t33.9\tS\n10\tE\t10\tW\t40\tN\n",
     "314.0105\t39.2405\t計算完成！！\n150.4798\t39.3349\t計算完成！！\n", false},
    {"Beyond", "100.5\tE\t121.5\tE\t85\tN\n", "超出範圍\t────\t超出衛星含蓋範圍!\n", false},
    {"EmptyText", "\tE\t121.5\tE\t25\tN\n", "\t\t資料不完整或錯誤!\n", false},
    {"Overflow", "1e999\tE\t121.5\tE\t25\tN\n", "\t\t資料不完整或錯誤!\n", false},
    {"NoFinalLineFeed", "100.5\tE\t121.5\tE\t25\tN", "222.2489\t52.5193\t計算完成！！\n", false},
    {"CarriageReturnDropped", "100.5\tE\t121.5\tE\t25\tN\r\n", "222.2489\t52.5193\t計算完成！！\n", false},
    {"CarriageReturnAtEnd", "100.5\tE\t121.5\tE\t25\tN\r", "222.2489\t52.5193\t計算完成！！\n", false},
    // A lone CR ends a line, as in old Mac files.
    {"LoneCarriageReturns", "100.5\tE\t121.5\tE\t25\tN\r30\tW\t0\tE\t33.9\tS\r",
     "222.2489\t52.5193\t計算完成！！\n314.0105\t39.2405\t計算完成！！\n", false},
    {"CarriageReturnInText", "10\r0.5\tE\t121.5\tE\t25\tN\n",
     "error: line 1: fewer than 6 TAB-separated fields\n超出範圍\t────\t超出衛星含蓋範圍!\n", true},
    // A byte-order mark starts the input only; bytes that merely begin like
    // one are text.
    {"ByteOrderMark", "\xEF\xBB\xBF" "100.5\tE\t121.5\tE\t25\tN\n", "222.2489\t52.5193\t計算完成！！\n", false},
    {"ByteOrderMarkAlone", "\xEF\xBB\xBF", "", false},
    {"HalfAByteOrderMark", "\xEF\xBB" "100.5\tE\t121.5\tE\t25\tN\n", "error: line 1: not valid UTF-8\n", true},
    {"HalfAByteOrderMarkAtEnd", "\xEF", "error: line 1: fewer than 6 TAB-separated fields\n", true},
    {"ByteOrderMarkOnLineTwo", "\n\xEF\xBB\xBF" "100.5\tE\t121.5\tE\t25\tN\n",
     "\n超出範圍\t────\t超出衛星含蓋範圍!\n", false},
    {"TextsReadLeniently", "１００．５\tE\t121.5abc\tE\t 25 \tN\n", "222.2489\t52.5193\t計算完成！！\n", false},
    // Blank lines get blank lines, so answers pair with questions.
    {"BlankLines", "\n  \r\n100.5\tE\t121.5\tE\t25\tN\n\n", "\n\n222.2489\t52.5193\t計算完成！！\n\n", false},
    {"TabIsNotBlank", "\t\n", "error: line 1: fewer than 6 TAB-separated fields\n", true},
    {"TooFewFields", "100.5\tE\t121.5\tE\t25\n", "error: line 1: fewer than 6 TAB-separated fields\n", true},
    {"TooManyFields", "100.5\tE\t121.5\tE\t25\tN\t\n", "error: line 1: more than 6 TAB-separated fields\n", true},
    {"LowerCaseFlags", "30\tw\t0\te\t33.9\ts\n10\te\t10\tw\t40\tn\n",
     "314.0105\t39.2405\t計算完成！！\n150.4798\t39.3349\t計算完成！！\n", false},
    {"LongFlag", "100.5\tE\t121.5\tEE\t25\tN\n", "error: line 1: field 4 must be E or W\n", true},
    {"FlagInWrongPlace", "100.5\tE\t121.5\tE\t25\tE\n", "error: line 1: field 6 must be N or S\n", true},
    {"EmptyFlag", "100.5\t\t121.5\tE\t25\tN\n", "error: line 1: field 2 must be E or W\n", true},
    {"InvalidUtf8", "100.5\xff\tE\t121.5\tE\t25\tN\n", "error: line 1: not valid UTF-8\n", true},
    {"Surrogate", "\xed\xa0\x80\tE\t121.5\tE\t25\tN\n", "error: line 1: not valid UTF-8\n", true},
    {"Overlong", "\xc0\xaf\tE\t121.5\tE\t25\tN\n", "error: line 1: not valid UTF-8\n", true},
    {"TruncatedAtTab", "\xe8\xa8\tE\t121.5\tE\t25\tN\n", "error: line 1: not valid UTF-8\n", true},
    {"TruncatedAtEnd", "1\tE\t121.5\tE\t25\tN\xe8\n", "error: line 1: not valid UTF-8\n", true},
    {"ErrorThenGoodLine", "x\n100.5\tE\t121.5\tE\t25\tN\n",
     "error: line 1: fewer than 6 TAB-separated fields\n222.2489\t52.5193\t計算完成！！\n", true},
    {"ChineseAndEmojiAreText", "衛星\tE\t😀\tE\t0\tN\n", "180\t90\t計算完成！！\n", false},
    {"NoInput", "", "", false},
};

class Batch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(Batch, OneLineOutForEachLineIn) {
  bool malformed = false;
  EXPECT_EQ(RunBatch(GetParam().input, &malformed), GetParam().output);
  EXPECT_EQ(malformed, GetParam().malformed);
}

// However the input is cut into pieces, the output is the same.
TEST_P(Batch, PiecesGiveTheSameOutput) {
  const std::string& input = GetParam().input;
  for (std::size_t cut = 0; cut <= input.size(); ++cut) {
    std::string out;
    BatchProcessor batch(out);
    batch.Feed(std::string_view(input).substr(0, cut));
    batch.Feed(std::string_view(input).substr(cut));
    batch.Finish();
    EXPECT_EQ(out, GetParam().output) << "cut " << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, Batch, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Batch, VeryLongLineStreamsThrough) {
  // Ten million digits of satellite longitude, fed in 4 KiB pieces: a
  // number far past a double, so refused; and a long junk tail after a
  // good number, which is ignored.
  std::string out;
  BatchProcessor batch(out);
  const std::string piece(4096, '9');
  for (int i = 0; i < 2500; ++i) batch.Feed(piece);
  batch.Feed("\tE\t121.5\tE\t25\tN\n100.5");
  const std::string junk(4096, 'x');
  for (int i = 0; i < 2500; ++i) batch.Feed(junk);
  batch.Feed("\tE\t121.5\tE\t25\tN\n");
  batch.Finish();
  EXPECT_EQ(out, "\t\t資料不完整或錯誤!\n222.2489\t52.5193\t計算完成！！\n");
  EXPECT_FALSE(batch.any_malformed());
}

TEST(Batch, LongMalformedLineGetsOneErrorLine) {
  std::string out;
  BatchProcessor batch(out);
  const std::string tabs(4096, '\t');
  for (int i = 0; i < 100; ++i) batch.Feed(tabs);
  batch.Feed("\n");
  batch.Finish();
  EXPECT_EQ(out, "error: line 1: more than 6 TAB-separated fields\n");
}

}  // namespace
}  // namespace dishaim::cli

// Outside text made printable on one line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dishaim/text_escape.h"

namespace dishaim {
namespace {

struct EscapeCase {
  const char* label;
  std::string text;
  const char* shown;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.label; }

const EscapeCase kEscapes[] = {
    {"Plain", "AsiaSat 7", "AsiaSat 7"},
    {"Empty", "", ""},
    {"TabAndLineEnds", "A\tB\nC\rD", "A\\tB\\nC\\rD"},
    {"TerminalTitle", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
    {"NulAndDel", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
    {"Backslash", "a\\x1b", "a\\\\x1b"},
    // C1 controls: U+0085 (next line), U+009B (CSI) and both ends.
    {"C1Controls", "\xC2\x80\xC2\x85\xC2\x9B\xC2\x9F", "\\u0080\\u0085\\u009b\\u009f"},
    {"PrintableUtf8", "T\xC3\xBCrksat \xE4\xBA\x9E\xC2\xA0\xF0\x9F\x9B\xB0", "T\xC3\xBCrksat \xE4\xBA\x9E\xC2\xA0\xF0\x9F\x9B\xB0"},
    {"StrayContinuation", "a\x80z", "a\\x80z"},
    {"CutOffAtEnd", "a\xE4\xBA", "a\\xe4\\xba"},
    {"OverlongSlash", "\xC0\xAF", "\\xc0\\xaf"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
    {"Surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
    {"BeyondUnicode", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"Latin1Byte", "caf\xE9!", "caf\\xe9!"},
};

class Escapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escapes, Shown) { EXPECT_EQ(EscapeControls(GetParam().text), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(TextEscape, Escapes, ::testing::ValuesIn(kEscapes),
                         [](const auto& info) { return std::string(info.param.label); });

// Whatever the bytes, the result is one line of printable text.
TEST(TextEscape, NoControlByteSurvives) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  const std::string shown = EscapeControls(every + every);
  for (const char c : shown) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_FALSE(b < 0x20 || b == 0x7f) << static_cast<int>(b);
  }
  EXPECT_EQ(shown.find("\xC2\x80"), std::string::npos);
}

}  // namespace
}  // namespace dishaim

#include "batch.h"

#include "dishaim/ascii.h"

#include <charconv>

#include "dishaim/calculation.h"

namespace dishaim::cli {

namespace {

// The UTF-8 byte-order mark that Windows editors write at the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void BatchProcessor::Feed(std::string_view piece) {
  std::size_t i = 0;
  // A byte-order mark at the very start of the input is dropped; bytes that
  // only began like one are text after all.
  while (bom_matched_ < kByteOrderMark.size() && i < piece.size()) {
    if (piece[i] != kByteOrderMark[bom_matched_]) {
      const std::size_t begun = bom_matched_;
      bom_matched_ = kByteOrderMark.size();
      Lines(kByteOrderMark.substr(0, begun));
      break;
    }
    ++bom_matched_;
    ++i;
  }
  Lines(piece.substr(i));
}

void BatchProcessor::Lines(std::string_view piece) {
  std::size_t i = 0;
  while (i < piece.size()) {
    // CR LF, a lone LF and a lone CR (old Mac files) each end a line.
    if (after_cr_) {
      after_cr_ = false;
      if (piece[i] == '\n') {
        ++i;
        continue;
      }
    }
    std::size_t j = i;
    while (j < piece.size() && piece[j] != '\t' && piece[j] != '\n' &&
           piece[j] != '\r') {
      ++j;
    }
    if (j > i) Run(piece.substr(i, j - i));
    if (j == piece.size()) break;
    const char special = piece[j];
    i = j + 1;
    if (special == '\t') {
      Separator();
    } else {
      EndLine();
      after_cr_ = special == '\r';
    }
  }
}

void BatchProcessor::Finish() {
  if (bom_matched_ < kByteOrderMark.size()) {
    const std::size_t begun = bom_matched_;
    bom_matched_ = kByteOrderMark.size();
    Lines(kByteOrderMark.substr(0, begun));
  }
  if (line_started_) EndLine();
}

void BatchProcessor::Validate(unsigned char b) {
  if (utf8_remaining_ > 0) {
    if (b < utf8_low_ || b > utf8_high_) {
      invalid_utf8_ = true;
      utf8_remaining_ = 0;
      // The byte may start something new; fall through and look at it.
    } else {
      --utf8_remaining_;
      utf8_low_ = 0x80;
      utf8_high_ = 0xBF;
      return;
    }
  }
  if (b < 0x80) return;
  utf8_low_ = 0x80;
  utf8_high_ = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    utf8_remaining_ = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    utf8_remaining_ = 2;
    if (b == 0xE0) utf8_low_ = 0xA0;   // no overlong forms
    if (b == 0xED) utf8_high_ = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    utf8_remaining_ = 3;
    if (b == 0xF0) utf8_low_ = 0x90;
    if (b == 0xF4) utf8_high_ = 0x8F;  // nothing past U+10FFFF
  } else {
    invalid_utf8_ = true;
  }
}

void BatchProcessor::Run(std::string_view run) {
  line_started_ = true;
  for (const char c : run) {
    Validate(static_cast<unsigned char>(c));
    if (c != ' ') blank_ = false;
  }
  if (field_ >= kFields) return;
  if (length_[field_] == 0) first_byte_[field_] = run.front();
  length_[field_] += run.size();
  if (field_ % 2 == 0) numbers_[field_ / 2].Feed(run);
}

void BatchProcessor::Separator() {
  line_started_ = true;
  blank_ = false;
  Validate('\t');
  if (field_ < kFields) ++field_;  // kFields stands for "too many"
}

namespace {

bool IsFlag(std::uint64_t length, char first, char yes, char no) {
  return length == 1 && (AsciiLower(first) == AsciiLower(yes) || AsciiLower(first) == AsciiLower(no));
}

}  // namespace

void BatchProcessor::EndLine() {
  ++line_number_;
  if (utf8_remaining_ > 0) invalid_utf8_ = true;

  const auto error = [this](std::string_view what) {
    any_malformed_ = true;
    char number[24];
    char* end = std::to_chars(number, number + sizeof number, line_number_).ptr;
    out_.append("error: line ").append(number, static_cast<std::size_t>(end - number)).append(": ").append(what).push_back('\n');
  };

  if (blank_) {
    // A blank line (the extra line feed editors leave at the end of a file)
    // is answered by a blank line, so answers still pair with questions.
    out_.push_back('\n');
  } else if (field_ != kFields - 1) {
    error(field_ < kFields - 1 ? "fewer than 6 TAB-separated fields"
                               : "more than 6 TAB-separated fields");
  } else if (invalid_utf8_) {
    error("not valid UTF-8");
  } else if (!IsFlag(length_[1], first_byte_[1], 'E', 'W')) {
    error("field 2 must be E or W");
  } else if (!IsFlag(length_[3], first_byte_[3], 'E', 'W')) {
    error("field 4 must be E or W");
  } else if (!IsFlag(length_[5], first_byte_[5], 'N', 'S')) {
    error("field 6 must be N or S");
  } else {
    const Display display = Calculate(TypedFields{
        {length_[0] == 0, numbers_[0].Value()}, AsciiLower(first_byte_[1]) == 'w',
        {length_[2] == 0, numbers_[1].Value()}, AsciiLower(first_byte_[3]) == 'w',
        {length_[4] == 0, numbers_[2].Value()}, AsciiLower(first_byte_[5]) == 'n'});
    out_.append(display.azimuth).append(1, '\t')
        .append(display.elevation).append(1, '\t')
        .append(StatusMessage(display.verdict)).push_back('\n');
  }
  ResetLine();
}

void BatchProcessor::ResetLine() {
  line_started_ = false;
  blank_ = true;
  invalid_utf8_ = false;
  field_ = 0;
  length_ = {};
  for (LeadingNumberReader& reader : numbers_) reader.Reset();
  utf8_remaining_ = 0;
  utf8_low_ = 0x80;
  utf8_high_ = 0xBF;
}

}  // namespace dishaim::cli

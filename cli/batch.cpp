#include "batch.h"

#include <charconv>

#include "dishaim/calculation.h"

namespace dishaim::cli {

void BatchProcessor::Feed(std::string_view piece) {
  std::size_t i = 0;
  while (i < piece.size()) {
    // A CR is dropped only when it ends the line; decide on the next byte.
    if (pending_cr_) {
      pending_cr_ = false;
      if (piece[i] == '\n') {
        ++i;
        EndLine();
        continue;
      }
      Byte('\r');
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
    if (special == '\n') {
      EndLine();
    } else if (special == '\r') {
      line_started_ = true;
      pending_cr_ = true;
    } else {
      Separator();
    }
  }
}

void BatchProcessor::Finish() {
  pending_cr_ = false;  // a CR at the very end is trailing too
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
  for (const char c : run) Validate(static_cast<unsigned char>(c));
  if (field_ >= kFields) return;
  if (length_[field_] == 0) first_byte_[field_] = run.front();
  length_[field_] += run.size();
  if (field_ % 2 == 0) numbers_[field_ / 2].Feed(run);
}

void BatchProcessor::Byte(unsigned char b) {
  Run(std::string_view(reinterpret_cast<const char*>(&b), 1));
}

void BatchProcessor::Separator() {
  line_started_ = true;
  Validate('\t');
  if (field_ < kFields) ++field_;  // kFields stands for "too many"
}

namespace {

bool IsFlag(std::uint64_t length, char first, char yes, char no) {
  return length == 1 && (first == yes || first == no);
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

  if (field_ != kFields - 1) {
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
        {length_[0] == 0, numbers_[0].Value()}, first_byte_[1] == 'W',
        {length_[2] == 0, numbers_[1].Value()}, first_byte_[3] == 'W',
        {length_[4] == 0, numbers_[2].Value()}, first_byte_[5] == 'N'});
    out_.append(display.azimuth).append(1, '\t')
        .append(display.elevation).append(1, '\t')
        .append(StatusMessage(display.verdict)).push_back('\n');
  }
  ResetLine();
}

void BatchProcessor::ResetLine() {
  line_started_ = false;
  pending_cr_ = false;
  invalid_utf8_ = false;
  field_ = 0;
  length_ = {};
  for (LeadingNumberReader& reader : numbers_) reader.Reset();
  utf8_remaining_ = 0;
  utf8_low_ = 0x80;
  utf8_high_ = 0xBF;
}

}  // namespace dishaim::cli

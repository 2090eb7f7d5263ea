// dishaim-cli --batch: one output line per input line, streaming.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dishaim/compute.h"

namespace dishaim::cli {

// Reads lines of six TAB-separated fields (satellite longitude text, E|W,
// site longitude text, E|W, site latitude text, N|S; the letters in either
// case) and appends, for each, one line of three TAB-separated fields: what
// the window shows in the azimuth box, the elevation box and the status
// message after Calculate. A malformed line gets one line beginning
// "error:"; a blank line (nothing, or spaces only) gets a blank line.
//
// Lines end in LF, CR LF or a lone CR. A UTF-8 byte-order mark at the start
// of the input is dropped.
//
// Input arrives in pieces of any size; memory stays constant however long a
// line is, since the numbers are read as they stream past.
class BatchProcessor {
 public:
  // Output is appended to `out`; the caller drains it whenever it likes.
  explicit BatchProcessor(std::string& out) : out_(out) {}

  void Feed(std::string_view piece);
  // End of input: a last line without a line feed still gets its answer.
  void Finish();

  bool any_malformed() const { return any_malformed_; }

 private:
  static constexpr std::size_t kFields = 6;

  void Lines(std::string_view piece);  // input after any byte-order mark
  void Run(std::string_view run);    // bytes with no TAB, CR or LF
  void Separator();                  // a TAB
  void EndLine();
  void ResetLine();
  void Validate(unsigned char b);    // UTF-8 well-formedness, across pieces

  std::string& out_;
  std::uint64_t line_number_ = 0;
  bool any_malformed_ = false;

  // The current line.
  std::size_t bom_matched_ = 0;  // bytes of a byte-order mark seen at the start
  bool after_cr_ = false;        // the last byte ended a line with a CR
  bool line_started_ = false;
  bool blank_ = true;            // the line so far holds nothing but spaces
  bool invalid_utf8_ = false;
  std::size_t field_ = 0;  // index of the current field; may pass kFields
  std::array<std::uint64_t, kFields> length_{};
  std::array<char, kFields> first_byte_{};
  std::array<LeadingNumberReader, 3> numbers_{};  // fields 0, 2 and 4
  // UTF-8 state: continuation bytes still expected, and the range the next
  // one must fall in (narrower after E0, ED, F0 and F4).
  int utf8_remaining_ = 0;
  unsigned char utf8_low_ = 0x80;
  unsigned char utf8_high_ = 0xBF;
};

}  // namespace dishaim::cli

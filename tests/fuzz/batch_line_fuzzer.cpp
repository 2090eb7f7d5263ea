// dishaim-cli --batch on arbitrary input, fed in pieces of arbitrary size:
// one output line per input line, each an error, a blank line for a blank
// one, or three fields of the program's forms.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "batch.h"
#include "display_forms.h"

namespace {

void CheckLine(std::string_view line) {
  using namespace dishaim;
  if (line.empty() || line.substr(0, 7) == "error: ") return;
  const std::size_t t1 = line.find('\t');
  const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
  if (t2 == std::string_view::npos || line.find('\t', t2 + 1) != std::string_view::npos) {
    fuzz::Fail("not three fields", line);
  }
  Display d;
  d.azimuth = std::string(line.substr(0, t1));
  d.elevation = std::string(line.substr(t1 + 1, t2 - t1 - 1));
  const std::string_view status = line.substr(t2 + 1);
  if (status == text::kStatusComputed) d.verdict = Verdict::kComputed;
  else if (status == text::kStatusBeyondCoverage) d.verdict = Verdict::kBeyondCoverage;
  else if (status == text::kStatusRefused) d.verdict = Verdict::kRefused;
  else fuzz::Fail("unknown status", status);
  fuzz::CheckDisplay(d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t piece = 1 + data[0] % 17;  // feed in pieces of 1..17 bytes
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string out;
  dishaim::cli::BatchProcessor batch(out);
  for (std::size_t i = 0; i < input.size(); i += piece) batch.Feed(input.substr(i, piece));
  batch.Finish();

  // Lines in, after a byte-order mark at the start: LF, CR LF and a lone CR
  // each end one, and anything after the last end is one more.
  std::string_view text = input;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t lines_in = 0;
  bool open = false;
  char previous = '\0';
  for (const char c : text) {
    if (c == '\r' || (c == '\n' && previous != '\r')) {
      ++lines_in;
      open = false;
    } else if (c != '\n') {
      open = true;
    }
    previous = c;
  }
  if (open) ++lines_in;

  std::size_t lines_out = 0;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    if (end == std::string::npos) dishaim::fuzz::Fail("unterminated output line", out);
    CheckLine(std::string_view(out).substr(start, end - start));
    ++lines_out;
    start = end + 1;
  }
  if (lines_out != lines_in) dishaim::fuzz::Fail("line count differs", out);
  return 0;
}

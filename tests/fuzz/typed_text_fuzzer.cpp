// From typed text to displayed text: three texts and three choices, as the
// window passes them on Calculate.
//
// Input: one byte of choices, then the three texts separated by 0xFF bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "display_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choices = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string_view texts[3];
  for (std::string_view& text : texts) {
    const std::size_t cut = rest.find('\xFF');
    text = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }

  // The reader never gives NaN, and pieces read as the whole.
  for (const std::string_view text : texts) {
    const double whole = dishaim::ParseLeadingNumber(text);
    if (std::isnan(whole)) dishaim::fuzz::Fail("read NaN", text);
    dishaim::LeadingNumberReader reader;
    const std::size_t cut = text.size() / 2;
    if (reader.Feed(text.substr(0, cut))) reader.Feed(text.substr(cut));
    const double pieces = reader.Value();
    if (!(pieces == whole) || std::signbit(pieces) != std::signbit(whole)) {
      dishaim::fuzz::Fail("pieces differ from whole", text);
    }
  }

  using dishaim::TypedNumber;
  const dishaim::Display d = dishaim::Calculate(dishaim::TypedFields{
      TypedNumber::Read(texts[0]), (choices & 1) != 0, TypedNumber::Read(texts[1]),
      (choices & 2) != 0, TypedNumber::Read(texts[2]), (choices & 4) != 0});
  dishaim::fuzz::CheckDisplay(d);
  return 0;
}

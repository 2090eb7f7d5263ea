// One DVB-S tuning table of arbitrary name and contents: read or skipped
// with a reason, never a longitude it does not name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dishaim/catalogue.h"
#include "dishaim/text_escape.h"
#include "display_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first line is the file name, the rest the table.
  const std::size_t newline = input.find('\n');
  const std::string_view name = input.substr(0, newline);
  const std::string_view contents =
      newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  const dishaim::ChannelTable table = dishaim::ParseChannelTable(name, contents);
  if (!table.satellite) {
    if (table.problem.empty()) dishaim::fuzz::Fail("skipped without a reason", input);
    return 0;
  }
  const dishaim::Satellite& s = *table.satellite;
  if (s.name.empty() || dishaim::MatchKey(s.name).empty()) dishaim::fuzz::Fail("no name", input);
  if (s.lon.count < -1800000 || s.lon.count > 1800000) dishaim::fuzz::Fail("longitude out of range", input);
  // The longitude is the one the file name ends with.
  const std::string named = dishaim::FormatLongitude(s.lon);
  const std::string_view digits = named.back() == 'E' || named.back() == 'W'
                                      ? std::string_view(named).substr(0, named.size() - 1)
                                      : std::string_view(named);
  if (name.find(digits) == std::string_view::npos && s.lon.count != 0) {
    dishaim::fuzz::Fail("a longitude the name does not give", input);
  }
  if (s.bands.Empty()) dishaim::fuzz::Fail("read without a band", input);
  (void)dishaim::DescribeBands(s);
  // A table merged with itself is one satellite, found by its own name.
  const std::vector<dishaim::Satellite> merged = dishaim::MergeSatellites({s, s});
  if (merged.size() != 1) dishaim::fuzz::Fail("a table is not merged with itself", input);
  if (dishaim::FindSatellites(merged, s.name).size() != 1) dishaim::fuzz::Fail("not found by its name", input);
  // Nor by its name and longitude, as --list prints them.
  if (dishaim::FindSatellites(merged, s.name + " " + named).size() != 1) {
    dishaim::fuzz::Fail("not found by its name and longitude", input);
  }
  (void)dishaim::CloseNames(merged, name);
  // Printed, the name is one line without control bytes.
  for (const char c : dishaim::EscapeControls(s.name)) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) dishaim::fuzz::Fail("a control byte printed", input);
  }
  return 0;
}

// The readers of place lists, on arbitrary bytes: the district table, a
// gettext catalogue and a Locations.xml (the first byte says which). Every
// place read has a name to find it by, coordinates in range that are the
// numbers its texts say, and is found by its own label.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dishaim/places.h"
#include "display_forms.h"

namespace {

// An oracle of its own: whether text is well-formed UTF-8.
bool WellFormed(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || s.size() - i < n) return false;
    std::uint32_t code = n == 1 ? b : b & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3Fu);
    }
    constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

void CheckCoordinate(const std::string& text, double value, double limit, std::string_view input) {
  double read = NAN;
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (failed != std::errc{} || end != text.data() + text.size() || read != value) {
    dishaim::fuzz::Fail("a coordinate that is not its text", input);
  }
  if (!(std::fabs(value) <= limit)) dishaim::fuzz::Fail("a coordinate out of range", input);
}

void CheckPlaces(const dishaim::PlaceList& list, std::string_view input) {
  if (list.status != dishaim::PlaceListStatus::kRead && (!list.places.empty() || list.warnings.empty())) {
    dishaim::fuzz::Fail("a list not read, without a reason or with places", input);
  }
  for (const dishaim::Place& p : list.places) {
    if (!WellFormed(p.name) || !WellFormed(p.region) || dishaim::PlaceKey(p.name).empty()) {
      dishaim::fuzz::Fail("a name not to be shown or searched", input);
    }
    CheckCoordinate(p.lat_text, p.lat, 90, input);
    CheckCoordinate(p.lon_text, p.lon, 180, input);
  }
  // Each place is among those its own label names (a few, to stay quick).
  const dishaim::PlaceIndex index(list.places);
  const std::size_t checked = std::min<std::size_t>(index.places().size(), 8);
  for (std::size_t i = 0; i < checked; ++i) {
    const dishaim::Place& p = index.places()[i];
    const std::vector<const dishaim::Place*> named = index.Resolve(dishaim::PlaceLabel(p));
    if (std::find(named.begin(), named.end(), &p) == named.end()) {
      dishaim::fuzz::Fail("a place not found by its own label", input);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      CheckPlaces(dishaim::ParseDistrictTable(input), input);
      break;
    case 1: {
      std::string problem;
      const std::optional<dishaim::MessageCatalogue> mo = dishaim::ParseMessageCatalogue(input, problem);
      if (!mo) {
        if (problem.empty()) dishaim::fuzz::Fail("a catalogue refused without a reason", input);
        break;
      }
      for (const auto& [msgid, msgstr] : mo->messages) {
        if (msgid.empty() || msgstr.empty() || !WellFormed(msgstr)) dishaim::fuzz::Fail("a bad message kept", input);
      }
      break;
    }
    default:
      CheckPlaces(dishaim::ParseWorldCities(input, nullptr), input);
      break;
  }
  return 0;
}

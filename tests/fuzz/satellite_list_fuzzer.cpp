// The user's own list and satellites.xml, of arbitrary contents: read or
// skipped with a warning, never a longitude beyond 180 or a nameless
// satellite; a later list wins the slots it names; and any typed name's
// key, Chinese operator names included.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dishaim/catalogue.h"
#include "dishaim/satellite_list.h"
#include "display_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> warnings;
  // Both readers take every input: the list must read XML, the XML reader lists.
  for (const bool xml : {false, true}) {
    const std::vector<dishaim::Satellite> read = xml ? dishaim::ParseSatellitesXml("f.xml", input, warnings)
                                                     : dishaim::ParseSatelliteList("f.csv", input, warnings);
    for (const dishaim::Satellite& s : read) {
      if (dishaim::MatchKey(s.name).empty()) dishaim::fuzz::Fail("a satellite without a name", input);
      if (s.lon.count < -1800000 || s.lon.count > 1800000) dishaim::fuzz::Fail("longitude out of range", input);
      if (s.files.empty()) dishaim::fuzz::Fail("a satellite from nowhere", input);
    }
    const std::vector<dishaim::Satellite> merged = dishaim::MergeSatellites(read);
    for (const dishaim::Satellite& s : merged) {
      if (dishaim::FindSatellites(merged, s.name).empty()) dishaim::fuzz::Fail("not found by its name", input);
    }
  }
  // Both read as two lists, the XML one later: it wins every slot it names,
  // so each of its satellites is found by its own name, in its slot.
  std::vector<std::string> ignored;
  std::vector<dishaim::Catalogue> parts(2);
  parts[0].satellites = dishaim::ParseSatelliteList("f.csv", input, ignored);
  parts[1].satellites = dishaim::ParseSatellitesXml("f.xml", input, ignored);
  for (dishaim::Catalogue& part : parts) part.status = dishaim::CatalogueStatus::kRead;
  const std::vector<dishaim::Satellite> later = parts[1].satellites;
  const dishaim::Catalogue both = dishaim::CombineCatalogues(std::move(parts));
  for (const dishaim::Satellite& s : later) {
    const std::vector<const dishaim::Satellite*> found = dishaim::FindSatellites(both.satellites, s.name);
    if (std::none_of(found.begin(), found.end(),
                     [&](const dishaim::Satellite* f) { return dishaim::InOneSlot(f->lon, s.lon); })) {
      dishaim::fuzz::Fail("the later list lost a slot it names", input);
    }
  }
  (void)dishaim::MatchKey(input);
  (void)dishaim::ReadLongitude(input);
  return 0;
}

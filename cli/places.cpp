#include "places.h"

#include <string>
#include <vector>

#include "dishaim/figures.h"
#include "dishaim/places.h"
#include "dishaim/text_escape.h"
#include "output.h"

namespace dishaim::cli {

namespace {

constexpr std::size_t kMaxSuggestions = 8;

// The districts and, when installed, the world's cities; what could not be
// read is said on standard error.
PlaceIndex OpenPlaces() {
  const auto [xml, mo] = WorldListFilesFromEnvironment();
  std::vector<Place> all = TaiwanDistricts().places;
  PlaceList cities = LoadWorldCities(xml, mo);
  switch (cities.status) {
    case PlaceListStatus::kRead:
      for (const std::string& w : cities.warnings) Write(stderr, "dishaim-cli: places: " + EscapeControls(w) + "\n");
      break;
    case PlaceListStatus::kMissing:
      Write(stderr, "dishaim-cli: the world's cities are not installed (" + Quoted(xml) +
                        " not found); install Debian's libgweather-4-common (apt install "
                        "libgweather-4-common), or name the file with DISHAIM_LOCATIONS. "
                        "Taiwan's districts are searched alone.\n");
      break;
    case PlaceListStatus::kUnreadable:
      for (const std::string& w : cities.warnings) Write(stderr, "dishaim-cli: places: " + EscapeControls(w) + "\n");
      Write(stderr, "dishaim-cli: the world's cities could not be read; Taiwan's districts are searched alone.\n");
      break;
  }
  for (Place& p : cities.places) all.push_back(std::move(p));
  return PlaceIndex(std::move(all));
}

std::string_view SourceOf(const Place& place) {
  return place.source == PlaceSource::kTaiwanDistrict ? "TGOS" : "libgweather";
}

std::string ListOf(const std::vector<const Place*>& places) {
  std::string list;
  for (const Place* p : places) list += (list.empty() ? "" : ", ") + EscapeControls(PlaceLabel(*p));
  return list;
}

}  // namespace

int RunFindSite(const Request& request) {
  const PlaceIndex index = OpenPlaces();
  const std::vector<PlaceMatch> found = index.Search(request.find_text);
  if (found.empty()) {
    return UsageError("--find-site " + Quoted(request.find_text) + ": no place of that name");
  }
  std::string out = "地點\t縣市或國家\t緯度\t經度\t來源\n";
  for (const PlaceMatch& m : found) {
    const Place& p = *m.place;
    out += EscapeControls(p.name) + "\t" + EscapeControls(p.region) + "\t" + p.lat_text + "\t" +
           p.lon_text + "\t" + std::string(SourceOf(p)) + "\n";
    if (out.size() >= kChunk && !Deliver(out)) return kExitRefused;
  }
  return Deliver(out) ? kExitAnswered : kExitRefused;
}

std::optional<int> ResolveAt(Request& request) {
  const std::string& typed = *request.at;
  const PlaceIndex index = OpenPlaces();
  const std::vector<const Place*> named = index.Resolve(typed);
  if (named.empty()) {
    std::vector<const Place*> close;
    for (const PlaceMatch& m : index.Search(typed, kMaxSuggestions)) close.push_back(m.place);
    return UsageError("--at " + Quoted(typed) + ": no place of that name" +
                      (close.empty() ? "" : "; did you mean " + ListOf(close) + "?"));
  }
  if (named.size() > 1) {
    return UsageError("--at " + Quoted(typed) + ": fits several places: " + ListOf(named) +
                      "; add the county or country (--find-site lists them)");
  }
  const Place& place = *named.front();
  // The coordinates as their source writes them, read as if typed.
  request.site_lon = Argument{"SITE_LON", place.lon_text, ReadCoordinateText(place.lon_text, Axis::kLongitude)};
  request.site_lat = Argument{"SITE_LAT", place.lat_text, ReadCoordinateText(place.lat_text, Axis::kLatitude)};
  const std::string what =
      place.source == PlaceSource::kTaiwanDistrict ? "鄉鎮市區的中心點" : "城市的代表點";
  Write(stderr, "dishaim-cli: --at " + Quoted(typed) + ": " + EscapeControls(PlaceLabel(place)) +
                    " 經度 " + place.lon_text + " 緯度 " + place.lat_text + "（" + what +
                    "；天線每離此點 1 公里，指向最多差 " +
                    FormatFixed(PointingShiftPerKmDeg(place.lat), 3) + " 度）\n");
  return std::nullopt;
}

}  // namespace dishaim::cli

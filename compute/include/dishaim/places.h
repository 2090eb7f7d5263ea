// dishaim: a dish's site by name instead of numbers. Taiwan's 371 postal
// districts (shipped inside the program) and the world's cities (Debian's
// libgweather-4-common, read at run time, with their Traditional Chinese
// names from its zh_TW message catalogue), searched the way people type.
//
// A district's centre is within a few km of most homes in it (up to some
// tens of km in the large mountain townships); a city's point is its
// centre or its weather station. Each km the dish stands from the point
// turns the direction to a satellite by about a hundredth of a degree
// (PointingShiftPerKmDeg), so a place is close enough to aim by, and the
// signal meter does the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dishaim {

// The Earth's smallest radius of curvature (WGS 84, meridional, at the
// equator) and the shortest distance from a site to the arc, km.
inline constexpr double kSmallestCurvatureRadiusKm = 6335.4;
inline constexpr double kShortestArcDistanceKm = 35786.0;

// How far, at most, the direction to any satellite turns, in degrees, for
// each km a dish stands from a place at latitude `lat` (degrees, |lat| < 90;
// infinite at the poles): the site's sky turns with its vertical (1 km over
// the radius of curvature) and, moving East or West, about it as the
// meridians converge (tan(lat) as much again), together at most
// 1/(6335.4 km cos(lat)) rad; and the line to the arc turns by at most
// 1/35786 rad. About 0.012 deg in Taiwan. The azimuth alone may move by
// this over cos(elevation).
double PointingShiftPerKmDeg(double lat);

// Where Debian's libgweather-4-common puts its list and its zh_TW names.
inline constexpr std::string_view kDefaultLocationsXml = "/usr/share/libgweather-4/Locations.xml";
inline constexpr std::string_view kDefaultLocationsMo =
    "/usr/share/locale/zh_TW/LC_MESSAGES/libgweather-4.0-locations.mo";

// The world list's two files: $DISHAIM_LOCATIONS and $DISHAIM_LOCATIONS_MO
// where set and not empty, else Debian's.
struct WorldListFiles {
  std::string xml;
  std::string mo;
};
WorldListFiles WorldListFilesFromEnvironment();

// Files larger than this are not read: the real list is 1.7 MB.
inline constexpr std::uintmax_t kMaxPlaceFileBytes = std::uintmax_t{64} << 20;

enum class PlaceSource {
  kTaiwanDistrict,  // the shipped table (TGOS, Ministry of the Interior, 2016)
  kWorldCity,       // libgweather's Locations.xml
};

struct Place {
  std::string name;         // 東區, 竹北市; 雪梨 (the English name where untranslated)
  std::string region;       // the county (新竹市) or the country, then any state ("澳大利亞 新南威爾士")
  std::string english;      // a world city's English name; "" for districts
  // A world city's country and state (empty for none), in Chinese where
  // translated and in English, for matching.
  std::string country, country_english, state, state_english;
  std::string postal_code;  // a district's three digits; "" for cities
  // The coordinates as the source writes them, in signed degrees (East and
  // North positive): typing these two texts gives exactly lat and lon.
  std::string lat_text, lon_text;
  double lat = 0;  // [-90, 90]
  double lon = 0;  // [-180, 180]
  PlaceSource source = PlaceSource::kTaiwanDistrict;
  bool in_taiwan = false;  // every district; a city whose country is TW
};

// Whether a list could be read. kMissing and kUnreadable carry a warning.
enum class PlaceListStatus { kRead, kMissing, kUnreadable };

struct PlaceList {
  std::vector<Place> places;
  // Rows or entries skipped, and why; or why nothing could be read.
  std::vector<std::string> warnings;
  PlaceListStatus status = PlaceListStatus::kRead;
};

// The district table: a header line "zip county district latitude
// longitude" (TAB-separated), then one district a row. A UTF-8 byte-order
// mark and CR LF endings are accepted. A row is skipped with a warning
// naming its line when it does not have five fields, its postal code is not
// three digits, a name is empty, not UTF-8 or only marks PlaceKey leaves
// out, or a coordinate is not a plain
// decimal number (no blanks, no exponent) within [-90, 90] or [-180, 180].
// A wrong header makes the whole text kUnreadable.
PlaceList ParseDistrictTable(std::string_view tsv);

// The table shipped inside the program, read once.
const PlaceList& TaiwanDistricts();

// A gettext message catalogue (.mo), as the GNU gettext manual lays it out:
// either byte order, revision 0 or 1. Messages with a context are keyed
// "context\x04msgid"; for plural messages the singular forms are kept.
// Translations that are empty or not UTF-8 are left out.
struct MessageCatalogue {
  std::unordered_map<std::string, std::string> messages;
  // The translation, or nullptr.
  const std::string* Find(std::string_view context, std::string_view msgid) const;
};

// The catalogue in `bytes`, or nullopt with `problem` saying why (a bad
// magic number or revision, a table or string past the end). Never reads
// outside `bytes`.
std::optional<MessageCatalogue> ParseMessageCatalogue(std::string_view bytes, std::string& problem);

// The cities (<city> elements under <country> or <state>) of libgweather's
// Locations.xml, named through `names` when given (nullptr: English). A city
// without a name (or one of marks only) or with coordinates that are not two
// plain decimal numbers in range is skipped with a warning; text that is not well-formed XML is
// kUnreadable. Entities beyond XML's five and character references are not
// expanded.
PlaceList ParseWorldCities(std::string_view xml, const MessageCatalogue* names);

// Reads the files: a missing Locations.xml is kMissing, one that cannot be
// read or parsed kUnreadable (the warning names the file); a missing or bad
// catalogue adds a warning and leaves the English names.
PlaceList LoadWorldCities(const std::string& xml_path, const std::string& mo_path);

// How a place fits what was typed, best first.
enum class PlaceFit {
  kName,    // its name, with or without county or country, or its postal code
  kCounty,  // a district of the county typed
  kPrefix,  // what was typed begins one of its names: for completion
};

struct PlaceMatch {
  const Place* place = nullptr;
  PlaceFit fit = PlaceFit::kName;
};

// Typed text as it is compared: full-width ASCII as ASCII, 台 as 臺, lower
// case, Latin accents dropped, and blanks and the marks , . / ' ( ) 、 ，
// ・ - _ left out.
std::string PlaceKey(std::string_view typed);

// Both lists, with every name each place may be typed by. The places are
// copied in; the index owns them.
class PlaceIndex {
 public:
  PlaceIndex() = default;
  explicit PlaceIndex(std::vector<Place> places);

  const std::vector<Place>& places() const { return places_; }

  // Every place that fits `typed`, best first: by fit, then districts before
  // cities, then in the lists' order; at most `limit`. A district may be
  // typed with or without its county, each with or without 市 縣 區 鄉 鎮
  // ("新竹東區", "竹北"), or by postal code; a city by its Chinese or English
  // name, alone or with its country or state either side ("Sydney
  // Australia", "澳大利亞雪梨"). Empty text fits nothing.
  std::vector<PlaceMatch> Search(std::string_view typed, std::size_t limit = SIZE_MAX) const;

  // The places `typed` names: the kName fits, less any city in Taiwan when a
  // district fits as well (the districts' centres are the finer: the world
  // list's 桃園 is the airport). One place is an answer; several (中正區,
  // 300) are for the user to tell apart, never guessed; none is none.
  std::vector<const Place*> Resolve(std::string_view typed) const;

 private:
  struct Key {
    std::string text;
    PlaceFit fit;  // kName or kCounty
  };
  std::vector<Place> places_;
  std::vector<std::vector<Key>> keys_;  // by place
};

// "新竹市東區", "雪梨 (澳大利亞 新南威爾士)": a place as a person tells it apart.
std::string PlaceLabel(const Place& place);

}  // namespace dishaim

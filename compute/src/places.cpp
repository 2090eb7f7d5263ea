#include "dishaim/places.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <span>
#include <system_error>

#include <pugixml.hpp>

#include "dishaim/catalogue.h"

namespace dishaim {

namespace {

// The shipped district table, embedded at build time.
#include "taiwan_districts.inc"

constexpr std::string_view kDistrictHeader = "zip\tcounty\tdistrict\tlatitude\tlongitude";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::uint32_t kMoMagic = 0x950412DEu;
constexpr std::size_t kMoHeaderBytes = 28;
// Endings a name may be typed without: counties, then districts.
constexpr std::array<std::string_view, 2> kCountySuffixes = {"市", "縣"};
constexpr std::array<std::string_view, 4> kDistrictSuffixes = {"市", "區", "鄉", "鎮"};

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t code = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, code = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, code = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, code = b & 0x07u;
    } else {
      return false;
    }
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0u) != 0x80u) return false;
      code = (code << 6) | (c & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A plain decimal number, -?digits[.digits], within [-limit, limit].
std::optional<double> PlainDegrees(std::string_view text, double limit) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || text.size() > 32) return std::nullopt;
  double value = NAN;
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failed != std::errc{} || end != text.data() + text.size() || !(std::fabs(value) <= limit)) {
    return std::nullopt;
  }
  return value;
}

bool EndsWithAny(std::string_view text, std::span<const std::string_view> suffixes,
                 std::string_view& stem) {
  for (const std::string_view s : suffixes) {
    if (text.size() > s.size() && text.ends_with(s)) {
      stem = text.substr(0, text.size() - s.size());
      return true;
    }
  }
  return false;
}

// The whole file, or why not.
enum class FileRead { kRead, kMissing, kUnreadable };

FileRead ReadWholeFile(const std::string& path, std::string& bytes, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return FileRead::kMissing;
  if (error) {
    why = error.message();
    return FileRead::kUnreadable;
  }
  // A FIFO or a device would hang or never end.
  if (!fs::is_regular_file(status)) {
    why = "not a regular file";
    return FileRead::kUnreadable;
  }
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size > kMaxPlaceFileBytes) {
    why = error ? error.message() : "larger than " + std::to_string(kMaxPlaceFileBytes >> 20) + " MB";
    return FileRead::kUnreadable;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be opened";
    return FileRead::kUnreadable;
  }
  try {
    bytes.assign(static_cast<std::size_t>(size), '\0');
  } catch (const std::bad_alloc&) {
    why = "not enough memory";
    return FileRead::kUnreadable;
  }
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    why = "could not be read to its end";
    return FileRead::kUnreadable;
  }
  return FileRead::kRead;
}

// One code point of UTF-8 at `i`: its value and length; an invalid byte is
// itself, one byte long, so that it passes through unchanged.
std::uint32_t NextCodePoint(std::string_view text, std::size_t i, std::size_t& length) {
  const auto b = static_cast<unsigned char>(text[i]);
  length = 1;
  if (b < 0x80) return b;
  if (!IsUtf8(text.substr(i, b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2))) return 0x110000u + b;
  const std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  std::uint32_t code = b & (extra == 1 ? 0x1Fu : extra == 2 ? 0x0Fu : 0x07u);
  for (std::size_t k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  length = extra + 1;
  return code;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::uint32_t Word(std::string_view bytes, std::size_t at, bool big_endian) {
  std::uint32_t w = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto b = static_cast<unsigned char>(bytes[at + (big_endian ? k : 3 - k)]);
    w = (w << 8) | b;
  }
  return w;
}

// The text of a city's, state's or country's name: the translatable <_name>
// (and its context) first, else the first <name>.
struct XmlName {
  std::string text;
  std::string context;
  bool translatable = false;
};

XmlName NameOf(const pugi::xml_node& node) {
  if (const pugi::xml_node n = node.child("_name")) {
    return {std::string(Trimmed(n.child_value())), n.attribute("msgctxt").value(), true};
  }
  return {std::string(Trimmed(node.child("name").child_value())), {}, false};
}

std::string Translated(const XmlName& name, const MessageCatalogue* names) {
  if (name.translatable && names) {
    if (const std::string* zh = names->Find(name.context, name.text)) return *zh;
  }
  return name.text;
}

}  // namespace

WorldListFiles WorldListFilesFromEnvironment() {
  const auto from = [](const char* name, std::string_view fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string(fallback);
  };
  return {from("DISHAIM_LOCATIONS", kDefaultLocationsXml), from("DISHAIM_LOCATIONS_MO", kDefaultLocationsMo)};
}

double PointingShiftPerKmDeg(double lat) {
  constexpr double kDegPerRad = 180 / 3.14159265358979323846;
  const double c = std::cos(lat / kDegPerRad);
  if (!(c > 0)) return INFINITY;
  return (1 / (kSmallestCurvatureRadiusKm * c) + 1 / kShortestArcDistanceKm) * kDegPerRad;
}

PlaceList ParseDistrictTable(std::string_view tsv) {
  PlaceList list;
  if (tsv.starts_with(kByteOrderMark)) tsv.remove_prefix(kByteOrderMark.size());
  std::size_t line_number = 0;
  bool header = true;
  while (!tsv.empty()) {
    const std::size_t end = tsv.find('\n');
    std::string_view line = tsv.substr(0, end);
    tsv = end == std::string_view::npos ? std::string_view{} : tsv.substr(end + 1);
    ++line_number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (header) {
      if (line != kDistrictHeader) {
        list.status = PlaceListStatus::kUnreadable;
        list.warnings.push_back("districts: the first line is not the header \"zip county district latitude longitude\"");
        return list;
      }
      header = false;
      continue;
    }
    if (line.empty()) continue;
    std::array<std::string_view, 5> field;
    std::size_t count = 0;
    for (std::string_view rest = line;; ++count) {
      const std::size_t tab = rest.find('\t');
      if (count < field.size()) field[count] = rest.substr(0, tab);
      if (tab == std::string_view::npos) break;
      rest = rest.substr(tab + 1);
    }
    const auto skip = [&](const std::string& why) {
      list.warnings.push_back("districts: line " + std::to_string(line_number) + " skipped: " + why);
    };
    if (count + 1 != field.size()) {
      skip("not five fields");
      continue;
    }
    const std::string_view code = field[0];
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      skip("the postal code is not three digits");
      continue;
    }
    if (field[1].empty() || field[2].empty() || !IsUtf8(field[1]) || !IsUtf8(field[2])) {
      skip("a name is empty or not UTF-8");
      continue;
    }
    if (PlaceKey(field[2]).empty()) {
      skip("the district's name has nothing to search it by");
      continue;
    }
    const std::optional<double> lat = PlainDegrees(field[3], 90);
    const std::optional<double> lon = PlainDegrees(field[4], 180);
    if (!lat || !lon) {
      skip("the latitude or longitude is not a number in range");
      continue;
    }
    Place p;
    p.name = field[2];
    p.region = field[1];
    p.postal_code = code;
    p.lat_text = field[3];
    p.lon_text = field[4];
    p.lat = *lat;
    p.lon = *lon;
    p.source = PlaceSource::kTaiwanDistrict;
    p.in_taiwan = true;
    list.places.push_back(std::move(p));
  }
  if (header) {
    list.status = PlaceListStatus::kUnreadable;
    list.warnings.push_back("districts: the table is empty");
  }
  return list;
}

const PlaceList& TaiwanDistricts() {
  static const PlaceList districts = ParseDistrictTable(
      std::string_view(reinterpret_cast<const char*>(kTaiwanDistrictsTsv), sizeof kTaiwanDistrictsTsv));
  return districts;
}

const std::string* MessageCatalogue::Find(std::string_view context, std::string_view msgid) const {
  std::string key;
  if (!context.empty()) key.append(context).append(1, '\x04');
  key.append(msgid);
  const auto it = messages.find(key);
  return it == messages.end() ? nullptr : &it->second;
}

std::optional<MessageCatalogue> ParseMessageCatalogue(std::string_view bytes, std::string& problem) {
  if (bytes.size() < kMoHeaderBytes) {
    problem = "too short for a message catalogue";
    return std::nullopt;
  }
  bool big_endian = false;
  if (Word(bytes, 0, false) != kMoMagic) {
    big_endian = true;
    if (Word(bytes, 0, true) != kMoMagic) {
      problem = "not a message catalogue (.mo)";
      return std::nullopt;
    }
  }
  if ((Word(bytes, 4, big_endian) >> 16) > 1) {
    problem = "a message catalogue revision this program does not know";
    return std::nullopt;
  }
  const std::uint64_t count = Word(bytes, 8, big_endian);
  const std::uint64_t originals = Word(bytes, 12, big_endian);
  const std::uint64_t translations = Word(bytes, 16, big_endian);
  if (originals + 8 * count > bytes.size() || translations + 8 * count > bytes.size()) {
    problem = "its string tables run past the end of the file";
    return std::nullopt;
  }
  // A string named by the table entry at `at`, up to its first NUL (the
  // singular of a plural message); nullopt when it runs past the end.
  const auto string_at = [&](std::uint64_t at) -> std::optional<std::string_view> {
    const std::uint64_t length = Word(bytes, static_cast<std::size_t>(at), big_endian);
    const std::uint64_t offset = Word(bytes, static_cast<std::size_t>(at + 4), big_endian);
    if (offset + length > bytes.size()) return std::nullopt;
    const std::string_view s = bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    return s.substr(0, s.find('\0'));
  };
  MessageCatalogue catalogue;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::optional<std::string_view> msgid = string_at(originals + 8 * i);
    const std::optional<std::string_view> msgstr = string_at(translations + 8 * i);
    if (!msgid || !msgstr) {
      problem = "string " + std::to_string(i) + " runs past the end of the file";
      return std::nullopt;
    }
    // The empty msgid is the catalogue's header.
    if (msgid->empty() || msgstr->empty() || !IsUtf8(*msgstr)) continue;
    catalogue.messages.emplace(*msgid, *msgstr);
  }
  return catalogue;
}

PlaceList ParseWorldCities(std::string_view xml, const MessageCatalogue* names) {
  PlaceList list;
  pugi::xml_document document;
  pugi::xml_parse_result parsed;
  try {
    parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  } catch (const std::bad_alloc&) {
    list.status = PlaceListStatus::kUnreadable;
    list.warnings.push_back("Locations.xml: not enough memory to read it");
    return list;
  }
  if (!parsed) {
    list.status = PlaceListStatus::kUnreadable;
    list.warnings.push_back("Locations.xml: not well-formed XML at byte " + std::to_string(parsed.offset) +
                            ": " + parsed.description());
    return list;
  }
  const pugi::xml_node root = document.child("gweather");
  if (!root) {
    list.status = PlaceListStatus::kUnreadable;
    list.warnings.push_back("Locations.xml: no <gweather> list in it");
    return list;
  }
  const auto read_city = [&](const pugi::xml_node& city, const std::string& country_zh,
                             const std::string& country_en, const XmlName* state, bool taiwan) {
    const XmlName name = NameOf(city);
    const std::string coordinates(Trimmed(city.child("coordinates").child_value()));
    const auto skip = [&](const std::string& why) {
      list.warnings.push_back("Locations.xml: a city in " + (IsUtf8(country_en) ? country_en : "a country") +
                              " skipped: " + why);
    };
    if (name.text.empty() || !IsUtf8(name.text)) return skip("no name, or one not in UTF-8");
    if (!IsUtf8(country_en) || (state && !IsUtf8(state->text))) {
      return skip("its country's or state's name is not UTF-8");
    }
    if (PlaceKey(name.text).empty()) return skip("\"" + name.text + "\" has nothing to search it by");
    const std::size_t blank = coordinates.find(' ');
    const std::string_view lat_text = std::string_view(coordinates).substr(0, blank);
    const std::string_view lon_text =
        blank == std::string::npos ? std::string_view{} : Trimmed(std::string_view(coordinates).substr(blank));
    const std::optional<double> lat = PlainDegrees(lat_text, 90);
    const std::optional<double> lon = PlainDegrees(lon_text, 180);
    if (!lat || !lon) return skip("\"" + name.text + "\" has no coordinates in range");
    Place p;
    p.english = name.text;
    p.name = Translated(name, names);
    p.country = country_zh;
    p.country_english = country_en;
    if (state) {
      p.state = Translated(*state, names);
      p.state_english = state->text;
    }
    p.region = p.state.empty() ? p.country : p.country + " " + p.state;
    p.lat_text = lat_text;
    p.lon_text = lon_text;
    p.lat = *lat;
    p.lon = *lon;
    p.source = PlaceSource::kWorldCity;
    p.in_taiwan = taiwan;
    list.places.push_back(std::move(p));
  };
  for (const pugi::xml_node& region : root.children("region")) {
    for (const pugi::xml_node& country : region.children("country")) {
      const XmlName country_name = NameOf(country);
      const std::string country_zh = Translated(country_name, names);
      const bool taiwan = std::string_view(Trimmed(country.child("iso-code").child_value())) == "TW";
      for (const pugi::xml_node& node : country.children()) {
        if (std::string_view(node.name()) == "city") {
          read_city(node, country_zh, country_name.text, nullptr, taiwan);
        } else if (std::string_view(node.name()) == "state") {
          const XmlName state = NameOf(node);
          for (const pugi::xml_node& city : node.children("city")) {
            read_city(city, country_zh, country_name.text, &state, taiwan);
          }
        }
      }
    }
  }
  return list;
}

PlaceList LoadWorldCities(const std::string& xml_path, const std::string& mo_path) {
  PlaceList list;
  std::string xml, why;
  switch (ReadWholeFile(xml_path, xml, why)) {
    case FileRead::kRead: break;
    case FileRead::kMissing:
      list.status = PlaceListStatus::kMissing;
      list.warnings.push_back(xml_path + " not found");
      return list;
    case FileRead::kUnreadable:
      list.status = PlaceListStatus::kUnreadable;
      list.warnings.push_back(xml_path + ": " + why);
      return list;
  }
  std::string mo;
  std::optional<MessageCatalogue> names;
  switch (ReadWholeFile(mo_path, mo, why)) {
    case FileRead::kRead:
      names = ParseMessageCatalogue(mo, why);
      if (!names) list.warnings.push_back(mo_path + ": " + why + "; the cities keep their English names");
      break;
    case FileRead::kMissing:
      list.warnings.push_back(mo_path + " not found; the cities keep their English names");
      break;
    case FileRead::kUnreadable:
      list.warnings.push_back(mo_path + ": " + why + "; the cities keep their English names");
      break;
  }
  PlaceList cities = ParseWorldCities(xml, names ? &*names : nullptr);
  for (std::string& w : cities.warnings) list.warnings.push_back(std::move(w));
  list.places = std::move(cities.places);
  list.status = cities.status;
  if (list.status != PlaceListStatus::kRead && !list.warnings.empty()) {
    list.warnings.back().insert(0, xml_path + ": ");
  }
  return list;
}

std::string PlaceKey(std::string_view typed) {
  std::string folded;
  folded.reserve(typed.size());
  for (std::size_t i = 0; i < typed.size();) {
    std::size_t length = 1;
    std::uint32_t code = NextCodePoint(typed, i, length);
    if (code >= 0xFF01 && code <= 0xFF5E) code -= 0xFEE0;  // full-width ASCII
    switch (code) {
      case ',': case '.': case '/': case '\'': case '(': case ')':
      case 0x3001:  // 、
      case 0x30FB:  // ・
      case 0x00B7:  // ·
      case 0x2019:  // ’
        break;
      case 0x53F0:  // 台, as 臺
        AppendUtf8(folded, 0x81FA);
        break;
      default:
        if (code >= 0x110000u) {
          folded += typed[i];
        } else {
          AppendUtf8(folded, code);
        }
    }
    i += length;
  }
  // Case, blanks, - and _ and Latin accents, as satellite names are folded.
  return MatchKey(folded);
}

PlaceIndex::PlaceIndex(std::vector<Place> places) : places_(std::move(places)) {
  keys_.resize(places_.size());
  for (std::size_t i = 0; i < places_.size(); ++i) {
    const Place& p = places_[i];
    std::vector<Key>& keys = keys_[i];
    const auto add = [&](const std::string& text, PlaceFit fit) {
      std::string key = PlaceKey(text);
      if (key.empty()) return;
      for (const Key& k : keys) {
        if (k.text == key && k.fit <= fit) return;
      }
      keys.push_back(Key{std::move(key), fit});
    };
    if (p.source == PlaceSource::kTaiwanDistrict) {
      std::string_view county_stem, district_stem;
      const std::string_view county = p.region, district = p.name;
      const bool county_short = EndsWithAny(county, kCountySuffixes, county_stem);
      const bool district_short = EndsWithAny(district, kDistrictSuffixes, district_stem);
      std::vector<std::string_view> counties = {county, {}};
      if (county_short) counties.push_back(county_stem);
      std::vector<std::string_view> districts = {district};
      if (district_short) districts.push_back(district_stem);
      for (const std::string_view c : counties) {
        for (const std::string_view d : districts) add(std::string(c).append(d), PlaceFit::kName);
      }
      add(p.postal_code, PlaceFit::kName);
      add(std::string(county), PlaceFit::kCounty);
      if (county_short) add(std::string(county_stem), PlaceFit::kCounty);
      continue;
    }
    // A city by either name, alone or with its country or state on either
    // side, or with both.
    const std::array<const std::string*, 2> names = {&p.name, &p.english};
    const std::array<const std::string*, 2> countries = {&p.country, &p.country_english};
    const std::array<const std::string*, 2> states = {&p.state, &p.state_english};
    for (const std::string* n : names) {
      add(*n, PlaceFit::kName);
      for (std::size_t r = 0; r < 2; ++r) {
        for (const std::string* region : {countries[r], states[r]}) {
          if (region->empty()) continue;
          add(*n + *region, PlaceFit::kName);
          add(*region + *n, PlaceFit::kName);
        }
        if (!states[r]->empty()) {
          add(*n + *states[r] + *countries[r], PlaceFit::kName);
          add(*n + *countries[r] + *states[r], PlaceFit::kName);  // as PlaceLabel writes it
          add(*countries[r] + *states[r] + *n, PlaceFit::kName);
        }
      }
    }
  }
}

std::vector<PlaceMatch> PlaceIndex::Search(std::string_view typed, std::size_t limit) const {
  const std::string query = PlaceKey(typed);
  std::vector<PlaceMatch> found;
  if (query.empty() || limit == 0) return found;
  for (std::size_t i = 0; i < places_.size(); ++i) {
    std::optional<PlaceFit> best;
    for (const Key& k : keys_[i]) {
      std::optional<PlaceFit> fit;
      if (k.text == query) {
        fit = k.fit;
      } else if (k.fit == PlaceFit::kName && k.text.starts_with(query)) {
        fit = PlaceFit::kPrefix;
      }
      if (fit && (!best || *fit < *best)) best = fit;
      if (best == PlaceFit::kName) break;
    }
    if (best) found.push_back(PlaceMatch{&places_[i], *best});
  }
  // Districts first whatever order the lists were given in.
  std::stable_sort(found.begin(), found.end(), [](const PlaceMatch& a, const PlaceMatch& b) {
    if (a.fit != b.fit) return a.fit < b.fit;
    return a.place->source < b.place->source;
  });
  if (found.size() > limit) found.resize(limit);
  return found;
}

std::vector<const Place*> PlaceIndex::Resolve(std::string_view typed) const {
  std::vector<const Place*> named;
  bool district = false;
  for (const PlaceMatch& m : Search(typed)) {
    if (m.fit != PlaceFit::kName) break;
    named.push_back(m.place);
    district = district || m.place->source == PlaceSource::kTaiwanDistrict;
  }
  if (district) {
    std::erase_if(named, [](const Place* p) { return p->source == PlaceSource::kWorldCity && p->in_taiwan; });
  }
  return named;
}

std::string PlaceLabel(const Place& place) {
  if (place.source == PlaceSource::kTaiwanDistrict) return place.region + place.name;
  return place.name + " (" + place.region + ")";
}

}  // namespace dishaim

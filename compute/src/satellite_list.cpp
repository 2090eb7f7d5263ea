#include "dishaim/satellite_list.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "dishaim/ascii.h"

namespace dishaim {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// satellites.xml positions are tenths of a degree.
constexpr std::int64_t kTenthsPerFixed4 = Fixed4::kScale / 10;
constexpr std::int64_t kHalfTurnTenths = 1800;

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits a line into fields at commas and TABs outside quotes; nullopt for a
// quote left open.
std::optional<std::vector<std::string>> SplitFields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',' || c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  if (quoted) return std::nullopt;
  for (std::string& f : fields) f = std::string(TrimBlanks(f));
  return fields;
}

bool IsHeader(const std::vector<std::string>& fields) {
  return fields.size() >= 2 && MatchKey(fields[0]) == "name" && MatchKey(fields[1]) == "longitude";
}

// A whole number of at most `digits` digits, with an optional minus.
std::optional<std::int64_t> ReadWhole(std::string_view text, std::size_t digits) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > digits) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// Whether a name holds a control character (C0 or DEL): such a name is no
// satellite's, and would garble a terminal or a --list row.
bool HasControl(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The line, from 1, of a byte offset in `contents`.
std::size_t LineAt(std::string_view contents, std::size_t offset) {
  offset = std::min(offset, contents.size());
  return 1 + static_cast<std::size_t>(std::count(contents.begin(), contents.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace

std::vector<Satellite> ParseSatelliteList(std::string_view file_name, std::string_view contents,
                                          std::vector<std::string>& warnings) {
  std::vector<Satellite> satellites;
  if (contents.substr(0, kByteOrderMark.size()) == kByteOrderMark) contents.remove_prefix(kByteOrderMark.size());
  const std::string file(file_name);
  std::size_t number = 0;
  bool first = true;
  for (std::size_t pos = 0; pos <= contents.size();) {
    std::size_t end = contents.find('\n', pos);
    if (end == std::string_view::npos) end = contents.size();
    const std::string_view line = TrimBlanks(contents.substr(pos, end - pos));
    pos = end + 1;
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const auto skip = [&](const std::string& why) {
      warnings.push_back(file + ": line " + std::to_string(number) + ": skipped: " + why);
    };
    const std::optional<std::vector<std::string>> fields = SplitFields(line);
    if (!fields) {
      skip("a quote is not closed");
      continue;
    }
    if (std::exchange(first, false) && IsHeader(*fields)) continue;
    if (fields->size() < 2) {
      skip("no longitude after the name");
      continue;
    }
    if (MatchKey((*fields)[0]).empty()) {
      skip("no name");
      continue;
    }
    if (HasControl((*fields)[0])) {
      skip("the name holds a control character");
      continue;
    }
    const std::optional<Fixed4> lon = ReadLongitude((*fields)[1]);
    if (!lon) {
      skip("the longitude \"" + (*fields)[1] + "\" cannot be read (like 105.5E, 4W or -4)");
      continue;
    }
    Satellite s;
    s.newness = kListNewness;
    s.name = (*fields)[0];
    s.lon = *lon;
    s.files.push_back(file + ":" + std::to_string(number));
    s.aliases.push_back(s.name);
    for (std::size_t k = 2; k < fields->size(); ++k) {
      if (!MatchKey((*fields)[k]).empty()) s.aliases.push_back((*fields)[k]);
    }
    satellites.push_back(std::move(s));
  }
  return satellites;
}

std::vector<Satellite> ParseSatellitesXml(std::string_view file_name, std::string_view contents,
                                          std::vector<std::string>& warnings) {
  std::vector<Satellite> satellites;
  const std::string file(file_name);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(contents.data(), contents.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    const std::size_t at = parsed.offset < 0 ? 0 : static_cast<std::size_t>(parsed.offset);
    warnings.push_back(file + ": line " + std::to_string(LineAt(contents, at)) + ": not read: " +
                       parsed.description() + " at byte " + std::to_string(parsed.offset));
    return satellites;
  }
  std::size_t index = 0;
  for (const pugi::xml_node sat : doc.child("satellites").children("sat")) {
    ++index;
    const std::string written = sat.attribute("name").value();
    const std::ptrdiff_t offset = sat.offset_debug();
    const std::string line = offset < 0 ? "" : "line " + std::to_string(LineAt(contents, static_cast<std::size_t>(offset))) + ": ";
    const auto skip = [&](const std::string& why) {
      warnings.push_back(file + ": " + line + "<sat> " + std::to_string(index) +
                         (written.empty() ? "" : " \"" + written + "\"") + ": skipped: " + why);
    };
    const std::optional<std::int64_t> tenths = ReadWhole(sat.attribute("position").value(), 4);
    if (!tenths || *tenths < -kHalfTurnTenths || *tenths > kHalfTurnTenths) {
      skip("its position is not tenths of a degree from -1800 to 1800");
      continue;
    }
    Satellite s;
    s.newness = kListNewness;
    s.lon = Fixed4{*tenths * kTenthsPerFixed4};
    // "105.5E AsiaSat 7": the longitude written before the name is not part of it.
    std::string_view name = TrimBlanks(written);
    const std::size_t blank = std::min(name.find(' '), name.size());
    if (ReadLongitude(name.substr(0, blank)) == s.lon) name = TrimBlanks(name.substr(blank));
    if (MatchKey(name).empty()) {
      skip("it has no name");
      continue;
    }
    if (HasControl(name)) {
      skip("its name holds a control character");
      continue;
    }
    // pugixml leaves entities it does not know as written, so a bomb's
    // "&d;" stays three bytes; such a name is no satellite's.
    if (const std::size_t amp = name.find('&');
        amp != std::string_view::npos && name.find(';', amp) != std::string_view::npos) {
      skip("its name uses an entity, which is never expanded");
      continue;
    }
    s.name = std::string(name);
    s.aliases.push_back(s.name);
    s.files.push_back(file);
    for (const pugi::xml_node t : sat.children("transponder")) {
      const std::optional<std::int64_t> khz = ReadWhole(t.attribute("frequency").value(), 9);
      const std::optional<Band> band = khz ? BandOf(*khz) : std::nullopt;
      if (!band) continue;
      const std::optional<std::int64_t> p = ReadWhole(t.attribute("polarization").value(), 1);
      constexpr unsigned kByNumber[] = {kHorizontal, kVertical, kLeftCircular, kRightCircular};
      s.bands.Add(*band, p && *p >= 0 && *p <= 3 ? kByNumber[*p] : 0);
    }
    satellites.push_back(std::move(s));
  }
  if (index == 0) warnings.push_back(file + ": no <sat> inside <satellites>");
  return satellites;
}

}  // namespace dishaim

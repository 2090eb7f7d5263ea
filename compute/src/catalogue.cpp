#include "dishaim/catalogue.h"

#include "dishaim/ascii.h"
#include "dishaim/satellite_list.h"
#include "dishaim/satellite_names.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dishaim {

namespace {

constexpr std::int64_t kScale = 10000;         // ten-thousandths of a degree
constexpr std::int64_t kHalfTurn = 180 * kScale;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads "105.5" (at most four decimals, at most four whole digits) as
// ten-thousandths; nullopt for anything else.
std::optional<std::int64_t> ReadDegrees(std::string_view text) {
  std::int64_t count = 0;
  std::size_t i = 0;
  std::size_t whole = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++whole) {
    if (whole == 4) return std::nullopt;  // no longitude has five whole digits
    count = count * 10 + (text[i] - '0');
  }
  if (whole == 0) return std::nullopt;
  count *= kScale;
  if (i < text.size()) {
    if (text[i] != '.') return std::nullopt;
    std::int64_t unit = kScale / 10;
    for (++i; i < text.size(); ++i, unit /= 10) {
      if (!IsDigit(text[i]) || unit == 0) return std::nullopt;
      count += (text[i] - '0') * unit;
    }
  }
  return count;
}

// The longitude a header line names, like "105.5°E", "@ 134.0E" or "75E",
// as signed ten-thousandths: the last one on the line, since a satellite's
// own name may look like one ("Astra 2E at 28.5°E").
std::optional<std::int64_t> HeaderLongitude(std::string_view line) {
  std::optional<std::int64_t> last;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!IsDigit(line[i]) || (i > 0 && (IsAlnum(line[i - 1]) || line[i - 1] == '.'))) continue;
    std::size_t j = i;
    while (j < line.size() && (IsDigit(line[j]) || line[j] == '.')) ++j;
    std::size_t k = j;
    if (line.substr(k, 2) == "\xC2\xB0") k += 2;  // a degree sign
    if (k >= line.size() || (line[k] != 'E' && line[k] != 'W')) continue;
    if (k + 1 < line.size() && IsAlnum(line[k + 1])) continue;
    const std::optional<std::int64_t> count = ReadDegrees(line.substr(i, j - i));
    if (!count) continue;
    last = line[k] == 'W' ? -*count : *count;
    i = k;
  }
  return last;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

unsigned PolarisationBit(std::string_view value) {
  if (EqualsIgnoringCase(value, "HORIZONTAL") || EqualsIgnoringCase(value, "H")) return kHorizontal;
  if (EqualsIgnoringCase(value, "VERTICAL") || EqualsIgnoringCase(value, "V")) return kVertical;
  if (EqualsIgnoringCase(value, "LEFT") || EqualsIgnoringCase(value, "L")) return kLeftCircular;
  if (EqualsIgnoringCase(value, "RIGHT") || EqualsIgnoringCase(value, "R")) return kRightCircular;
  return 0;
}

// Where a longitude is on the circle: 180W is where 180E is.
std::int64_t Place(Fixed4 lon) { return lon.count == -kHalfTurn ? kHalfTurn : lon.count; }

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";        // U+00A0
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80"; // U+3000

// The base letters of U+00C0 to U+00FF and U+0100 to U+017F, one a code
// point: '*' marks the few written with two ("Æ" is "ae"), '.' the two
// signs that are no letters (× and ÷).
constexpr std::string_view kLatin1Bases =
    "aaaaaa*ceeeeiiiidnooooo.ouuuuy**aaaaaa*ceeeeiiiidnooooo.ouuuuy*y";
constexpr std::string_view kLatinExtendedABases =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii**jjkkkllllllllll"
    "nnnnnnnnnoooooo**rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(kLatin1Bases.size() == 0x40 && kLatinExtendedABases.size() == 0x80);
constexpr unsigned kFirstFolded = 0xC0;

// The lower-case base letters of an accented Latin letter, U+00C0 to
// U+017F; "" for any other code point.
std::string_view BaseLetters(unsigned code) {
  if (code < kFirstFolded || code >= 0x180) return {};
  const char base = code < 0x100 ? kLatin1Bases[code - kFirstFolded] : kLatinExtendedABases[code - 0x100];
  if (base == '.') return {};
  if (base != '*') {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
    return kLetters.substr(static_cast<std::size_t>(base - 'a'), 1);
  }
  switch (code) {
    case 0xC6: case 0xE6: return "ae";
    case 0xDE: case 0xFE: return "th";
    case 0xDF: return "ss";
    case 0x132: case 0x133: return "ij";
    case 0x152: case 0x153: return "oe";
    default: return {};
  }
}

}  // namespace

std::string MatchKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x80) {
      if (b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == '-' || b == '_') continue;
      key += AsciiLower(name[i]);
      continue;
    }
    const std::size_t left = name.size() - i;
    if (left >= 3 && name.substr(i, 3) == kIdeographicSpace) {
      i += 2;
      continue;
    }
    if (left >= 2 && name.substr(i, 2) == kNoBreakSpace) {
      ++i;
      continue;
    }
    // A two-byte sequence for U+00C0 to U+017F: lead C3 to C5.
    if (left >= 2 && b >= 0xC3 && b <= 0xC5) {
      const auto next = static_cast<unsigned char>(name[i + 1]);
      if ((next & 0xC0u) == 0x80u) {
        const unsigned code = ((b & 0x1Fu) << 6) | (next & 0x3Fu);
        if (const std::string_view base = BaseLetters(code); !base.empty()) {
          key += base;
          ++i;
          continue;
        }
      }
    }
    key += name[i];
  }
  return LatinKeyOfChineseName(std::move(key));
}

std::optional<Band> BandOf(std::int64_t khz) {
  if (khz >= 2500000 && khz <= 4900000) return Band::kC;
  if (khz >= 10700000 && khz <= 12750000) return Band::kKu;
  if (khz >= 17300000 && khz <= 21200000) return Band::kKa;
  return std::nullopt;
}

std::optional<Fixed4> ReadLongitude(std::string_view text) {
  int sign = 0;  // 0: no side given
  if (!text.empty() && (text.back() == 'E' || text.back() == 'e' || text.back() == 'W' || text.back() == 'w')) {
    sign = AsciiLower(text.back()) == 'w' ? -1 : 1;
    text.remove_suffix(1);
  } else if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  const std::optional<std::int64_t> degrees = ReadDegrees(text);
  if (!degrees || *degrees > kHalfTurn) return std::nullopt;
  return Fixed4{sign < 0 ? -*degrees : *degrees};
}

void Bands::Add(Band band, unsigned polarisations) {
  const unsigned shift = kBitsPerBand * static_cast<unsigned>(band);
  bits_ = static_cast<std::uint16_t>(bits_ | ((1u | ((polarisations & 0xFu) << 1)) << shift));
}

bool Bands::Has(Band band) const {
  return ((bits_ >> (kBitsPerBand * static_cast<unsigned>(band))) & 1u) != 0;
}

unsigned Bands::PolarisationsIn(Band band) const {
  return (bits_ >> (kBitsPerBand * static_cast<unsigned>(band) + 1)) & 0xFu;
}

bool InOneSlot(Fixed4 a, Fixed4 b) {
  const std::int64_t apart = std::llabs(Place(a) - Place(b));
  return apart <= kSameSlot || 2 * kHalfTurn - apart <= kSameSlot;
}

std::string FormatLongitude(Fixed4 lon) {
  const std::int64_t magnitude = lon.count < 0 ? -lon.count : lon.count;
  std::string text = std::to_string(magnitude / kScale);
  std::int64_t fraction = magnitude % kScale;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction + kScale).substr(1);  // four digits
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  if (lon.count != 0) text += lon.count > 0 ? "E" : "W";
  return text;
}

namespace {

// What a table's file name says: "<name>-<degrees><E|W>" or
// "<name>_<degrees><E|W>", with "_C" before the longitude for a C-band table.
struct TableName {
  std::string_view name;  // as in the file name, "_C" removed
  Fixed4 lon;
  bool c_band_table = false;
};

// Reads a file name, or says in `problem` why it names no satellite.
std::optional<TableName> ReadTableName(std::string_view file_name, std::string& problem) {
  problem = "the file name does not end in a longitude";
  if (file_name.size() < 3) return std::nullopt;
  const char side = file_name.back();
  if (side != 'E' && side != 'W') return std::nullopt;
  std::size_t start = file_name.size() - 1;
  while (start > 0 && (IsDigit(file_name[start - 1]) || file_name[start - 1] == '.')) --start;
  if (start == 0 || (file_name[start - 1] != '-' && file_name[start - 1] != '_')) return std::nullopt;
  const std::optional<std::int64_t> degrees =
      ReadDegrees(file_name.substr(start, file_name.size() - 1 - start));
  if (!degrees) return std::nullopt;
  if (*degrees > kHalfTurn) {
    problem = "its longitude is beyond 180 degrees";
    return std::nullopt;
  }
  TableName table{file_name.substr(0, start - 1), Fixed4{side == 'W' ? -*degrees : *degrees}};
  const std::string_view name = table.name;
  if (name.size() > 2 && (name.substr(name.size() - 2) == "_C" || name.substr(name.size() - 2) == "_c")) {
    table.c_band_table = true;
    table.name.remove_suffix(2);
  }
  if (MatchKey(table.name).empty()) {
    problem = "the file name gives no satellite name";
    return std::nullopt;
  }
  problem.clear();
  return table;
}

// Calls `each` with every line of `text`, blanks and CR trimmed, the last
// one included even without a newline.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    each(Trim(text.substr(pos, end - pos)));
    pos = end + 1;
  }
}

// The longitude a table's first line names, when it is a comment naming
// one ("# AsiaSat 7 at 105.5°E").
std::optional<std::int64_t> FirstLineLongitude(std::string_view contents) {
  std::optional<std::int64_t> named;
  bool seen = false;
  ForEachLine(contents, [&](std::string_view line) {
    if (seen || line.empty()) return;
    seen = true;
    if (line.front() == '#') named = HeaderLongitude(line);
  });
  return named;
}

// What a table's first line names: "# Channel table for NAME at 105.5°E"
// (the style of the tables made from 2017 on) or "# NAME @ 105.5E ..." (the
// older style). Other first lines ("# Astra 19.2E SDT info", "#Dish
// Network ...") name no satellite for certain.
struct HeaderName {
  std::string_view name;  // empty when the line names none
  bool newer_style = false;
};

constexpr std::string_view kNewerHeader = "Channel table for ";

HeaderName ReadHeaderName(std::string_view contents) {
  std::string_view line;
  bool seen = false;
  ForEachLine(contents, [&](std::string_view l) {
    if (seen || l.empty()) return;
    seen = true;
    line = l;
  });
  HeaderName header;
  if (line.empty() || line.front() != '#') return header;
  line = Trim(line.substr(1));
  std::size_t end = std::string_view::npos;
  if (line.substr(0, kNewerHeader.size()) == kNewerHeader) {
    line.remove_prefix(kNewerHeader.size());
    end = line.rfind(" at ");
    header.newer_style = true;
  } else {
    end = line.find(" @ ");
  }
  if (end == std::string_view::npos) return header;
  const std::string_view name = Trim(line.substr(0, end));
  // A name is text: no control characters, some letter or digit.
  if (MatchKey(name).empty() ||
      std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    return header;
  }
  header.name = name;
  return header;
}

void AddAliasOnce(Satellite& s, std::string alias) {
  if (std::find(s.aliases.begin(), s.aliases.end(), alias) == s.aliases.end()) s.aliases.push_back(std::move(alias));
}

// A FREQUENCY value: at most nine digits, 999 GHz in kHz, far from any
// overflow; nullopt for anything else.
std::optional<std::int64_t> ReadKilohertz(std::string_view value) {
  if (value.empty() || value.size() > 9) return std::nullopt;
  std::int64_t khz = 0;
  for (const char c : value) {
    if (!IsDigit(c)) return std::nullopt;
    khz = khz * 10 + (c - '0');
  }
  return khz;
}

// The bands and polarisations of a table's transponders: blocks of
// KEY = VALUE lines, each begun by "[...]"; only FREQUENCY and POLARIZATION
// matter. A block without a frequency in a known band counts for nothing.
Bands ReadTransponders(std::string_view contents) {
  Bands bands;
  std::optional<std::int64_t> frequency;
  unsigned polarisation = 0;
  const auto end_block = [&] {
    if (const std::optional<Band> band = frequency ? BandOf(*frequency) : std::nullopt) {
      bands.Add(*band, polarisation);
    }
    frequency.reset();
    polarisation = 0;
  };
  ForEachLine(contents, [&](std::string_view line) {
    if (line.empty() || line.front() == '#') return;
    if (line.front() == '[') return end_block();
    const char first = AsciiLower(line.front());
    if (first != 'f' && first != 'p') return;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (EqualsIgnoringCase(key, "FREQUENCY")) {
      frequency = ReadKilohertz(value);
    } else if (EqualsIgnoringCase(key, "POLARIZATION")) {
      polarisation |= PolarisationBit(value);
    }
  });
  end_block();
  return bands;
}

// Whether a longitude a table names is where its file name puts it: in one
// slot, no more than kSameSlot apart round the circle.
bool NamedAtTheSamePlace(std::int64_t named, Fixed4 lon) {
  const std::int64_t apart = std::llabs(named - lon.count);
  return apart <= kSameSlot || 2 * kHalfTurn - apart <= kSameSlot;
}

}  // namespace

ChannelTable ParseChannelTable(std::string_view file_name, std::string_view contents) {
  ChannelTable table;
  const std::optional<TableName> named = ReadTableName(file_name, table.problem);
  if (!named) return table;
  const auto skip = [&table](std::string why) {
    table.problem = std::move(why);
    return table;
  };
  if (contents.find('\0') != std::string_view::npos) return skip("it is not a text file");
  if (const std::optional<std::int64_t> header = FirstLineLongitude(contents);
      header && !NamedAtTheSamePlace(*header, named->lon)) {
    return skip("its first line names another longitude, " + FormatLongitude(Fixed4{*header}));
  }
  Satellite s;
  s.bands = ReadTransponders(contents);
  if (s.bands.Empty()) return skip("it lists no satellite transponder");
  if (named->c_band_table && !s.bands.Has(Band::kC)) {
    return skip("a C-band table without a C-band transponder");
  }
  std::string from_file_name;
  for (const char c : named->name) from_file_name += (c == '-' || c == '_') ? ' ' : c;
  const HeaderName header = ReadHeaderName(contents);
  s.newness = header.newer_style ? kNewerTable : kOlderTable;
  s.name = header.name.empty() ? from_file_name : std::string(header.name);
  s.lon = named->lon;
  s.files.emplace_back(file_name);
  s.aliases.push_back(s.name);
  AddAliasOnce(s, std::move(from_file_name));
  // "AsiaSat 6/Thaicom 7": one satellite under two names, each its own.
  if (header.newer_style && s.name.find('/') != std::string::npos) {
    for (std::string_view rest = s.name; !rest.empty();) {
      const std::size_t slash = rest.find('/');
      const std::string_view part = Trim(rest.substr(0, slash));
      if (!MatchKey(part).empty()) AddAliasOnce(s, std::string(part));
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
  }
  table.satellite = std::move(s);
  return table;
}

std::int64_t EastOf(std::int64_t from, std::int64_t place) {
  const std::int64_t d = place - from;
  return d < 0 ? d + 2 * kHalfTurn : d;
}

std::vector<Satellite> MergeSatellites(std::vector<Satellite> satellites) {
  const std::size_t n = satellites.size();
  // Each table's merge key (MatchKey less one final "c": Apstar-6C and
  // Apstar6_C), place, and whether it is a satellite's own table rather
  // than a C-band extra.
  struct Entry {
    std::string key;
    std::int64_t place;
    bool plain;
    std::size_t index;
    std::int64_t east = 0;  // how far east of its slot's first entry
  };
  std::vector<Entry> entries;
  entries.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Satellite& s = satellites[i];
    std::string key = MatchKey(s.name);
    if (key.size() > 1 && key.back() == 'c') key.pop_back();
    const bool c_table = !s.files.empty() && s.files.front().find("_C-") != std::string::npos;
    entries.push_back({std::move(key), Place(s.lon), !c_table, i});
  }
  // The order a satellite's tables are taken in; it is named by the first:
  // the newest, its own table before a C-band extra, the westmost in the
  // slot, the longer name (with its blanks: "ABS 2" over "ABS2").
  const auto before = [&](const Entry& a, const Entry& b) {
    const Satellite& x = satellites[a.index];
    const Satellite& y = satellites[b.index];
    if (x.newness != y.newness) return x.newness > y.newness;
    if (a.plain != b.plain) return a.plain;
    if (a.east != b.east) return a.east < b.east;
    if (x.name.size() != y.name.size()) return x.name.size() > y.name.size();
    if (x.name != y.name) return x.name < y.name;
    if (x.lon.count != y.lon.count) return x.lon.count > y.lon.count;  // 180E before 180W
    return a.index < b.index;
  };
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    return a.place != b.place ? a.place < b.place : a.index < b.index;
  });

  // Slots, swept eastward from the widest gap between neighbours on the
  // circle, so that 180E and 180W are no edge: a slot begins at the first
  // entry not yet in one and takes those up to kSameSlot east of it.
  std::size_t start = 0;
  std::int64_t widest = -1;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t next = (i + 1) % n;
    const std::int64_t gap = n == 1 ? 2 * kHalfTurn : EastOf(entries[i].place, entries[next].place);
    if (gap > widest) {
      widest = gap;
      start = next;
    }
  }
  std::vector<std::vector<std::size_t>> slots;  // positions in entries
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (start + k) % n;
    if (slots.empty() || EastOf(entries[slots.back().front()].place, entries[i].place) > kSameSlot) {
      slots.push_back({i});
      continue;
    }
    entries[i].east = EastOf(entries[slots.back().front()].place, entries[i].place);
    slots.back().push_back(i);
  }

  // In each slot, one satellite a key, its tables in the order above. A
  // satellite named only by sources older than the slot's newest is a
  // former occupant: its names go to the slot's first current satellite,
  // its bands stay its own and are not shown.
  struct Group {
    std::vector<std::size_t> tables;                // positions in entries, first names it
    std::vector<std::vector<std::size_t>> former;  // former occupants' tables
  };
  std::vector<Group> groups;
  for (std::vector<std::size_t>& slot : slots) {
    std::sort(slot.begin(), slot.end(), [&](std::size_t a, std::size_t b) {
      return entries[a].key != entries[b].key ? entries[a].key < entries[b].key : before(entries[a], entries[b]);
    });
    std::vector<std::vector<std::size_t>> in_slot;
    unsigned newest = 0;
    for (std::size_t k = 0; k < slot.size(); ++k) {
      if (k == 0 || entries[slot[k]].key != entries[slot[k - 1]].key) in_slot.emplace_back();
      in_slot.back().push_back(slot[k]);
      newest = std::max(newest, satellites[entries[slot[k]].index].newness);
    }
    const auto is_current = [&](const std::vector<std::size_t>& g) {
      return satellites[entries[g.front()].index].newness == newest;
    };
    std::size_t first_current = groups.size();
    for (std::vector<std::size_t>& g : in_slot) {
      if (is_current(g)) groups.push_back({std::move(g), {}});
    }
    for (std::size_t c = first_current + 1; c < groups.size(); ++c) {
      if (before(entries[groups[c].tables.front()], entries[groups[first_current].tables.front()])) first_current = c;
    }
    for (std::vector<std::size_t>& g : in_slot) {
      if (!g.empty() && !is_current(g)) groups[first_current].former.push_back(std::move(g));
    }
  }
  // Sky order: by longitude, then as tables are taken.
  std::sort(groups.begin(), groups.end(), [&](const Group& ga, const Group& gb) {
    const Entry& a = entries[ga.tables.front()];
    const Entry& b = entries[gb.tables.front()];
    const std::int64_t la = satellites[a.index].lon.count;
    const std::int64_t lb = satellites[b.index].lon.count;
    if (la != lb) return la < lb;
    if (before(a, b)) return true;
    if (before(b, a)) return false;
    return a.key < b.key;
  });

  std::vector<Satellite> merged;
  merged.reserve(groups.size());
  for (const Group& group : groups) {
    Satellite into = std::move(satellites[entries[group.tables.front()].index]);
    std::set<std::string> seen(into.aliases.begin(), into.aliases.end());
    // A former name once however its tables spell it ("Telstar 10",
    // "Telstar10"), and never one the satellite still goes by.
    std::set<std::string> former_keys;
    const auto add_former = [&](std::string name) {
      if (!seen.count(name) && former_keys.insert(MatchKey(name)).second) into.former_names.push_back(std::move(name));
    };
    std::vector<std::string> former = std::move(into.former_names);
    into.former_names.clear();
    for (std::string& name : former) add_former(std::move(name));
    for (std::size_t k = 1; k < group.tables.size(); ++k) {
      Satellite& s = satellites[entries[group.tables[k]].index];
      into.bands.Add(s.bands);
      into.files.insert(into.files.end(), std::make_move_iterator(s.files.begin()),
                        std::make_move_iterator(s.files.end()));
      for (std::string& alias : s.aliases) {
        if (seen.insert(alias).second) into.aliases.push_back(std::move(alias));
      }
      for (std::string& name : s.former_names) add_former(std::move(name));
    }
    for (const std::vector<std::size_t>& occupant : group.former) {
      for (const std::size_t e : occupant) {
        Satellite& s = satellites[entries[e].index];
        add_former(std::move(s.name));
        for (std::string& alias : s.aliases) add_former(std::move(alias));
        for (std::string& name : s.former_names) add_former(std::move(name));
        into.files.insert(into.files.end(), std::make_move_iterator(s.files.begin()),
                          std::make_move_iterator(s.files.end()));
      }
    }
    std::set<std::string> own_keys;
    for (const std::string& alias : into.aliases) own_keys.insert(MatchKey(alias));
    std::erase_if(into.former_names, [&](const std::string& name) { return own_keys.count(MatchKey(name)) > 0; });
    // An old table that names only the family ("Astra" where Astra 1KR
    // is) named no former occupant: the name stays, as another name.
    const std::string own = MatchKey(into.name);
    std::erase_if(into.former_names, [&](const std::string& name) {
      const std::string key = MatchKey(name);
      const bool family = !key.empty() && key.size() < own.size() && own.compare(0, key.size(), key) == 0 &&
                          std::none_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (family) into.aliases.push_back(name);
      return family;
    });
    merged.push_back(std::move(into));
  }
  return merged;
}

namespace {

// What reading one folder entry came to.
enum class EntryRead { kText, kSkipped, kFolder };

std::string ProblemOf(int error_number) {
  switch (error_number) {
    case EACCES:
    case EPERM: return "permission denied";
    case ELOOP: return "a symbolic link in a loop";
    case ENOENT: return "a symbolic link to nothing";
    default: return "cannot be read: " + std::generic_category().message(error_number);
  }
}

// Reads one entry of the folder into contents, or says in problem why not.
// Opened without waiting (a FIFO would block an open for reading until a
// writer came), then asked what it is, so nothing can change in between.
EntryRead ReadEntry(const std::filesystem::path& path, std::uintmax_t limit, std::string& contents,
                    std::string& problem) {
#if defined(__unix__) || defined(__APPLE__)
  // Asked first as well, so a device is never even opened.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    problem = ProblemOf(errno);
    return EntryRead::kSkipped;
  }
  if (S_ISDIR(info.st_mode)) return EntryRead::kFolder;
  if (!S_ISREG(info.st_mode)) {
    problem = S_ISFIFO(info.st_mode) ? "a FIFO, not a file" : "not a regular file";
    return EntryRead::kSkipped;
  }
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) {
    problem = limit == kMaxChannelTableBytes ? "too large to be a tuning table" : "too large to be a list";
    return EntryRead::kSkipped;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    problem = ProblemOf(errno);
    return EntryRead::kSkipped;
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &info) != 0) {
    problem = ProblemOf(errno);
    return EntryRead::kSkipped;
  }
  if (S_ISDIR(info.st_mode)) return EntryRead::kFolder;
  if (!S_ISREG(info.st_mode)) {
    problem = S_ISFIFO(info.st_mode) ? "a FIFO, not a file" : "not a regular file";
    return EntryRead::kSkipped;
  }
  // Refused by its size before a byte is read.
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) {
    problem = limit == kMaxChannelTableBytes ? "too large to be a tuning table" : "too large to be a list";
    return EntryRead::kSkipped;
  }
  // Read to the end, a byte past the limit at most: the file may grow.
  contents.clear();
  char buffer[1 << 14];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      problem = ProblemOf(errno);
      return EntryRead::kSkipped;
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
    if (contents.size() > limit) {
      problem = limit == kMaxChannelTableBytes ? "too large to be a tuning table" : "too large to be a list";
      return EntryRead::kSkipped;
    }
  }
  return EntryRead::kText;
#else
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error) {
    problem = ProblemOf(error.value());
    return EntryRead::kSkipped;
  }
  if (fs::is_directory(status)) return EntryRead::kFolder;
  if (!fs::is_regular_file(status)) {
    problem = "not a regular file";
    return EntryRead::kSkipped;
  }
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) {
    problem = ProblemOf(error.value());
    return EntryRead::kSkipped;
  }
  if (size > limit) {
    problem = limit == kMaxChannelTableBytes ? "too large to be a tuning table" : "too large to be a list";
    return EntryRead::kSkipped;
  }
  std::ifstream in(path, std::ios::binary);
  contents.assign(static_cast<std::size_t>(size), '\0');
  in.read(contents.data(), static_cast<std::streamsize>(size));
  if (!in || in.gcount() != static_cast<std::streamsize>(size)) {
    problem = "cannot be read";
    return EntryRead::kSkipped;
  }
  return EntryRead::kText;
#endif
}

}  // namespace

namespace {

bool EndsWithXml(std::string_view name) {
  return name.size() >= 4 && EqualsIgnoringCase(name.substr(name.size() - 4), ".xml");
}

// A list file: satellites.xml or the user's own list, by its extension.
Catalogue LoadListFile(const std::string& file) {
  Catalogue catalogue;
  catalogue.status = CatalogueStatus::kNoUsableTable;
  catalogue.folder = false;
  const std::string name = std::filesystem::path(file).filename().string();
  std::string contents, problem;
  if (ReadEntry(file, kMaxListBytes, contents, problem) != EntryRead::kText) {
    catalogue.warnings.push_back(name + ": " + problem);
    return catalogue;
  }
  if (const std::size_t nul = contents.find('\0'); nul != std::string::npos) {
    const auto line = 1 + std::count(contents.begin(), contents.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
    catalogue.warnings.push_back(name + ": line " + std::to_string(line) + ": not read: not a text file (a NUL byte)");
    return catalogue;
  }
  std::vector<Satellite> satellites = EndsWithXml(name)
                                          ? ParseSatellitesXml(name, contents, catalogue.warnings)
                                          : ParseSatelliteList(name, contents, catalogue.warnings);
  if (!satellites.empty()) catalogue.status = CatalogueStatus::kRead;
  catalogue.satellites = MergeSatellites(std::move(satellites));
  return catalogue;
}

}  // namespace

Catalogue LoadCatalogue(const std::string& folder) {
  namespace fs = std::filesystem;
  Catalogue catalogue;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error == std::errc::not_a_directory && fs::is_regular_file(folder, error)) {
    return LoadListFile(folder);
  }
  if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
    return catalogue;
  }
  catalogue.status = CatalogueStatus::kNoUsableTable;
  if (error) {
    catalogue.warnings.push_back("the folder: " + ProblemOf(error.value()));
    return catalogue;
  }
  std::vector<fs::path> files;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    files.push_back(it->path());
  }
  if (error) catalogue.warnings.push_back("the folder: not listed to the end: " + ProblemOf(error.value()));
  std::sort(files.begin(), files.end());
  std::vector<Satellite> satellites;
  std::string contents;
  for (const fs::path& path : files) {
    const std::string name = path.filename().string();
    std::string problem;
    switch (ReadEntry(path, kMaxChannelTableBytes, contents, problem)) {
      case EntryRead::kFolder:
        continue;
      case EntryRead::kSkipped:
        catalogue.warnings.push_back(name + ": skipped: " + problem);
        continue;
      case EntryRead::kText:
        break;
    }
    ChannelTable table = ParseChannelTable(name, contents);
    if (!table.satellite) {
      catalogue.warnings.push_back(name + ": skipped: " + table.problem);
      continue;
    }
    satellites.push_back(std::move(*table.satellite));
  }
  if (!satellites.empty()) catalogue.status = CatalogueStatus::kRead;
  ApplyKnownNames(satellites);
  catalogue.satellites = MergeSatellites(std::move(satellites));
  return catalogue;
}

Catalogue CombineCatalogues(std::vector<Catalogue> parts) {
  Catalogue all;
  std::vector<Satellite> satellites;
  // A later part is newer than any source in an earlier one, so it names
  // the slots it holds.
  constexpr unsigned kPartStep = kListNewness + 1;
  unsigned part_newness = 0;
  for (Catalogue& part : parts) {
    for (Satellite& s : part.satellites) s.newness += part_newness;
    part_newness += kPartStep;
    if (part.status == CatalogueStatus::kRead) all.status = CatalogueStatus::kRead;
    if (part.status == CatalogueStatus::kNoUsableTable && all.status == CatalogueStatus::kMissing) {
      all.status = CatalogueStatus::kNoUsableTable;
    }
    all.warnings.insert(all.warnings.end(), std::make_move_iterator(part.warnings.begin()),
                        std::make_move_iterator(part.warnings.end()));
    satellites.insert(satellites.end(), std::make_move_iterator(part.satellites.begin()),
                      std::make_move_iterator(part.satellites.end()));
  }
  all.satellites = MergeSatellites(std::move(satellites));
  return all;
}

namespace {

// One way to read a typed text as NAME LONGITUDE: the name's key and the
// longitude in signed ten-thousandths.
struct NameAtPlace {
  std::string key;
  Fixed4 lon;
};

// Every way the typed text reads as a name followed by a longitude as
// FormatLongitude writes it ("19.2E", "4w", "0"): the blank before it may be
// missing, so "Eutelsat77E" reads both as Eutelsat 7 at 7E and Eutelsat at
// 77E.
std::vector<NameAtPlace> SplitLongitude(std::string_view typed) {
  std::vector<NameAtPlace> readings;
  while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t' || typed.back() == '\r' ||
                            typed.back() == '\n')) {
    typed.remove_suffix(1);
  }
  if (typed.empty()) return readings;
  int sign = 0;  // 0: no letter, so only the longitude 0
  const char side = AsciiLower(typed.back());
  if (side == 'e' || side == 'w') {
    sign = side == 'w' ? -1 : 1;
    typed.remove_suffix(1);
  }
  std::size_t start = typed.size();
  while (start > 0 && (IsDigit(typed[start - 1]) || typed[start - 1] == '.')) --start;
  for (std::size_t at = start; at < typed.size(); ++at) {
    if (!IsDigit(typed[at])) continue;
    const std::optional<std::int64_t> degrees = ReadDegrees(typed.substr(at));
    if (!degrees || *degrees > kHalfTurn || (sign == 0 && *degrees != 0)) continue;
    std::string key = MatchKey(typed.substr(0, at));
    if (key.empty()) continue;
    readings.push_back({std::move(key), Fixed4{sign < 0 ? -*degrees : *degrees}});
  }
  return readings;
}

bool SamePlace(Fixed4 a, Fixed4 b) { return Place(a) == Place(b); }

bool HasKey(const Satellite& s, std::string_view key) {
  return std::any_of(s.aliases.begin(), s.aliases.end(),
                     [&](const std::string& alias) { return MatchKey(alias) == key; });
}

// Whether a former occupant of a satellite's slot had that name.
bool HadKey(const Satellite& s, std::string_view key) {
  return std::any_of(s.former_names.begin(), s.former_names.end(),
                     [&](const std::string& name) { return MatchKey(name) == key; });
}

// Levenshtein distance between a and b, or limit + 1 once it is beyond limit.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t least = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      least = std::min(least, row[j]);
    }
    if (least > limit) return limit + 1;
  }
  return std::min(row[b.size()], limit + 1);
}

// Keys up to this long may be one edit off, longer ones two.
constexpr std::size_t kShortKey = 4;

}  // namespace

std::vector<const Satellite*> FindSatellites(const std::vector<Satellite>& satellites,
                                             std::string_view typed) {
  std::vector<const Satellite*> found;
  const std::string key = MatchKey(typed);
  if (key.empty()) return found;
  // A satellite's own name first: ABS2-75.0E's file name is not ABS 2's.
  for (const Satellite& s : satellites) {
    if (MatchKey(s.name) == key) found.push_back(&s);
  }
  if (!found.empty()) return found;
  for (const Satellite& s : satellites) {
    if (HasKey(s, key)) found.push_back(&s);
  }
  if (!found.empty()) return found;
  for (const Satellite& s : satellites) {
    if (HadKey(s, key)) found.push_back(&s);
  }
  if (!found.empty()) return found;
  const std::vector<NameAtPlace> readings = SplitLongitude(typed);
  for (const auto& has : {HasKey, HadKey}) {
    for (const Satellite& s : satellites) {
      if (std::any_of(readings.begin(), readings.end(), [&](const NameAtPlace& r) {
            return SamePlace(s.lon, r.lon) && has(s, r.key);
          })) {
        found.push_back(&s);
      }
    }
    if (!found.empty()) return found;
  }
  return found;
}

std::vector<const Satellite*> CloseNames(const std::vector<Satellite>& satellites,
                                         std::string_view typed) {
  const std::string key = MatchKey(typed);
  if (key.empty()) return {};
  const std::vector<NameAtPlace> readings = SplitLongitude(typed);
  const std::size_t limit = key.size() <= kShortKey ? 1 : 2;
  // Rank 0: the name typed, at another longitude; 1: a key the typed one
  // begins; 2 + d: a key d edits away.
  std::vector<std::pair<std::size_t, const Satellite*>> ranked;
  for (const Satellite& s : satellites) {
    std::size_t best = limit + 3;
    for (const std::string& alias : s.aliases) {
      const std::string k = MatchKey(alias);
      for (const NameAtPlace& r : readings) {
        if (k == r.key) best = 0;
      }
      if (k.size() > key.size() && k.compare(0, key.size(), key) == 0) best = std::min<std::size_t>(best, 1);
      best = std::min(best, 2 + EditDistance(key, k, limit));
    }
    if (best <= limit + 2) ranked.emplace_back(best, &s);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Satellite*> close;
  for (std::size_t i = 0; i < ranked.size() && i < kMaxCloseNames; ++i) close.push_back(ranked[i].second);
  return close;
}

std::string FormerNameTyped(const Satellite& satellite, std::string_view typed) {
  const std::string key = MatchKey(typed);
  const auto begins = [&](const std::string& name) {
    const std::string k = MatchKey(name);
    return !k.empty() && key.compare(0, k.size(), k) == 0;
  };
  if (std::any_of(satellite.aliases.begin(), satellite.aliases.end(), begins)) return "";
  for (const std::string& former : satellite.former_names) {
    if (begins(former)) return former;
  }
  return "";
}

std::string FormerNamesText(const Satellite& satellite) {
  std::string text;
  for (const std::string& former : satellite.former_names) text += (text.empty() ? "" : "、") + former;
  return text;
}

std::string DescribeBands(const Satellite& satellite) {
  constexpr std::pair<Band, const char*> kBandNames[] = {
      {Band::kC, "C"}, {Band::kKu, "Ku"}, {Band::kKa, "Ka"}};
  constexpr std::pair<unsigned, const char*> kPolarisations[] = {
      {kHorizontal, "H"}, {kVertical, "V"}, {kLeftCircular, "L"}, {kRightCircular, "R"}};
  std::string text;
  for (const auto& [band, band_name] : kBandNames) {
    if (!satellite.bands.Has(band)) continue;
    if (!text.empty()) text += ' ';
    text += band_name;
    const unsigned seen = satellite.bands.PolarisationsIn(band);
    if (seen == 0) continue;
    text += '(';
    bool first = true;
    for (const auto& [bit, letter] : kPolarisations) {
      if (!(seen & bit)) continue;
      if (!first) text += ',';
      text += letter;
      first = false;
    }
    text += ')';
  }
  return text;
}

}  // namespace dishaim

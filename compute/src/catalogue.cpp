#include "dishaim/catalogue.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace dishaim {

namespace {

constexpr std::int64_t kScale = 10000;         // ten-thousandths of a degree
constexpr std::int64_t kHalfTurn = 180 * kScale;
// Tables this close together, under one name, are one satellite.
constexpr std::int64_t kSamePlace = kScale / 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

int BandIndex(std::int64_t khz) {
  if (khz >= 2500000 && khz <= 4900000) return 0;    // C
  if (khz >= 10700000 && khz <= 12750000) return 1;  // Ku
  if (khz >= 17300000 && khz <= 21200000) return 2;  // Ka
  return -1;
}

unsigned PolarisationBit(std::string_view value) {
  if (EqualsIgnoringCase(value, "HORIZONTAL") || EqualsIgnoringCase(value, "H")) return kHorizontal;
  if (EqualsIgnoringCase(value, "VERTICAL") || EqualsIgnoringCase(value, "V")) return kVertical;
  if (EqualsIgnoringCase(value, "LEFT") || EqualsIgnoringCase(value, "L")) return kLeftCircular;
  if (EqualsIgnoringCase(value, "RIGHT") || EqualsIgnoringCase(value, "R")) return kRightCircular;
  return 0;
}

// The key two names are merged and matched by; a C-band table's "_C" gone.
std::string BaseKey(const Satellite& s) { return MatchKey(s.name); }

bool SameSatellite(const Satellite& a, const Satellite& b) {
  if (std::llabs(a.lon_count - b.lon_count) > kSamePlace) return false;
  const std::string ka = BaseKey(a), kb = BaseKey(b);
  return ka == kb || ka + "c" == kb || kb + "c" == ka;
}

}  // namespace

std::string MatchKey(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (c == ' ' || c == '\t' || c == '-' || c == '_') continue;
    key += Lower(c);
  }
  return key;
}

std::string FormatLongitude(std::int64_t lon_count) {
  const std::int64_t magnitude = lon_count < 0 ? -lon_count : lon_count;
  std::string text = std::to_string(magnitude / kScale);
  std::int64_t fraction = magnitude % kScale;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction + kScale).substr(1);  // four digits
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  if (lon_count != 0) text += lon_count > 0 ? "E" : "W";
  return text;
}

ChannelTable ParseChannelTable(std::string_view file_name, std::string_view contents) {
  ChannelTable table;
  const auto skip = [&table](std::string why) {
    table.problem = std::move(why);
    return table;
  };

  // "<name>-<degrees><E|W>" or "<name>_<degrees><E|W>".
  if (file_name.size() < 3) return skip("the file name does not end in a longitude");
  const char side = file_name.back();
  if (side != 'E' && side != 'W') return skip("the file name does not end in a longitude");
  std::size_t start = file_name.size() - 1;
  while (start > 0 && (IsDigit(file_name[start - 1]) || file_name[start - 1] == '.')) --start;
  if (start == 0 || (file_name[start - 1] != '-' && file_name[start - 1] != '_')) {
    return skip("the file name does not end in a longitude");
  }
  const std::optional<std::int64_t> degrees =
      ReadDegrees(file_name.substr(start, file_name.size() - 1 - start));
  if (!degrees) return skip("the file name does not end in a longitude");
  if (*degrees > kHalfTurn) return skip("its longitude is beyond 180 degrees");
  std::string_view name = file_name.substr(0, start - 1);
  bool c_band_table = false;
  if (name.size() > 2 && (name.substr(name.size() - 2) == "_C" || name.substr(name.size() - 2) == "_c")) {
    c_band_table = true;
    name.remove_suffix(2);
  }
  if (MatchKey(name).empty()) return skip("the file name gives no satellite name");

  Satellite s;
  for (const char c : name) s.name += (c == '-' || c == '_') ? ' ' : c;
  s.lon_count = side == 'W' ? -*degrees : *degrees;
  s.lon_east = static_cast<double>(s.lon_count) / kScale;
  s.files.emplace_back(file_name);
  s.aliases.push_back(s.name);

  if (contents.find('\0') != std::string_view::npos) return skip("it is not a text file");

  // Transponders: blocks of KEY = VALUE lines, each begun by "[...]".
  bool first_line = true;
  bool any = false;
  std::int64_t frequency = -1;
  unsigned polarisation = 0;
  const auto flush = [&] {
    const int band = frequency >= 0 ? BandIndex(frequency) : -1;
    if (band >= 0) {
      s.bands |= 1u << band;
      s.polarisations[band] |= polarisation;
      any = true;
    }
    frequency = -1;
    polarisation = 0;
  };
  std::size_t pos = 0;
  while (pos <= contents.size()) {
    std::size_t end = contents.find('\n', pos);
    if (end == std::string_view::npos) end = contents.size();
    const std::string_view line = Trim(contents.substr(pos, end - pos));
    pos = end + 1;
    if (first_line && !line.empty()) {
      first_line = false;
      if (line.front() == '#') {
        const std::optional<std::int64_t> named = HeaderLongitude(line);
        if (named && std::llabs(*named - s.lon_count) > kSamePlace &&
            std::llabs(*named - s.lon_count) != 2 * kHalfTurn) {
          return skip("its first line names another longitude, " + FormatLongitude(*named));
        }
      }
    }
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      flush();
      continue;
    }
    // Only FREQUENCY and POLARIZATION lines matter.
    const char first = Lower(line.front());
    if (first != 'f' && first != 'p') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (EqualsIgnoringCase(key, "FREQUENCY")) {
      // At most nine digits: 999 GHz in kHz, far from any overflow.
      std::int64_t khz = 0;
      bool ok = !value.empty() && value.size() <= 9;
      for (std::size_t i = 0; ok && i < value.size(); ++i) {
        ok = IsDigit(value[i]);
        khz = khz * 10 + (value[i] - '0');
      }
      frequency = ok ? khz : -1;
    } else if (EqualsIgnoringCase(key, "POLARIZATION")) {
      polarisation |= PolarisationBit(value);
    }
  }
  flush();
  if (!any) return skip("it lists no satellite transponder");
  if (c_band_table && !(s.bands & kBandC)) return skip("a C-band table without a C-band transponder");
  table.satellite = std::move(s);
  return table;
}

std::vector<Satellite> MergeSatellites(std::vector<Satellite> satellites) {
  // A table that is not a C-band extra names the satellite best; then the
  // longer name, with its blanks ("ABS 2" over "ABS2").
  const auto preference = [](const Satellite& s) {
    const bool c_table = !s.files.empty() && s.files.front().find("_C-") != std::string::npos;
    return std::make_pair(!c_table, s.name.size());
  };
  std::sort(satellites.begin(), satellites.end(), [&](const Satellite& a, const Satellite& b) {
    if (a.lon_count != b.lon_count) return a.lon_count < b.lon_count;
    if (preference(a) != preference(b)) return preference(a) > preference(b);
    return a.name < b.name;
  });
  std::vector<Satellite> merged;
  for (Satellite& s : satellites) {
    auto into = std::find_if(merged.begin(), merged.end(),
                             [&](const Satellite& m) { return SameSatellite(m, s); });
    if (into == merged.end()) {
      merged.push_back(std::move(s));
      continue;
    }
    into->bands |= s.bands;
    for (int b = 0; b < 3; ++b) into->polarisations[b] |= s.polarisations[b];
    into->files.insert(into->files.end(), s.files.begin(), s.files.end());
    for (std::string& alias : s.aliases) {
      if (std::find(into->aliases.begin(), into->aliases.end(), alias) == into->aliases.end()) {
        into->aliases.push_back(std::move(alias));
      }
    }
  }
  std::stable_sort(merged.begin(), merged.end(), [](const Satellite& a, const Satellite& b) {
    return a.lon_count < b.lon_count;
  });
  return merged;
}

Catalogue LoadCatalogue(const std::string& folder) {
  namespace fs = std::filesystem;
  Catalogue catalogue;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return catalogue;
  catalogue.found = true;
  std::vector<fs::path> files;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    std::error_code kind;
    if (it->is_regular_file(kind)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  std::vector<Satellite> satellites;
  for (const fs::path& path : files) {
    const std::string name = path.filename().string();
    std::error_code size_error;
    const std::uintmax_t size = fs::file_size(path, size_error);
    if (size_error || size > kMaxChannelTableBytes) {
      catalogue.warnings.push_back(name + ": skipped: too large to be a tuning table");
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    std::string contents(static_cast<std::size_t>(size), '\0');
    in.read(contents.data(), static_cast<std::streamsize>(size));
    if (!in || in.gcount() != static_cast<std::streamsize>(size)) {
      catalogue.warnings.push_back(name + ": skipped: cannot be read");
      continue;
    }
    ChannelTable table = ParseChannelTable(name, contents);
    if (!table.satellite) {
      catalogue.warnings.push_back(name + ": skipped: " + table.problem);
      continue;
    }
    satellites.push_back(std::move(*table.satellite));
  }
  catalogue.satellites = MergeSatellites(std::move(satellites));
  return catalogue;
}

std::vector<const Satellite*> FindSatellites(const std::vector<Satellite>& satellites,
                                             std::string_view typed) {
  const std::string key = MatchKey(typed);
  std::vector<const Satellite*> exact, begun;
  if (key.empty()) return exact;
  for (const Satellite& s : satellites) {
    bool is_exact = false, begins = false;
    for (const std::string& alias : s.aliases) {
      const std::string k = MatchKey(alias);
      is_exact = is_exact || k == key;
      begins = begins || k.compare(0, key.size(), key) == 0;
    }
    if (is_exact) exact.push_back(&s);
    else if (begins) begun.push_back(&s);
  }
  return exact.empty() ? begun : exact;
}

std::string DescribeBands(const Satellite& satellite) {
  constexpr const char* kBands[] = {"C", "Ku", "Ka"};
  constexpr std::pair<unsigned, const char*> kPolarisations[] = {
      {kHorizontal, "H"}, {kVertical, "V"}, {kLeftCircular, "L"}, {kRightCircular, "R"}};
  std::string text;
  for (int b = 0; b < 3; ++b) {
    if (!(satellite.bands & (1u << b))) continue;
    if (!text.empty()) text += ' ';
    text += kBands[b];
    if (satellite.polarisations[b] == 0) continue;
    text += '(';
    bool first = true;
    for (const auto& [bit, letter] : kPolarisations) {
      if (!(satellite.polarisations[b] & bit)) continue;
      if (!first) text += ',';
      text += letter;
      first = false;
    }
    text += ')';
  }
  return text;
}

}  // namespace dishaim

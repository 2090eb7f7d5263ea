#include "dishaim/satellite_names.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace dishaim {

namespace {

constexpr Fixed4 Deg(std::int64_t ten_thousandths) { return Fixed4{ten_thousandths}; }

// Each row's reason and source. A slot's old table names a satellite that
// has left it: its transponders are the slot's, and the satellite there now
// is the one to aim at; the old name stays a name it is found by.
constexpr KnownName kKnownNames[] = {
    // Only what the tables' first lines cannot set right: they give
    // "Türksat 3A", "AsiaSat 6/Thaicom 7" and the like themselves, but
    // Turksat-42.0E's first line is "# Turksat 42.0E", which names nothing
    // for certain. Türksat A.S. writes its name with the dotted ü.
    {"Turksat", Deg(420000), "Türksat", Deg(420000), ""},
    // Successors the tables' first lines cannot tell: older-style tables
    // in a slot with newer ones are former occupants on their own (AsiaSat
    // 2 at 100.5E, Telkom 1 at 108E), but 113E holds three satellites.
    // Palapa D at 113E, launched in 2009 to replace Palapa C2.
    {"PalapaC2", Deg(1130000), "Palapa D", Deg(1130000), "", "Palapa C2"},
    // Telkom-4 is also called Merah Putih (PT Telkom).
    {"Telkom 4", Deg(1080000), "Telkom 4", Deg(1080000), "Merah Putih", ""},
};


void AddAlias(Satellite& s, std::string_view alias) {
  if (alias.empty()) return;
  if (std::find(s.aliases.begin(), s.aliases.end(), alias) == s.aliases.end()) {
    s.aliases.emplace_back(alias);
  }
}

// The Chinese names of satellite operators, as each writes them before its
// satellites' numbers, and their Latin names' keys. Longer names first, so
// that 亞洲衛星 is taken before 亞洲.
struct ChineseOperator {
  std::string_view chinese;
  std::string_view latin_key;
};
constexpr ChineseOperator kChineseOperators[] = {
    // Asia Satellite Telecommunications Co. Ltd, 亞洲衛星有限公司 (亚洲卫星 in
    // simplified script); its satellites in the Chinese press as 亚洲5号,
    // 亚洲2号 (China.com.cn, 11 August 2009).
    {"亞洲衛星", "asiasat"},
    {"亚洲卫星", "asiasat"},
    {"亞洲", "asiasat"},
    {"亚洲", "asiasat"},
    // APT Satellite Holdings, 亞太衛星控股有限公司; its satellites 亞太5號,
    // 亞太7號 (亚太五号: imaschina.com; 「亜太7号」: People's Daily, Japanese
    // edition, 9 November 2009).
    {"亞太衛星", "apstar"},
    {"亚太卫星", "apstar"},
    {"亞太", "apstar"},
    {"亚太", "apstar"},
    // China Satcom's satellites: 中星6B, 中星9號, 中星10號 (ChinaSat).
    {"中星", "chinasat"},
    // Chunghwa Telecom and Singtel's ST-1 and ST-2: 中新一號, 中新二號
    // (Chinese Wikipedia, 中新二號).
    {"中新", "st"},
    // Thaicom, 泰星.
    {"泰星", "thaicom"},
    // KT SAT's Koreasat, 韓星 (韩星 in simplified script).
    {"韓星", "koreasat"},
    {"韩星", "koreasat"},
};

constexpr std::string_view kChineseDigits[] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
constexpr std::string_view kChineseZero = "零";
constexpr std::string_view kChineseTen = "十";
constexpr std::string_view kNumberSuffixes[] = {"號", "号"};
constexpr std::string_view kSatelliteSuffixes[] = {"衛星", "卫星"};

bool StartsWith(std::string_view s, std::string_view start) { return s.substr(0, start.size()) == start; }
bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The Chinese numeral at the start of `text`: 0 to 9, 10 for 十, -1 for none;
// `length` is set to its bytes.
int ChineseNumeral(std::string_view text, std::size_t& length) {
  for (int d = 0; d < 10; ++d) {
    if (StartsWith(text, kChineseDigits[d])) {
      length = kChineseDigits[d].size();
      return d;
    }
  }
  if (StartsWith(text, kChineseZero)) {
    length = kChineseZero.size();
    return 0;
  }
  if (StartsWith(text, kChineseTen)) {
    length = kChineseTen.size();
    return 10;
  }
  return -1;
}

// Reads a run of Chinese numerals at the start of `text` as figures ("二" is
// "2", "十一" is "11", "二十" is "20", "一〇" is "10"), moving `text` past it;
// nullopt for none or a form no number is written in ("十十").
std::optional<std::string> ChineseNumber(std::string_view& text) {
  std::vector<int> run;
  std::size_t length = 0;
  std::string_view rest = text;
  for (int n; (n = ChineseNumeral(rest, length)) >= 0;) {
    run.push_back(n);
    rest.remove_prefix(length);
  }
  if (run.empty()) return std::nullopt;
  const auto ten = std::find(run.begin(), run.end(), 10);
  std::string figures;
  if (ten == run.end()) {
    for (const int d : run) figures += static_cast<char>('0' + d);
  } else {
    const auto before = std::distance(run.begin(), ten);
    const auto after = std::distance(ten + 1, run.end());
    if (before > 1 || after > 1 || std::find(ten + 1, run.end(), 10) != run.end()) return std::nullopt;
    const int tens = before == 1 ? run.front() : 1;
    const int ones = after == 1 ? run.back() : 0;
    if (tens == 0) return std::nullopt;
    figures = std::to_string(tens * 10 + ones);
  }
  text = rest;
  return figures;
}

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::span<const KnownName> KnownNames() { return kKnownNames; }

void ApplyKnownNames(std::vector<Satellite>& tables) {
  for (Satellite& s : tables) {
    const std::string key = MatchKey(s.name);
    for (const KnownName& k : kKnownNames) {
      if (!InOneSlot(s.lon, k.table_lon) || MatchKey(k.table) != key) continue;
      if (!k.former.empty()) {
        // A former occupant's table: its names are former names, and its
        // transponders another satellite's, not shown as its successor's.
        for (std::string& alias : s.aliases) s.former_names.push_back(std::move(alias));
        s.aliases.clear();
        s.bands = Bands();
        for (std::string_view rest = k.former; !rest.empty();) {
          const std::size_t bar = rest.find('|');
          const std::string_view name = rest.substr(0, bar);
          if (std::find(s.former_names.begin(), s.former_names.end(), name) == s.former_names.end()) {
            s.former_names.emplace_back(name);
          }
          rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        }
      }
      s.name = std::string(k.name);
      s.lon = k.lon;
      AddAlias(s, k.name);
      for (std::string_view rest = k.other_names; !rest.empty();) {
        const std::size_t bar = rest.find('|');
        AddAlias(s, rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
      }
      break;
    }
  }
}

std::string LatinKeyOfChineseName(std::string key) {
  for (const ChineseOperator& op : kChineseOperators) {
    if (!StartsWith(key, op.chinese)) continue;
    std::string_view rest = std::string_view(key).substr(op.chinese.size());
    for (const std::string_view suffix : kSatelliteSuffixes) {
      if (EndsWith(rest, suffix)) rest.remove_suffix(suffix.size());
    }
    for (const std::string_view suffix : kNumberSuffixes) {
      if (EndsWith(rest, suffix)) rest.remove_suffix(suffix.size());
    }
    std::string latin(op.latin_key);
    if (const std::optional<std::string> figures = ChineseNumber(rest)) {
      latin += *figures;
    } else if (rest.empty() || rest.front() < '0' || rest.front() > '9') {
      return key;  // no number: not a satellite's name
    }
    if (!std::all_of(rest.begin(), rest.end(), IsAsciiAlnum)) return key;
    return latin += rest;
  }
  return key;
}

}  // namespace dishaim

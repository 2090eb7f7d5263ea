// Satellites as they are today: right names, slots' current occupants,
// Chinese operator names, and the user's own lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "dishaim/catalogue.h"
#include "name_cases.h"
#include "dishaim/satellite_list.h"
#include "dishaim/satellite_names.h"

#include <unistd.h>

namespace dishaim {
namespace {

const Catalogue& Today() {
  static const Catalogue today = LoadCatalogue(DISHAIM_TODAY_FIXTURE);
  return today;
}

const NameCase kNames[] = {
    // The letters a file name lost, from the table's first line, and the
    // name as the file spells it.
    {"RightName", "Türksat 3A", "Türksat 3A 42E"},
    {"TableSpelling", "Trksat 3A", "Türksat 3A 42E"},
    // Two names of one satellite, each found on its own, and whole.
    {"FirstOfTwoNames", "AsiaSat 6", "AsiaSat 6/Thaicom 7 120E"},
    {"SecondOfTwoNames", "thaicom-7", "AsiaSat 6/Thaicom 7 120E"},
    {"BothNames", "AsiaSat 6 / Thaicom 7", "AsiaSat 6/Thaicom 7 120E"},
    // A slot's former occupant names its successor.
    {"Successor", "AsiaSat 5", "AsiaSat 5 100.5E"},
    {"FormerOccupant", "AsiaSat 2", "AsiaSat 5 100.5E"},
    // Operators' Chinese names, numbers in figures or Chinese numerals.
    {"AsiaSatChinese", "亞洲衛星5號", "AsiaSat 5 100.5E"},
    {"AsiaSatSimplifiedShort", "亚洲五号", "AsiaSat 5 100.5E"},
    {"AsiaSatFormerChinese", "亞洲衛星二號", "AsiaSat 5 100.5E"},
    {"AsiaSatSecondName", "亞洲衛星6號", "AsiaSat 6/Thaicom 7 120E"},
    {"ST2", "中新二號", "ST 2 88E"},
    {"ChinaSatLetter", "中星6B", "ChinaSat 6B 115.5E"},
    {"ChinaSatTen", "中星十號", "ChinaSat 10 110.5E"},
    {"ChinaSatElevenWithWord", "中星十一號衛星", "ChinaSat 11 98E"},
    {"Koreasat", "韓星5A號", "Koreasat 5A 113E"},
    {"Thaicom", "泰星4號", "Thaicom 4 119.5E"},
    {"Apstar", "亞太7號", "Apstar 7 76.5E"},
    {"ApstarOperator", "亞太衛星6C", "Apstar 6C 134E"},
    {"ChineseNameAndLongitude", "中星6B 115.5E", "ChinaSat 6B 115.5E"},
    // Not a satellite's name: no number, a number of no satellite.
    {"OperatorAlone", "中星", ""},
    {"NoSuchNumber", "中星6Z", ""},
    {"AsiaAlone", "亞洲", ""},
};

class TodayNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(TodayNames, PickExactly) {
  ASSERT_EQ(Today().status, CatalogueStatus::kRead);
  EXPECT_EQ(Picked(FindSatellites(Today().satellites, GetParam().typed)), GetParam().picked);
}

INSTANTIATE_TEST_SUITE_P(Satellites, TodayNames, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.label); });

// A slot's older-style table names its former occupant: AsiaSat 5 names the
// slot, AsiaSat 2 is a former name, and AsiaSat 2's C band stays its own.
TEST(Today, OldTableNamesTheFormerOccupant) {
  const auto found = FindSatellites(Today().satellites, "AsiaSat 5");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.front()->files.size(), 2u);
  EXPECT_EQ(found.front()->former_names, std::vector<std::string>{"AsiaSat2"});
  EXPECT_EQ(DescribeBands(*found.front()), "Ku(V)");
  for (const Satellite& s : Today().satellites) EXPECT_NE(s.name, "AsiaSat2");
}

// The newest source names a slot, whatever the input order; a newer table
// of the same name joins, an older one of another name becomes former.
TEST(Today, NewestNamesTheSlot) {
  const auto table = [](const char* file, const std::string& header, const char* body) {
    ChannelTable t = ParseChannelTable(file, header + body);
    EXPECT_TRUE(t.satellite) << t.problem;
    return t.satellite ? *t.satellite : Satellite{};
  };
  const char* ku = "[a]\nFREQUENCY = 11720000\nPOLARIZATION = V\n";
  const char* c = "[a]\nFREQUENCY = 3760000\nPOLARIZATION = H\n";
  std::vector<Satellite> tables = {
      table("Telstar10_C-76.5E", "# Telstar 10 @ 76.5E C-BAND\n", c),
      table("Apstar-7-76.5E", "# Channel table for Apstar 7 at 76.5°E\n", ku),
      table("Apstar7_C-76.5E", "# Apstar 7 @ 76.5E C-BAND\n", c),
      table("Thaicom2_C-78.5E", "# Thaicom 2 @ 78.5E C-BAND\n", c),
      table("Thaicom-5-78.5E", "# Channel table for Thaicom 5 at 78.5°E\n", ku),
      table("Thaicom-6-78.5E", "# Channel table for Thaicom 6 at 78.5°E\n", ku),
  };
  std::sort(tables.begin(), tables.end(), [](const Satellite& a, const Satellite& b) { return a.files < b.files; });
  do {
    const std::vector<Satellite> merged = MergeSatellites(tables);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].name, "Apstar 7");
    EXPECT_EQ(DescribeBands(merged[0]), "C(H) Ku(V)");
    EXPECT_EQ(merged[0].former_names, (std::vector<std::string>{"Telstar 10"}));
    EXPECT_EQ(merged[1].name, "Thaicom 5");
    EXPECT_EQ(DescribeBands(merged[1]), "Ku(V)");
    EXPECT_EQ(merged[1].former_names, (std::vector<std::string>{"Thaicom 2"}));
    EXPECT_EQ(merged[2].name, "Thaicom 6");
    EXPECT_TRUE(merged[2].former_names.empty());
    EXPECT_EQ(Picked(FindSatellites(merged, "Telstar 10")), "Apstar 7 76.5E");
    EXPECT_EQ(Picked(FindSatellites(merged, "Thaicom 2 78.5E")), "Thaicom 5 78.5E");
  } while (std::next_permutation(tables.begin(), tables.end(),
                                 [](const Satellite& a, const Satellite& b) { return a.files < b.files; }));
}

// An old table naming only the family names no former occupant; one
// naming another satellite of it, or a number, does.
TEST(Today, AFamilyNameIsNoFormerOccupant) {
  const auto merged = [](const char* old) {
    std::vector<Satellite> tables(2);
    tables[0].name = "Astra 1KR";
    tables[0].newness = kNewerTable;
    tables[1].name = old;
    for (Satellite& t : tables) {
      t.lon = Fixed4{192000};
      t.aliases = {t.name};
      t.files = {t.name};
    }
    return MergeSatellites(tables).front();
  };
  const Satellite family = merged("Astra");
  EXPECT_TRUE(family.former_names.empty());
  EXPECT_NE(std::find(family.aliases.begin(), family.aliases.end(), "Astra"), family.aliases.end());
  EXPECT_EQ(merged("Astra 1H").former_names, std::vector<std::string>{"Astra 1H"});
  // "Astra 1" is another satellite, not the family, though its key begins Astra 1KR's.
  EXPECT_EQ(merged("Astra 1").former_names, std::vector<std::string>{"Astra 1"});
}

// Every row names a satellite and a place; a row's table is found again
// after renaming, at the row's place.
TEST(Today, KnownNamesAreWellFormed) {
  for (const KnownName& k : KnownNames()) {
    EXPECT_FALSE(MatchKey(k.name).empty());
    EXPECT_LE(std::llabs(k.lon.count), 1800000) << k.name;
    std::vector<Satellite> tables(1);
    tables[0].name = std::string(k.table);
    tables[0].lon = k.table_lon;
    tables[0].aliases = {tables[0].name};
    ApplyKnownNames(tables);
    EXPECT_EQ(tables[0].name, k.name);
    EXPECT_EQ(FindSatellites(tables, k.table).size(), 1u) << k.table;
  }
}

struct KeyCase {
  const char* typed;
  const char* key;
};

TEST(Today, ChineseNumbers) {
  const KeyCase cases[] = {
      {"中星十一", "chinasat11"}, {"中星二十", "chinasat20"}, {"中星二十一號", "chinasat21"},
      {"中星一〇", "chinasat10"}, {"中星零", "chinasat0"},   {"亞太7號衛星", "apstar7"},
      {"中星6b號", "chinasat6b"}, {"中星 6 B", "chinasat6b"},
      // Forms no number is written in, and text after the number: unchanged.
      {"中星十十", "中星十十"},    {"中星號", "中星號"},       {"中新二號x", "中新二號x"},
      {"中星〇十", "中星〇十"},    {"中星6號B", "中星6號b"},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(MatchKey(c.typed), c.key) << c.typed;
}

// --- The user's own list -----------------------------------------------------

TEST(OwnList, ReadsWhatItCanAndSaysWhatItSkips) {
  std::vector<std::string> warnings;
  const std::string text =
      "\xEF\xBB\xBF# comment\r\nname,longitude\r\n\r\n"
      "\"Sat, Quoted\",105.5E,Other\r\n"
      "Tabbed\t4w\n"
      "Signed,-4.25\n"
      "Edge,180W\n"
      "Bad,181E\n"
      "NoLongitude\n"
      ",10E\n"
      "\"Open,10E\n"
      "Words,east\n";
  const std::vector<Satellite> read = ParseSatelliteList("mine.csv", text, warnings);
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0].name, "Sat, Quoted");
  EXPECT_EQ(read[0].lon, Fixed4{1055000});
  EXPECT_EQ(read[0].aliases, (std::vector<std::string>{"Sat, Quoted", "Other"}));
  EXPECT_EQ(read[0].files, (std::vector<std::string>{"mine.csv:4"}));
  EXPECT_EQ(read[1].lon, Fixed4{-40000});
  EXPECT_EQ(read[2].lon, Fixed4{-42500});
  EXPECT_EQ(read[3].lon, Fixed4{-1800000});
  EXPECT_TRUE(read[0].bands.Empty());
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "mine.csv: line 8: skipped: the longitude \"181E\" cannot be read (like 105.5E, 4W or -4)",
                          "mine.csv: line 9: skipped: no longitude after the name",
                          "mine.csv: line 10: skipped: no name",
                          "mine.csv: line 11: skipped: a quote is not closed",
                          "mine.csv: line 12: skipped: the longitude \"east\" cannot be read (like 105.5E, 4W or -4)"}));
}

TEST(OwnList, SatellitesXml) {
  std::vector<std::string> warnings;
  std::ifstream in(DISHAIM_LISTS_FIXTURE "/satellites.xml", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<Satellite> read = ParseSatellitesXml("satellites.xml", text, warnings);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, "AsiaSat 7");
  EXPECT_EQ(read[0].lon, Fixed4{1055000});
  EXPECT_EQ(DescribeBands(read[0]), "C(H) Ku(V)");
  EXPECT_EQ(read[1].name, "Hispasat");
  EXPECT_EQ(read[1].lon, Fixed4{-300000});
  EXPECT_EQ(DescribeBands(read[1]), "Ku(R)");
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "satellites.xml: line 10: <sat> 3 \"Far Away\": skipped: its position is not tenths of a degree from -1800 to 1800");
  EXPECT_EQ(warnings[1], "satellites.xml: line 11: <sat> 4 \"105.5E\": skipped: it has no name");
}

TEST(OwnList, BrokenXmlIsOneWarning) {
  std::vector<std::string> warnings;
  EXPECT_TRUE(ParseSatellitesXml("x.xml", "<satellites><sat name=\"A\" position=\"1\">", warnings).empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("x.xml: line 1: not read: ", 0), 0u) << warnings[0];
  warnings.clear();
  EXPECT_TRUE(ParseSatellitesXml("y.xml", "<other/>", warnings).empty());
  EXPECT_EQ(warnings, (std::vector<std::string>{"y.xml: no <sat> inside <satellites>"}));
}

// A folder of tables and the user's list read as one: a satellite in both is
// one, named as the tables name it; the list's own satellites join them.
TEST(OwnList, CombinedWithTables) {
  const Catalogue list = LoadCatalogue(DISHAIM_LISTS_FIXTURE "/own.csv");
  EXPECT_EQ(list.status, CatalogueStatus::kRead);
  EXPECT_FALSE(list.folder);
  EXPECT_EQ(list.warnings.size(), 2u);
  const Catalogue all = CombineCatalogues({Today(), list});
  EXPECT_EQ(all.status, CatalogueStatus::kRead);
  const auto asiasat5 = FindSatellites(all.satellites, "AsiaSat 5");
  ASSERT_EQ(asiasat5.size(), 1u);
  EXPECT_EQ(asiasat5.front()->files.size(), 3u);
  EXPECT_EQ(Picked(FindSatellites(all.satellites, "Comma, Inc")), "My Test Sat 30W");
  EXPECT_EQ(all.satellites.size(), Today().satellites.size() + 1);
}

// A later list wins for the slots it names, in either order of reading.
TEST(OwnList, LaterListWinsItsSlots) {
  std::vector<std::string> warnings;
  const auto list = [&](const char* text) {
    Catalogue c;
    c.status = CatalogueStatus::kRead;
    c.folder = false;
    c.satellites = MergeSatellites(ParseSatelliteList("my.csv", text, warnings));
    return c;
  };
  const Catalogue mine = list("AsiaSat 5,100.4E\nMy Sat,98.0E\n");
  const Catalogue theirs = list("AsiaSat 2,100.5E\nChinaSat 11,98.0E\nOther,10E\n");
  ASSERT_TRUE(warnings.empty());
  const auto names = [](const Catalogue& c) {
    std::string text;
    for (const Satellite& s : c.satellites) {
      text += (text.empty() ? "" : "; ") + s.name + " " + FormatLongitude(s.lon);
      for (const std::string& f : s.former_names) text += " was " + f;
    }
    return text;
  };
  // The tables, then mine: mine names 100.5E (at my longitude) and 98E.
  const Catalogue tables_then_mine = CombineCatalogues({Today(), mine});
  EXPECT_EQ(Picked(FindSatellites(tables_then_mine.satellites, "AsiaSat 5")), "AsiaSat 5 100.4E");
  EXPECT_EQ(Picked(FindSatellites(tables_then_mine.satellites, "ChinaSat 11")), "My Sat 98E");
  // The tables' bands stay with the satellite they carry, named by mine.
  EXPECT_EQ(DescribeBands(*FindSatellites(tables_then_mine.satellites, "AsiaSat 5").front()), "Ku(V)");
  // Theirs after mine: theirs wins 100.5E and 98E; mine keeps what theirs
  // does not name.
  EXPECT_EQ(names(CombineCatalogues({mine, theirs})), "Other 10E; ChinaSat 11 98E was My Sat; AsiaSat 2 100.5E was AsiaSat 5");
  EXPECT_EQ(names(CombineCatalogues({theirs, mine})), "Other 10E; My Sat 98E was ChinaSat 11; AsiaSat 5 100.4E was AsiaSat 2");
}

// Lists made to hurt: each is a warning naming the line, never a hang, a
// crash or a longitude made up.
struct HostileCase {
  const char* label;
  const char* file;
  std::string contents;
  const char* warning;  // the start of the one warning
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }

const std::string kBomb =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE satellites [\n<!ENTITY a \"AAAAAAAAAAAAAAAAAAAA\">\n"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
    "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n]>\n<satellites>\n"
    "<sat name=\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\" position=\"1055\"/>\n</satellites>\n";

const HostileCase kHostile[] = {
    // Entities are never expanded: the name is the text as written.
    {"EntityBomb", "b.xml", kBomb, "b.xml: line 9: <sat> 1"},
    {"ExternalEntity", "e.xml",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE s [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<satellites>\n"
     "<sat name=\"&x;\" position=\"1055\"/>\n</satellites>\n",
     "e.xml: line 4: <sat> 1"},
    {"DoctypeNeverClosed", "d.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE satellites [\n<!ENTITY a \"x\"\n",
     "d.xml: line "},
    {"PositionTooFar", "p.xml", "<satellites>\n<sat name=\"X\" position=\"99999\"/>\n</satellites>",
     "p.xml: line 2: <sat> 1 \"X\": skipped: its position"},
    {"PositionText", "t.xml", "<satellites>\n\n<sat name=\"X\" position=\"east\"/>\n</satellites>",
     "t.xml: line 3: <sat> 1 \"X\": skipped: its position"},
    {"XmlNameWithControl", "c.xml", "<satellites>\n<sat name=\"X\x1b[2J\" position=\"1055\"/>\n</satellites>",
     "c.xml: line 2: <sat> 1"},
    {"CsvPositionTooFar", "p.csv", "A,99999\n", "p.csv: line 1: skipped: the longitude \"99999\""},
    {"CsvPositionText", "t.csv", "# mine\nA,far east\n", "t.csv: line 2: skipped: the longitude \"far east\""},
    {"CsvNameWithControl", "c.csv", "A,1E\nB\x07\x1b]0;x,2E\n", "c.csv: line 2: skipped: the name holds a control"},
};

class Hostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, WarnedByLine) {
  const HostileCase& c = GetParam();
  std::vector<std::string> warnings;
  const std::string file = c.file;
  const std::vector<Satellite> read = file.ends_with(".xml") ? ParseSatellitesXml(file, c.contents, warnings)
                                                             : ParseSatelliteList(file, c.contents, warnings);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back().rfind(c.warning, 0), 0u) << warnings.back();
  for (const Satellite& s : read) {
    // Only what is written: no name grown by entities, none with controls,
    // no longitude but 105.5E, 1E or 2E.
    EXPECT_LT(s.name.size(), 40u);
    EXPECT_TRUE(std::none_of(s.name.begin(), s.name.end(), [](char ch) { return ch > 0 && ch < 0x20; }));
    EXPECT_TRUE(s.lon == Fixed4{1055000} || s.lon == Fixed4{10000}) << FormatLongitude(s.lon);
  }
}

INSTANTIATE_TEST_SUITE_P(OwnList, Hostile, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.label); });

// A file far larger than any list is refused by its size, and binary
// content by its first NUL, each with one warning and nothing read.
TEST(OwnList, HugeAndBinaryFilesRefused) {
  const std::filesystem::path folder =
      std::filesystem::current_path() / ("hostile-lists-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path huge = folder / "huge.xml";
  std::ofstream(huge).close();
  std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);  // sparse: no disk used
  const std::filesystem::path binary = folder / "binary.csv";
  std::ofstream(binary, std::ios::binary) << std::string("A,1E\nB,2E\n\0\x01\xff,3E\n", 18);
  const Catalogue big = LoadCatalogue(huge.string());
  const Catalogue bin = LoadCatalogue(binary.string());
  std::filesystem::remove_all(folder);
  EXPECT_EQ(big.status, CatalogueStatus::kNoUsableTable);
  EXPECT_EQ(big.warnings, std::vector<std::string>{"huge.xml: too large to be a list"});
  EXPECT_EQ(bin.status, CatalogueStatus::kNoUsableTable);
  EXPECT_TRUE(bin.satellites.empty());
  EXPECT_EQ(bin.warnings, std::vector<std::string>{"binary.csv: line 3: not read: not a text file (a NUL byte)"});
}

TEST(OwnList, ListWithNothingReadable) {
  const std::string path = std::filesystem::temp_directory_path() /
                           ("dishaim-empty-list-" + std::to_string(::getpid()) + ".csv");
  std::ofstream(path) << "# nothing\nOnly a name\n";
  const Catalogue c = LoadCatalogue(path);
  std::filesystem::remove(path);
  EXPECT_EQ(c.status, CatalogueStatus::kNoUsableTable);
  EXPECT_EQ(c.warnings.size(), 1u);
}

}  // namespace
}  // namespace dishaim

// Satellites by name from DVB-S tuning tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dishaim/catalogue.h"
#include "name_cases.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dishaim {
namespace {

struct TableCase {
  const char* name;
  std::string file_name;
  std::string contents;
  const char* satellite;  // nullptr: skipped
  std::int64_t lon_count;
  const char* bands;      // or, when skipped, a word of the reason
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

const std::string kKu = "[CHANNEL]\n\tFREQUENCY = 11720000\n\tPOLARIZATION = VERTICAL\n";
const std::string kC = "[c1]\nFREQUENCY=3760000\nPOLARIZATION = H\n[c2]\nPOLARIZATION = LEFT\nFREQUENCY = 4000000\n";

const TableCase kTables[] = {
    {"NewerTable", "AsiaSat-7-105.5E", "# Channel table for AsiaSat 7 at 105.5°E\n" + kC,
     "AsiaSat 7", 1055000, "C(H,L)"},
    {"WestLongitude", "Intelsat-901-18.0W", kKu, "Intelsat 901", -180000, "Ku(V)"},
    {"UnderscoreBeforeLongitude", "Eutelsat5_5.0W", kKu, "Eutelsat5", -50000, "Ku(V)"},
    {"CBandTable", "Apstar6_C-134.0E", "# Apstar 6 @ 134.0E C-BAND\n" + kC, "Apstar 6", 1340000, "C(H,L)"},
    {"HeaderNameLooksLikeALongitude", "Astra-2E-28.5E", "# Channel table for Astra 2E at 28.5°E\n" + kKu,
     "Astra 2E", 285000, "Ku(V)"},
    {"WholeDegreeInHeader", "ABS2-75.0E", "# ABS-1 @ 75E\n" + kKu, "ABS-1", 750000, "Ku(V)"},
    // The name is the first line's, as written, where it names one.
    {"AccentsFromHeader", "Trksat-3A-42.0E", "# Channel table for Türksat 3A at 42.0°E\n" + kKu, "Türksat 3A",
     420000, "Ku(V)"},
    {"SlashFromHeader", "AsiaSat-6Thaicom-7-120.0E",
     "# Channel table for AsiaSat 6/Thaicom 7 at 120.0°E\n" + kKu, "AsiaSat 6/Thaicom 7", 1200000, "Ku(V)"},
    {"HeaderAfterBlankLines", "X-1.0E", "\n\n# Channel table for Él Sat at 1.0°E\n" + kKu, "Él Sat", 10000, "Ku(V)"},
    {"OldHeaderWithBandNote", "Galaxy15_C-133.0W", "# GALAXY 15 @ 133W C-BAND\n" + kC, "GALAXY 15", -1330000,
     "C(H,L)"},
    // A first line that names no satellite for certain: the file's name.
    {"HeaderWithoutAt", "Turksat-42.0E", "# Turksat 42.0E\n" + kKu, "Turksat", 420000, "Ku(V)"},
    {"HeaderAboutSomethingElse", "Anik-F3-119.0W", "#Dish Network USA works with PSK/8turbo\n" + kKu, "Anik F3",
     -1190000, "Ku(V)"},
    {"HeaderNameEmpty", "X-1.0E", "# Channel table for  at 1.0°E\n" + kKu, "X", 10000, "Ku(V)"},
    {"HeaderNameWithControl", "X-1.0E", "# Bad\x1b[2J @ 1.0E\n" + kKu, "X", 10000, "Ku(V)"},
    {"NotAHeaderLine", "X-1.0E", "Channel table for Y at 1.0°E\n" + kKu, "X", 10000, "Ku(V)"},
    {"CrLfLines", "Ku-1.0E", "[x]\r\nFREQUENCY = 12000000\r\nPOLARIZATION = RIGHT\r\n", "Ku", 10000, "Ku(R)"},
    {"UnknownBandIgnored", "Mixed-1.0E", "[a]\nFREQUENCY = 1500000\n[b]\nFREQUENCY = 20000000\n", "Mixed", 10000, "Ka"},
    {"AtTheAntimeridian", "Far-180.0W", kKu, "Far", -1800000, "Ku(V)"},
    // Each band keeps its own polarisations; a band may have none known.
    {"PolarisationsKeptPerBand", "Three-1.0E",
     "[a]\nFREQUENCY = 3700000\nPOLARIZATION = L\n[b]\nFREQUENCY = 11000000\nPOLARIZATION = V\n"
     "[c]\nFREQUENCY = 20000000\n", "Three", 10000, "C(L) Ku(V) Ka"},
    // Skipped, with the reason.
    {"NoLongitude", "NoLongitudeHere", kKu, nullptr, 0, "longitude"},
    {"NoNameBeforeLongitude", "-105.5E", kKu, nullptr, 0, "name"},
    {"OnlyUnderscoresForName", "__-105.5E", kKu, nullptr, 0, "name"},
    {"TooManyDecimals", "X-105.55555E", kKu, nullptr, 0, "longitude"},
    {"TwoPoints", "X-10.5.5E", kKu, nullptr, 0, "longitude"},
    {"BeyondHalfTurn", "X-180.1E", kKu, nullptr, 0, "180"},
    {"HugeNumber", "X-99999999999999999999E", kKu, nullptr, 0, "longitude"},
    {"HeaderDisagrees", "ST1_C-80.0E", "# ST1 @ 88.0E C-BAND\n" + kC, nullptr, 0, "88E"},
    {"NoTransponders", "Empty-10.0W", "# Empty @ 10.0W\n", nullptr, 0, "transponder"},
    {"FrequencyNotANumber", "Bad-10.0W", "[a]\nFREQUENCY = 11e6\n", nullptr, 0, "transponder"},
    {"NotText", "Bin-5.0E", std::string("[a]\nFREQUENCY = 11000000\n\0", 26), nullptr, 0, "text"},
    {"CTableWithoutC", "Weird_C-20.0E", kKu, nullptr, 0, "C-band"},
};

class Tables : public ::testing::TestWithParam<TableCase> {};

TEST_P(Tables, ReadOrSkipped) {
  const TableCase& c = GetParam();
  const ChannelTable t = ParseChannelTable(c.file_name, c.contents);
  if (!c.satellite) {
    EXPECT_FALSE(t.satellite);
    EXPECT_NE(t.problem.find(c.bands), std::string::npos) << t.problem;
    return;
  }
  ASSERT_TRUE(t.satellite) << t.problem;
  EXPECT_EQ(t.satellite->name, c.satellite);
  EXPECT_EQ(t.satellite->lon, Fixed4{c.lon_count});
  EXPECT_EQ(t.satellite->LonEast(), c.lon_count / 10000.0);
  EXPECT_EQ(DescribeBands(*t.satellite), c.bands);
  // The name the file gives stays a name it is found by.
  std::string from_file = c.file_name.substr(0, c.file_name.find_last_of("-_"));
  if (from_file.size() > 2 && from_file.substr(from_file.size() - 2) == "_C") from_file.resize(from_file.size() - 2);
  EXPECT_EQ(FindSatellites({*t.satellite}, from_file).size(), 1u) << from_file;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Tables, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

// The names of the files in a folder that begin with `start`, sorted.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& start = "") {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(start, 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The tables of the fixture folder that cannot be trusted.
const std::vector<std::string> kBrokenTables = {"Binary-5.0E", "Empty-10.0W", "Far-200.0E",
                                                "Liar-80.0E", "NoLongitudeHere", "Weird_C-20.0E"};

// A folder with duplicates, a C-band table, and tables that must be skipped.
class Folder : public ::testing::Test {
 protected:
  Catalogue catalogue = LoadCatalogue(DISHAIM_CATALOGUE_FIXTURE);

  const Satellite* Named(const char* typed) {
    const auto found = FindSatellites(catalogue.satellites, typed);
    return found.size() == 1 ? found.front() : nullptr;
  }
};

TEST_F(Folder, MergesDuplicatesAndSkipsBrokenTables) {
  ASSERT_TRUE(catalogue.found());
  EXPECT_EQ(catalogue.status, CatalogueStatus::kRead);
  EXPECT_EQ(catalogue.warnings.size(), kBrokenTables.size());
  for (const std::string& file : kBrokenTables) {
    EXPECT_TRUE(std::any_of(catalogue.warnings.begin(), catalogue.warnings.end(),
                            [&](const std::string& w) { return w.rfind(file + ":", 0) == 0; }))
        << file;
  }
  // Every other table of the folder is read into a satellite.
  std::vector<std::string> names, tables = kBrokenTables;
  for (const Satellite& s : catalogue.satellites) {
    names.push_back(s.name);
    tables.insert(tables.end(), s.files.begin(), s.files.end());
  }
  EXPECT_EQ(Sorted(tables), FilesIn(DISHAIM_CATALOGUE_FIXTURE));
  // West to East; Apstar-6C and Apstar6_C are one; ABS2-75.0E's first line
  // names ABS-1, and AsiaSat3S_C-105.5E AsiaSat 3S, in the older style:
  // former occupants of the slots ABS 2 and AsiaSat 7 hold.
  EXPECT_EQ(names, (std::vector<std::string>{"Intelsat 901", "ABS 2", "AsiaSat 7",
                                             "Apstar 6C"}));
  const Satellite* apstar = Named("apstar 6c");
  ASSERT_TRUE(apstar);
  EXPECT_EQ(DescribeBands(*apstar), "C(V) Ku(H)");
  EXPECT_EQ(Sorted(apstar->files), FilesIn(DISHAIM_CATALOGUE_FIXTURE, "Apstar"));
}

TEST_F(Folder, NamesMatchIgnoringCaseBlanksAndDashes) {
  for (const char* typed : {"asiasat7", "AsiaSat 7", "AsiaSat-7", "ASIASAT_7", " asia sat 7 "}) {
    const Satellite* s = Named(typed);
    ASSERT_TRUE(s) << typed;
    EXPECT_EQ(s->name, "AsiaSat 7");
  }
  // Either table's name finds the merged satellite.
  EXPECT_EQ(Named("Apstar6"), Named("Apstar-6C"));
  const Satellite* abs = Named("abs 2");
  ASSERT_TRUE(abs);
  EXPECT_EQ(Named("ABS-1"), abs);
  EXPECT_EQ(Named("ABS2"), abs);
  // ABS2-75.0E's older table spells ABS 2's own name: not a former one.
  EXPECT_EQ(abs->former_names, (std::vector<std::string>{"ABS-1"}));
  EXPECT_EQ(Sorted(abs->files), FilesIn(DISHAIM_CATALOGUE_FIXTURE, "ABS"));
  // Bands stay with the table that carries them: ABS-1's C band is not ABS 2's.
  EXPECT_EQ(DescribeBands(*abs), "Ku(V)");
  const Satellite* asiasat = Named("AsiaSat 3S");
  ASSERT_TRUE(asiasat);
  EXPECT_EQ(asiasat->name, "AsiaSat 7");
  EXPECT_EQ(asiasat->former_names, std::vector<std::string>{"AsiaSat3S"});
}

// The start of a name names nothing; it is only offered as a close name.
TEST_F(Folder, PrefixesAndUnknownNames) {
  EXPECT_TRUE(FindSatellites(catalogue.satellites, "asia").empty());
  std::vector<std::string> close;
  for (const Satellite* s : CloseNames(catalogue.satellites, "asia")) close.push_back(s->name);
  EXPECT_EQ(close, (std::vector<std::string>{"AsiaSat 7"}));
  EXPECT_TRUE(FindSatellites(catalogue.satellites, "nosuch").empty());
  EXPECT_TRUE(CloseNames(catalogue.satellites, "nosuch").empty());
  EXPECT_TRUE(FindSatellites(catalogue.satellites, " - ").empty());
}

TEST(Catalogue, MissingFolderIsSaid) {
  const Catalogue c = LoadCatalogue("/nonexistent/dishaim/catalogue");
  EXPECT_FALSE(c.found());
  EXPECT_EQ(c.status, CatalogueStatus::kMissing);
  EXPECT_TRUE(c.satellites.empty());
}

TEST(Catalogue, LongitudesAsNamed) {
  EXPECT_EQ(FormatLongitude(Fixed4{1055000}), "105.5E");
  EXPECT_EQ(FormatLongitude(Fixed4{-40000}), "4W");
  EXPECT_EQ(FormatLongitude(Fixed4{0}), "0");
  EXPECT_EQ(FormatLongitude(Fixed4{1}), "0.0001E");
  EXPECT_EQ(FormatLongitude(Fixed4{-1800000}), "180W");
}

// --- Names -------------------------------------------------------------------

// Satellites whose names begin alike, one name at three places, an accented
// name, and one satellite with tables at 180E and 180W.
const Catalogue& NamesFolder() {
  static const Catalogue names = LoadCatalogue(DISHAIM_NAMES_FIXTURE);
  return names;
}

const NameCase kNames[] = {
    // The start of another satellite's name is not its name.
    {"PrefixOfExpressAM33", "Express AM3", ""},
    {"PrefixOfAMC21", "AMC 2", ""},
    {"PrefixOfNSS806", "NSS 8", ""},
    {"PrefixOfOptus10", "Optus 1", ""},
    {"PrefixOfEutelsat21B", "Eutelsat 2", ""},
    {"WholeName", "express am33", "Express AM33 96.5E"},
    // One name at three places: all three, until a longitude picks one.
    {"NameAtThreePlaces", "Astra", "Astra 19.2E, Astra 23.5E, Astra 28.2E"},
    {"NameAndLongitude", "Astra 19.2E", "Astra 19.2E"},
    {"NoBlankLowerCase", "astra23.5e", "Astra 23.5E"},
    {"AsTheFileIsNamed", "Astra-28.2E", "Astra 28.2E"},
    {"LongitudeWithZeroes", "Astra 28.20E ", "Astra 28.2E"},
    {"NoSuchPlace", "Astra 19.3E", ""},
    {"WrongSide", "Astra 19.2W", ""},
    {"WestLongitude", "AMC 21 125W", "AMC 21 125W"},
    // A name that itself ends like a longitude is that satellite.
    {"WholeNameBeforeLongitude", "Astra 2E", "Astra 2E 28.5E"},
    // Accents, and the blanks of other scripts and of pasted text.
    {"WithoutAccent", "Turksat", "Türksat 42E"},
    {"CapitalAccent", "T\xC3\x9CRK-SAT", "Türksat 42E"},
    {"IdeographicSpace", "Express\xE3\x80\x80" "AM33", "Express AM33 96.5E"},
    {"NoBreakSpace", "Express\xC2\xA0" "AM33", "Express AM33 96.5E"},
    {"TabCrLf", "Express\tAM33\r\n", "Express AM33 96.5E"},
    // Tables at 180E and 180W are one satellite, found either way.
    {"Antimeridian", "Intelsat 18", "Intelsat 18 180E"},
    {"AntimeridianWest", "Intelsat 18 180W", "Intelsat 18 180E"},
    {"OnlyBlanks", " - ", ""},
};

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, PickExactly) {
  ASSERT_EQ(NamesFolder().status, CatalogueStatus::kRead);
  EXPECT_EQ(Picked(FindSatellites(NamesFolder().satellites, GetParam().typed)), GetParam().picked);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Names, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Names, CloseNamesAreOfferedNeverPicked) {
  const auto& all = NamesFolder().satellites;
  // The typed name is the start of a longer one.
  auto close = CloseNames(all, "Express AM3");
  ASSERT_FALSE(close.empty());
  EXPECT_EQ(close.front()->name, "Express AM33");
  close = CloseNames(all, "Optus 1");
  ASSERT_FALSE(close.empty());
  EXPECT_EQ(close.front()->name, "Optus 10");
  // One letter wrong.
  close = CloseNames(all, "Asrta 2E");
  ASSERT_FALSE(close.empty());
  EXPECT_EQ(Picked({close.front()}), "Astra 2E 28.5E");
  // A name at a longitude it is not at: its places come first.
  close = CloseNames(all, "Astra 19.3E");
  ASSERT_GE(close.size(), 3u);
  EXPECT_EQ(Picked({close.begin(), close.begin() + 3}), "Astra 19.2E, Astra 23.5E, Astra 28.2E");
  EXPECT_TRUE(CloseNames(all, "Hotbird").empty());
  EXPECT_TRUE(CloseNames(all, "").empty());
}

TEST(Names, KeysFoldAccentedLatinLetters) {
  // Letters from both ends and the middle of each block, so a shifted table
  // shows.
  EXPECT_EQ(MatchKey("\xC3\x80\xC3\x85\xC3\x87\xC3\x90\xC3\x91\xC3\x98\xC3\x9D"), "aacdnoy");  // ÀÅÇÐÑØÝ
  EXPECT_EQ(MatchKey("\xC3\xA0\xC3\xA9\xC3\xB0\xC3\xB8\xC3\xBF"), "aedoy");                      // àéðøÿ
  EXPECT_EQ(MatchKey("\xC3\x86\xC3\x9E\xC3\x9F\xC5\x92\xC4\xB3"), "aethssoeij");              // ÆÞßŒĳ
  EXPECT_EQ(MatchKey("\xC4\x80\xC4\x8D\xC4\x91\xC4\x9F\xC4\xB1\xC5\x81\xC5\x8B\xC5\x91"), "acdgilno");  // ĀčđğıŁŋő
  EXPECT_EQ(MatchKey("\xC5\x99\xC5\x9F\xC5\xA7\xC5\xB1\xC5\xB5\xC5\xB8\xC5\xBD\xC5\xBF"), "rstuwyzs");  // řşŧűŵŸŽſ
  // Signs and other scripts stay as they are; so does a broken sequence.
  EXPECT_EQ(MatchKey("\xC3\x97\xC3\xB7"), "\xC3\x97\xC3\xB7");  // ×÷
  EXPECT_EQ(MatchKey("\xE4\xBA\x9E\xE6\xB4\xB2"), "\xE4\xBA\x9E\xE6\xB4\xB2");  // 亞洲
  EXPECT_EQ(MatchKey("A\xC3"), "a\xC3");
  EXPECT_EQ(MatchKey("\xC3 B"), "\xC3" "b");
}

// --- Merging -------------------------------------------------------------------

Satellite Table(const std::string& file_name) {
  ChannelTable t = ParseChannelTable(file_name, file_name.find("_C") != std::string::npos ? kC : kKu);
  EXPECT_TRUE(t.satellite) << file_name << ": " << t.problem;
  return t.satellite ? *t.satellite : Satellite{};
}

struct MergeCase {
  const char* label;
  std::vector<std::string> files;
  const char* merged;  // "name longitude" of each satellite, West to East
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.label; }

const MergeCase kMerges[] = {
    {"AntimeridianOnePlace", {"Far-180.0W", "Far-180.0E"}, "Far 180E"},
    {"AcrossTheAntimeridian", {"Far-179.95W", "Far-179.95E"}, "Far 179.95E"},
    {"OneSlotAcross", {"Far-179.9W", "Far-179.85E"}, "Far 179.85E"},
    {"TooFarAcross", {"Far-179.85W", "Far-179.85E"}, "Far 179.85W, Far 179.85E"},
    // A slot starts at its westmost table and reaches 0.25 degree east,
    // no further, however close the next table is.
    {"SlotFromTheWest", {"Sat-10.3E", "Sat-10.0E", "Sat-10.1E", "Sat-10.2E"}, "Sat 10E, Sat 10.3E"},
    {"SlotEdge", {"Sat-10.0E", "Sat-10.25E", "Sat-10.2501E"}, "Sat 10E, Sat 10.2501E"},
    {"SlotEdgeWest", {"Sat-10.0W", "Sat-10.25W", "Sat-10.2501W"}, "Sat 10.2501W, Sat 10W"},
    {"SameRuleAcross", {"Far-179.9W", "Far-179.95E", "Far-179.7W"}, "Far 179.7W, Far 179.95E"},
    {"CBandTableJoins", {"Apstar6_C-134.0E", "Apstar-6C-134.0E"}, "Apstar 6C 134E"},
    {"OtherNamesApart", {"Sat-1-10.0E", "Sat-10.0E", "Sat1-10.0E"}, "Sat 1 10E, Sat 10E"},
};

class Merges : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Merges, InEveryInputOrder) {
  std::vector<std::string> files = GetParam().files;
  std::sort(files.begin(), files.end());
  do {
    std::vector<Satellite> tables;
    for (const std::string& f : files) tables.push_back(Table(f));
    const std::vector<Satellite> merged = MergeSatellites(tables);
    std::vector<const Satellite*> all;
    for (const Satellite& s : merged) all.push_back(&s);
    EXPECT_EQ(Picked(all), GetParam().merged);
  } while (std::next_permutation(files.begin(), files.end()));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Merges, ::testing::ValuesIn(kMerges),
                         [](const auto& info) { return std::string(info.param.label); });

// Anik F3's tables are 0.2 degree apart: one slot, one satellite, at the
// longitude of the newer table; in one slot InOneSlot agrees.
TEST(Merges, NewerTableGivesTheLongitude) {
  std::vector<Satellite> tables;
  for (const auto& [file, header] : {std::pair{"Anik-F3-119.0W", "#Dish Network USA works with PSK/8turbo\n"},
                                     std::pair{"Anik-F3-118.8W", "# Channel table for Anik F3 at 118.8°W\n"}}) {
    ChannelTable t = ParseChannelTable(file, header + kKu);
    ASSERT_TRUE(t.satellite) << t.problem;
    tables.push_back(*t.satellite);
  }
  EXPECT_TRUE(InOneSlot(tables[0].lon, tables[1].lon));
  for (int order = 0; order < 2; ++order) {
    std::swap(tables[0], tables[1]);
    const std::vector<Satellite> merged = MergeSatellites(tables);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].lon, Fixed4{-1188000});
    EXPECT_EQ(merged[0].files.size(), 2u);
  }
}

TEST(Merges, InOneSlotRoundTheCircle) {
  EXPECT_TRUE(InOneSlot(Fixed4{1800000}, Fixed4{-1800000}));
  EXPECT_TRUE(InOneSlot(Fixed4{1799000}, Fixed4{-1798500}));
  EXPECT_FALSE(InOneSlot(Fixed4{1799000}, Fixed4{-1798499}));
  EXPECT_TRUE(InOneSlot(Fixed4{100000}, Fixed4{102500}));
  EXPECT_FALSE(InOneSlot(Fixed4{100000}, Fixed4{102501}));
  EXPECT_FALSE(InOneSlot(Fixed4{0}, Fixed4{1800000}));
}

TEST(Names, AntimeridianTablesMergeInTheFolder) {
  const auto found = FindSatellites(NamesFolder().satellites, "Intelsat 18");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(Sorted(found.front()->files), FilesIn(DISHAIM_NAMES_FIXTURE, "Intelsat-18-"));
  EXPECT_EQ(DescribeBands(*found.front()), "C(R) Ku(V)");
}

// --- Reading a folder -------------------------------------------------------------

// A fresh folder under the system's temporary one, removed afterwards.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          (std::string("dishaim-catalogue-") + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir, ignored);
  }
  void Write(const std::string& name, const std::string& contents) {
    std::ofstream(dir / name, std::ios::binary) << contents;
  }
  std::string Warning(const Catalogue& c, const std::string& file) {
    for (const std::string& w : c.warnings) {
      if (w.rfind(file + ":", 0) == 0) return w;
    }
    return "";
  }
  std::filesystem::path dir;
};

TEST_F(TempFolder, EmptyFolderHasNoUsableTable) {
  const Catalogue c = LoadCatalogue(dir.string());
  EXPECT_EQ(c.status, CatalogueStatus::kNoUsableTable);
  EXPECT_TRUE(c.found());
  EXPECT_TRUE(c.warnings.empty());
}

TEST_F(TempFolder, OnlyBrokenTablesHaveNoUsableTable) {
  const std::pair<const char*, const char*> broken[] = {{"Empty-10.0W", "# Empty @ 10.0W\n"},
                                                        {"README", "not a table\n"}};
  for (const auto& [name, contents] : broken) Write(name, contents);
  const Catalogue c = LoadCatalogue(dir.string());
  EXPECT_EQ(c.status, CatalogueStatus::kNoUsableTable);
  EXPECT_EQ(c.warnings.size(), std::size(broken));
  for (const auto& [name, contents] : broken) EXPECT_FALSE(Warning(c, name).empty()) << name;
}

// A file named for the folder is read as the user's own list: a tuning
// table is no list, so nothing in it can be used, and each line says why.
TEST_F(TempFolder, FileForFolderIsReadAsAList) {
  Write("Good-1.0E", kKu);
  const Catalogue c = LoadCatalogue((dir / "Good-1.0E").string());
  EXPECT_EQ(c.status, CatalogueStatus::kNoUsableTable);
  EXPECT_FALSE(c.folder);
  EXPECT_EQ(c.warnings.size(), 3u);
  EXPECT_EQ(LoadCatalogue((dir / "NoSuchFile").string()).status, CatalogueStatus::kMissing);
}

#if defined(__unix__) || defined(__APPLE__)
// A FIFO is skipped, not waited on (this test would hang); links to nothing
// and links in a loop are skipped with a warning; a folder is passed over.
TEST_F(TempFolder, EntriesThatAreNoFilesAreSkippedWithAWarning) {
  Write("Good-1.0E", kKu);
  ASSERT_EQ(::mkfifo((dir / "Fifo-2.0E").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "nowhere", dir / "Gone-3.0E");
  std::filesystem::create_symlink(dir / "Loop-4.0E", dir / "Loop-4.0E");
  std::filesystem::create_directory(dir / "Folder-5.0E");
  std::filesystem::create_symlink(dir / "Good-1.0E", dir / "Linked-6.0E");
  const Catalogue c = LoadCatalogue(dir.string());
  EXPECT_EQ(c.status, CatalogueStatus::kRead);
  std::vector<std::string> names;
  for (const Satellite& s : c.satellites) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Good", "Linked"}));
  const std::pair<const char*, const char*> skipped[] = {
      {"Fifo-2.0E", "FIFO"}, {"Gone-3.0E", "link to nothing"}, {"Loop-4.0E", "loop"}};
  EXPECT_EQ(c.warnings.size(), std::size(skipped));
  for (const auto& [entry, words] : skipped) {
    EXPECT_NE(Warning(c, entry).find(words), std::string::npos) << Warning(c, entry);
  }
}

TEST_F(TempFolder, PermissionDeniedIsSaid) {
  Write("Good-1.0E", kKu);
  Write("Locked-2.0E", kKu);
  std::filesystem::permissions(dir / "Locked-2.0E", std::filesystem::perms::none);
  if (::access((dir / "Locked-2.0E").c_str(), R_OK) == 0) {
    GTEST_SKIP() << "this user reads files without permission (root); tests/cli checks it as nobody";
  }
  const Catalogue c = LoadCatalogue(dir.string());
  EXPECT_EQ(c.status, CatalogueStatus::kRead);
  EXPECT_EQ(Warning(c, "Locked-2.0E"), "Locked-2.0E: skipped: permission denied");
}
#endif

}  // namespace
}  // namespace dishaim

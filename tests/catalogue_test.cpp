// Satellites by name from DVB-S tuning tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "dishaim/catalogue.h"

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
    {"CBandTable", "Apstar6_C-134.0E", "# Apstar 6 @ 134.0E C-BAND\n" + kC, "Apstar6", 1340000, "C(H,L)"},
    {"HeaderNameLooksLikeALongitude", "Astra-2E-28.5E", "# Channel table for Astra 2E at 28.5°E\n" + kKu,
     "Astra 2E", 285000, "Ku(V)"},
    {"WholeDegreeInHeader", "ABS2-75.0E", "# ABS-1 @ 75E\n" + kKu, "ABS2", 750000, "Ku(V)"},
    {"CrLfLines", "Ku-1.0E", "[x]\r\nFREQUENCY = 12000000\r\nPOLARIZATION = RIGHT\r\n", "Ku", 10000, "Ku(R)"},
    {"UnknownBandIgnored", "Mixed-1.0E", "[a]\nFREQUENCY = 1500000\n[b]\nFREQUENCY = 20000000\n", "Mixed", 10000, "Ka"},
    {"AtTheAntimeridian", "Far-180.0W", kKu, "Far", -1800000, "Ku(V)"},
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
  EXPECT_EQ(t.satellite->lon_count, c.lon_count);
  EXPECT_DOUBLE_EQ(t.satellite->lon_east, c.lon_count / 10000.0);
  EXPECT_EQ(DescribeBands(*t.satellite), c.bands);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Tables, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder with duplicates, a C-band table, and six tables that must be
// skipped.
class Folder : public ::testing::Test {
 protected:
  Catalogue catalogue = LoadCatalogue(DISHAIM_CATALOGUE_FIXTURE);

  const Satellite* Named(const char* typed) {
    const auto found = FindSatellites(catalogue.satellites, typed);
    return found.size() == 1 ? found.front() : nullptr;
  }
};

TEST_F(Folder, MergesDuplicatesAndSkipsBrokenTables) {
  ASSERT_TRUE(catalogue.found);
  EXPECT_EQ(catalogue.status, CatalogueStatus::kRead);
  EXPECT_EQ(catalogue.warnings.size(), 6u);
  std::vector<std::string> names;
  for (const Satellite& s : catalogue.satellites) names.push_back(s.name);
  // West to East; Apstar-6C and Apstar6_C are one, ABS-2 and ABS2 are one.
  EXPECT_EQ(names, (std::vector<std::string>{"Intelsat 901", "ABS 2", "AsiaSat 7", "AsiaSat3S",
                                             "Apstar 6C"}));
  const Satellite* apstar = Named("apstar 6c");
  ASSERT_TRUE(apstar);
  EXPECT_EQ(DescribeBands(*apstar), "C(V) Ku(H)");
  EXPECT_EQ(apstar->files.size(), 2u);
}

TEST_F(Folder, NamesMatchIgnoringCaseBlanksAndDashes) {
  for (const char* typed : {"asiasat7", "AsiaSat 7", "AsiaSat-7", "ASIASAT_7", " asia sat 7 "}) {
    const Satellite* s = Named(typed);
    ASSERT_TRUE(s) << typed;
    EXPECT_EQ(s->name, "AsiaSat 7");
  }
  // Either table's name finds the merged satellite.
  EXPECT_EQ(Named("Apstar6"), Named("Apstar-6C"));
  EXPECT_EQ(Named("ABS2"), Named("abs 2"));
}

// The start of a name names nothing; it is only offered as a close name.
TEST_F(Folder, PrefixesAndUnknownNames) {
  EXPECT_TRUE(FindSatellites(catalogue.satellites, "asia").empty());
  const auto close = CloseNames(catalogue.satellites, "asia");
  ASSERT_EQ(close.size(), 2u);
  EXPECT_EQ(close[0]->name, "AsiaSat 7");
  EXPECT_EQ(close[1]->name, "AsiaSat3S");
  EXPECT_TRUE(FindSatellites(catalogue.satellites, "nosuch").empty());
  EXPECT_TRUE(CloseNames(catalogue.satellites, "nosuch").empty());
  EXPECT_TRUE(FindSatellites(catalogue.satellites, " - ").empty());
}

TEST(Catalogue, MissingFolderIsSaid) {
  const Catalogue c = LoadCatalogue("/nonexistent/dishaim/catalogue");
  EXPECT_FALSE(c.found);
  EXPECT_EQ(c.status, CatalogueStatus::kMissing);
  EXPECT_TRUE(c.satellites.empty());
}

TEST(Catalogue, LongitudesAsNamed) {
  EXPECT_EQ(FormatLongitude(1055000), "105.5E");
  EXPECT_EQ(FormatLongitude(-40000), "4W");
  EXPECT_EQ(FormatLongitude(0), "0");
  EXPECT_EQ(FormatLongitude(1), "0.0001E");
  EXPECT_EQ(FormatLongitude(-1800000), "180W");
}

}  // namespace
}  // namespace dishaim

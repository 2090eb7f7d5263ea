// Places by name: the shipped districts, the world list's readers (a small
// Locations.xml and .mo in libgweather's formats), and the search.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dishaim/geometry.h"
#include "dishaim/places.h"

namespace dishaim {
namespace {

Vector3 Less(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

const std::string kFixtures = DISHAIM_PLACES_FIXTURE;

std::vector<Place> FixtureCities() {
  const PlaceList cities = LoadWorldCities(kFixtures + "/Locations.xml",
                                           kFixtures + "/libgweather-4.0-locations.mo");
  EXPECT_EQ(cities.status, PlaceListStatus::kRead);
  EXPECT_TRUE(cities.warnings.empty()) << cities.warnings.front();
  return cities.places;
}

// The districts and the fixture's cities, as the programs join them.
const PlaceIndex& Index() {
  static const PlaceIndex index = [] {
    std::vector<Place> all = TaiwanDistricts().places;
    for (Place& p : FixtureCities()) all.push_back(std::move(p));
    return PlaceIndex(std::move(all));
  }();
  return index;
}

std::vector<std::string> Labels(const std::vector<const Place*>& places) {
  std::vector<std::string> labels;
  for (const Place* p : places) labels.push_back(PlaceLabel(*p));
  return labels;
}

// The shipped table's rows, split here without the program's reader.
struct Row {
  std::string zip, county, district, lat, lon;
};

std::vector<Row> ShippedRows() {
  std::ifstream in(DISHAIM_DISTRICTS_TSV);
  std::vector<Row> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Row r;
    std::getline(fields, r.zip, '\t');
    std::getline(fields, r.county, '\t');
    std::getline(fields, r.district, '\t');
    std::getline(fields, r.lat, '\t');
    std::getline(fields, r.lon, '\t');
    rows.push_back(r);
  }
  return rows;
}

std::string WithoutSuffix(const std::string& name, std::initializer_list<std::string_view> suffixes) {
  for (const std::string_view s : suffixes) {
    if (name.size() > s.size() && std::string_view(name).ends_with(s)) return name.substr(0, name.size() - s.size());
  }
  return name;
}

std::string TaiFor(std::string text) {
  for (std::size_t at; (at = text.find("臺")) != std::string::npos;) text.replace(at, 3, "台");
  return text;
}

TEST(Districts, EveryRowOfTheShippedTableIsReadWithoutAWarning) {
  const PlaceList& districts = TaiwanDistricts();
  const std::vector<Row> rows = ShippedRows();
  ASSERT_EQ(rows.size(), 371u);
  EXPECT_TRUE(districts.warnings.empty());
  ASSERT_EQ(districts.places.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Place& p = districts.places[i];
    EXPECT_EQ(p.postal_code, rows[i].zip);
    EXPECT_EQ(p.region + p.name, rows[i].county + rows[i].district);
    // The coordinates typed back give the very same doubles.
    EXPECT_EQ(p.lat, std::stod(rows[i].lat));
    EXPECT_EQ(p.lon, std::stod(rows[i].lon));
    EXPECT_EQ(p.lat_text, rows[i].lat);
  }
}

// Each district by its own name, without 市/縣/區/鄉/鎮, with 台 for 臺,
// by its name alone where no other district has it, and by a postal code
// no other district shares; with the world list's cities in the index too.
void ExpectEveryDistrictFound(const PlaceIndex& index) {
  const std::vector<Row> rows = ShippedRows();
  std::multiset<std::string> names, stems, zips;
  for (const Row& r : rows) {
    names.insert(r.district);
    stems.insert(WithoutSuffix(r.district, {"市", "區", "鄉", "鎮"}));
    zips.insert(r.zip);
  }
  for (const Row& r : rows) {
    const std::string county_stem = WithoutSuffix(r.county, {"市", "縣"});
    const std::string district_stem = WithoutSuffix(r.district, {"市", "區", "鄉", "鎮"});
    std::vector<std::string> typings = {r.county + r.district, county_stem + district_stem,
                                        r.county + " " + district_stem, TaiFor(r.county + r.district),
                                        TaiFor(county_stem + district_stem)};
    if (zips.count(r.zip) == 1) typings.push_back(r.zip);
    for (const std::string& typed : typings) {
      const std::vector<const Place*> found = index.Resolve(typed);
      ASSERT_EQ(found.size(), 1u) << typed << " for " << r.county << r.district;
      EXPECT_EQ(found[0]->region + found[0]->name, r.county + r.district) << typed;
      EXPECT_EQ(found[0]->lon_text, r.lon) << typed;
    }
    // A name no other district has: this district, first, and no other;
    // a city abroad of that name (松山, Matsuyama) may be listed after it.
    std::vector<std::string> alone;
    if (names.count(r.district) == 1) alone.push_back(r.district);
    if (stems.count(district_stem) == 1) alone.push_back(TaiFor(district_stem));
    for (const std::string& typed : alone) {
      const std::vector<const Place*> found = index.Resolve(typed);
      ASSERT_FALSE(found.empty()) << typed;
      EXPECT_EQ(found[0]->region + found[0]->name, r.county + r.district) << typed;
      for (std::size_t i = 1; i < found.size(); ++i) {
        EXPECT_EQ(found[i]->source, PlaceSource::kWorldCity) << typed;
      }
    }
  }
}

TEST(Districts, EachIsFoundByEveryWayItIsTyped) { ExpectEveryDistrictFound(Index()); }

TEST(Districts, EachIsFoundWithTheInstalledWorldList) {
  const std::string xml(kDefaultLocationsXml);
  if (!std::filesystem::exists(xml)) GTEST_SKIP() << xml << " is not installed";
  PlaceList cities = LoadWorldCities(xml, std::string(kDefaultLocationsMo));
  ASSERT_EQ(cities.status, PlaceListStatus::kRead);
  EXPECT_GT(cities.places.size(), 4000u);
  std::vector<Place> all = TaiwanDistricts().places;
  for (Place& p : cities.places) all.push_back(std::move(p));
  ExpectEveryDistrictFound(PlaceIndex(std::move(all)));
}

struct Ambiguous {
  std::string typed;
  std::vector<std::string> places;  // labels, in order; one is an answer
};

void PrintTo(const Ambiguous& c, std::ostream* os) { *os << c.typed; }

class Names : public testing::TestWithParam<Ambiguous> {};

TEST_P(Names, ResolveToThesePlacesAndNoOthers) {
  EXPECT_EQ(Labels(Index().Resolve(GetParam().typed)), GetParam().places);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Names,
    testing::Values(
        // Repeated names are told apart by their county, never guessed.
        Ambiguous{"中正區", {"臺北市中正區", "基隆市中正區"}},
        Ambiguous{"東區", {"新竹市東區", "臺中市東區", "嘉義市東區", "臺南市東區"}},
        Ambiguous{"信義", {"臺北市信義區", "基隆市信義區", "南投縣信義鄉"}},
        Ambiguous{"300", {"新竹市北區", "新竹市東區", "新竹市香山區"}},
        Ambiguous{"600", {"嘉義市東區", "嘉義市西區"}},
        Ambiguous{"基隆中正", {"基隆市中正區"}},
        Ambiguous{"新竹東區", {"新竹市東區"}},
        Ambiguous{"嘉義東", {"嘉義市東區"}},
        // A district and a city abroad of one name: both, for the user.
        Ambiguous{"大同", {"臺北市大同區", "宜蘭縣大同鄉", "大同 (中國 山西)"}},
        // The world list's 桃園 (its airport) gives way to the district.
        Ambiguous{"桃園", {"桃園市桃園區"}},
        Ambiguous{"台北", {"臺北 (臺灣)"}},
        Ambiguous{"Sydney", {"雪梨 (加拿大 新斯科細亞)", "雪梨 (澳大利亞 新南威爾士)"}},
        Ambiguous{"ｓｙｄｎｅｙ，　ａｕｓｔｒａｌｉａ", {"雪梨 (澳大利亞 新南威爾士)"}},
        Ambiguous{"澳大利亞雪梨", {"雪梨 (澳大利亞 新南威爾士)"}},
        Ambiguous{"sydney new south wales", {"雪梨 (澳大利亞 新南威爾士)"}},
        Ambiguous{"TAIPEI", {"臺北 (臺灣)"}},
        Ambiguous{"Kigali", {"Kigali (Rwanda)"}},
        // A county alone, the start of a name, or nothing: no answer.
        Ambiguous{"新竹市", {}},
        Ambiguous{"竹", {}},
        Ambiguous{"Taoyuan International Airport", {}},
        Ambiguous{"  ", {}}));

TEST(Search, ListsBestFirst) {
  // 花蓮: the district 花蓮市 by name, then the county's other districts.
  const std::vector<PlaceMatch> found = Index().Search("花蓮");
  ASSERT_EQ(found.size(), 13u);
  EXPECT_EQ(PlaceLabel(*found[0].place), "花蓮縣花蓮市");
  EXPECT_EQ(found[0].fit, PlaceFit::kName);
  EXPECT_EQ(found[1].fit, PlaceFit::kCounty);
  // 桃園: the district first, the city too, then the county's districts.
  const std::vector<PlaceMatch> taoyuan = Index().Search("桃園");
  ASSERT_GE(taoyuan.size(), 2u);
  EXPECT_EQ(PlaceLabel(*taoyuan[0].place), "桃園市桃園區");
  EXPECT_EQ(PlaceLabel(*taoyuan[1].place), "桃園 (臺灣)");
  // The start of a name, for completion, and a limit.
  const std::vector<PlaceMatch> sy = Index().Search("sy", 1);
  ASSERT_EQ(sy.size(), 1u);
  EXPECT_EQ(sy[0].fit, PlaceFit::kPrefix);
  EXPECT_EQ(sy[0].place->english, "Sydney");
}

TEST(PlaceKey, FoldsWhatPeopleTypeDifferently) {
  EXPECT_EQ(PlaceKey("台北"), PlaceKey("臺北"));
  EXPECT_EQ(PlaceKey("ＳＹＤＮＥＹ"), "sydney");
  EXPECT_EQ(PlaceKey("São Paulo"), "saopaulo");
  EXPECT_EQ(PlaceKey("Sydney, N.S.W. (AU)"), "sydneynswau");
  EXPECT_EQ(PlaceKey("新竹市　東區"), "新竹市東區");
  // Bytes that are not UTF-8 pass unchanged, never read past the end.
  EXPECT_EQ(PlaceKey("a\xE5\x8F"), "a\xE5\x8F");
}

// --- The readers ------------------------------------------------------------

struct BadTable {
  std::string name, tsv;
};

class DistrictRows : public testing::TestWithParam<BadTable> {};

TEST_P(DistrictRows, AreSkippedWithAWarningNamingTheLine) {
  const std::string tsv = "zip\tcounty\tdistrict\tlatitude\tlongitude\n" + GetParam().tsv +
                          "100\t臺北市\t中正區\t25.03240487\t121.5198839\n";
  const PlaceList list = ParseDistrictTable(tsv);
  EXPECT_EQ(list.status, PlaceListStatus::kRead);
  ASSERT_EQ(list.places.size(), 1u);
  EXPECT_EQ(list.places[0].name, "中正區");
  ASSERT_EQ(list.warnings.size(), 1u);
  EXPECT_NE(list.warnings[0].find("line 2"), std::string::npos) << list.warnings[0];
}

INSTANTIATE_TEST_SUITE_P(
    Table, DistrictRows,
    testing::Values(BadTable{"four_fields", "103\t臺北市\t大同區\t25.06\n"},
                    BadTable{"six_fields", "103\t臺北市\t大同區\t25.06\t121.51\t1\n"},
                    BadTable{"short_code", "10\t臺北市\t大同區\t25.06\t121.51\n"},
                    BadTable{"letters_in_code", "1O3\t臺北市\t大同區\t25.06\t121.51\n"},
                    BadTable{"empty_name", "103\t臺北市\t\t25.06\t121.51\n"},
                    BadTable{"marks_only", "103\t臺北市\t、 ．\t25.06\t121.51\n"},
                    BadTable{"not_utf8", "103\t\xFF\xFE\t大同區\t25.06\t121.51\n"},
                    BadTable{"latitude_past_pole", "103\t臺北市\t大同區\t90.5\t121.51\n"},
                    BadTable{"longitude_past_180", "103\t臺北市\t大同區\t25.06\t180.01\n"},
                    BadTable{"exponent", "103\t臺北市\t大同區\t2.5e1\t121.51\n"},
                    BadTable{"nan", "103\t臺北市\t大同區\tnan\t121.51\n"},
                    BadTable{"blank_in_number", "103\t臺北市\t大同區\t 25.06\t121.51\n"},
                    BadTable{"comma_decimal", "103\t臺北市\t大同區\t25,06\t121.51\n"}),
    [](const testing::TestParamInfo<BadTable>& info) { return info.param.name; });

TEST(DistrictTable, TakesAByteOrderMarkAndCrLf) {
  const PlaceList list = ParseDistrictTable(
      "\xEF\xBB\xBFzip\tcounty\tdistrict\tlatitude\tlongitude\r\n100\t臺北市\t中正區\t25.03\t121.52\r\n");
  ASSERT_EQ(list.places.size(), 1u);
  EXPECT_EQ(list.places[0].lon_text, "121.52");
  EXPECT_TRUE(list.warnings.empty());
}

TEST(DistrictTable, RefusesAnotherTable) {
  const PlaceList list = ParseDistrictTable("name\tlat\tlon\nx\t1\t2\n");
  EXPECT_EQ(list.status, PlaceListStatus::kUnreadable);
  EXPECT_TRUE(list.places.empty());
}

// A .mo file of these messages, in either byte order, as msgfmt lays it out.
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& messages, bool big_endian,
                   std::uint32_t revision = 0) {
  std::string out;
  const auto word = [&](std::uint32_t w) {
    for (int k = 0; k < 4; ++k) {
      const int shift = big_endian ? 24 - 8 * k : 8 * k;
      out += static_cast<char>((w >> shift) & 0xFF);
    }
  };
  const auto n = static_cast<std::uint32_t>(messages.size());
  const std::uint32_t originals = 28, translations = originals + 8 * n;
  std::uint32_t at = translations + 8 * n;
  word(0x950412DE);
  word(revision);
  word(n);
  word(originals);
  word(translations);
  word(0);
  word(0);
  std::string strings;
  std::vector<std::uint32_t> table;
  for (int side = 0; side < 2; ++side) {
    for (const auto& m : messages) {
      const std::string& s = side == 0 ? m.first : m.second;
      table.push_back(static_cast<std::uint32_t>(s.size()));
      table.push_back(at);
      strings += s + '\0';
      at += static_cast<std::uint32_t>(s.size() + 1);
    }
  }
  for (const std::uint32_t w : table) word(w);
  return out + strings;
}

TEST(MessageCatalogue, ReadsBothByteOrdersContextsAndPlurals) {
  for (const bool big : {false, true}) {
    std::string problem;
    const std::optional<MessageCatalogue> mo = ParseMessageCatalogue(
        MoFile({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                {"Taipei", "臺北"},
                {std::string("City in Kiribati\x04London"), "倫敦"},
                {std::string("1 city\0%d cities", 16), std::string("%d 城市\0x", 10)},
                {"Untranslated", ""}},
               big),
        problem);
    ASSERT_TRUE(mo) << problem;
    EXPECT_EQ(*mo->Find("", "Taipei"), "臺北");
    EXPECT_EQ(*mo->Find("City in Kiribati", "London"), "倫敦");
    EXPECT_EQ(mo->Find("", "London"), nullptr);
    EXPECT_EQ(*mo->Find("", "1 city"), "%d 城市");
    EXPECT_EQ(mo->Find("", "Untranslated"), nullptr);
    EXPECT_EQ(mo->messages.size(), 3u);
  }
}

TEST(MessageCatalogue, RefusesWhatItCannotTrust) {
  const std::string good = MoFile({{"Taipei", "臺北"}}, false);
  std::string wrong_magic = good;
  wrong_magic[0] = 'x';
  std::string string_past_end = good;
  string_past_end[28 + 8 + 4] = '\x7F';  // the translation table's first offset
  std::string huge_count = good;
  huge_count.replace(8, 4, "\xFF\xFF\xFF\x0F");
  for (const std::string& bad : {std::string("\xDE\x12\x04\x95", 4), wrong_magic,
                                 MoFile({{"a", "b"}}, false, 2u << 16), string_past_end, huge_count,
                                 good.substr(0, good.size() - 3)}) {
    std::string problem;
    EXPECT_FALSE(ParseMessageCatalogue(bad, problem));
    EXPECT_FALSE(problem.empty());
  }
}

TEST(WorldCities, ReadsTheCitiesOnlyWithTheirChineseNames) {
  const std::vector<Place> cities = FixtureCities();
  ASSERT_EQ(cities.size(), 6u);  // not the airport's weather station
  const Place& sydney = cities[5];
  EXPECT_EQ(sydney.name, "雪梨");
  EXPECT_EQ(sydney.english, "Sydney");
  EXPECT_EQ(sydney.region, "澳大利亞 新南威爾士");
  EXPECT_EQ(sydney.lat_text, "-33.883333");
  EXPECT_EQ(sydney.lon, 151.216667);
  EXPECT_FALSE(sydney.in_taiwan);
  EXPECT_TRUE(cities[1].in_taiwan);  // Taoyuan
  EXPECT_EQ(cities[3].name, "Kigali");  // a <name> is not translated
}

TEST(WorldCities, WithoutTheCatalogueKeepEnglishNamesAndSaySo) {
  const PlaceList cities = LoadWorldCities(kFixtures + "/Locations.xml", kFixtures + "/none.mo");
  ASSERT_EQ(cities.places.size(), 6u);
  EXPECT_EQ(cities.places[0].name, "Datong");
  ASSERT_EQ(cities.warnings.size(), 1u);
  EXPECT_NE(cities.warnings[0].find("none.mo not found"), std::string::npos);
}

TEST(WorldCities, AMissingListIsMissingAndAFolderIsUnreadable) {
  EXPECT_EQ(LoadWorldCities(kFixtures + "/none.xml", "").status, PlaceListStatus::kMissing);
  const PlaceList folder = LoadWorldCities(kFixtures, "");
  EXPECT_EQ(folder.status, PlaceListStatus::kUnreadable);
  ASSERT_FALSE(folder.warnings.empty());
}

std::string OneCity(const std::string& city) {
  return "<gweather><region><_name>R</_name><country><_name>C</_name><iso-code>CC</iso-code>" + city +
         "<city><_name>Good</_name><coordinates>1.5 -2.5</coordinates></city></country></region></gweather>";
}

class BadCities : public testing::TestWithParam<std::string> {};

TEST_P(BadCities, AreSkippedWithAWarning) {
  const PlaceList list = ParseWorldCities(OneCity(GetParam()), nullptr);
  EXPECT_EQ(list.status, PlaceListStatus::kRead);
  ASSERT_EQ(list.places.size(), 1u);
  EXPECT_EQ(list.places[0].name, "Good");
  EXPECT_EQ(list.warnings.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadCities,
    testing::Values("<city><_name>X</_name></city>",
                    "<city><_name>X</_name><coordinates>91 0</coordinates></city>",
                    "<city><_name>X</_name><coordinates>0 -180.5</coordinates></city>",
                    "<city><_name>X</_name><coordinates>25.0</coordinates></city>",
                    "<city><_name>X</_name><coordinates>1 2 3</coordinates></city>",
                    "<city><_name>X</_name><coordinates>nan inf</coordinates></city>",
                    "<city><_name>X</_name><coordinates>1e1 2</coordinates></city>",
                    "<city><_name></_name><coordinates>1 2</coordinates></city>",
                    "<city><_name> - , </_name><coordinates>1 2</coordinates></city>",
                    "<city><_name>&#xFF;&#xD800;</_name><coordinates>1 2</coordinates></city>"));

TEST(WorldCities, NeitherBrokenXmlNorEntitiesAreTakenForCities) {
  EXPECT_EQ(ParseWorldCities("<gweather><region>", nullptr).status, PlaceListStatus::kUnreadable);
  EXPECT_EQ(ParseWorldCities("<other/>", nullptr).status, PlaceListStatus::kUnreadable);
  // An entity the document declares is not expanded, however it nests.
  const PlaceList list = ParseWorldCities(
      "<!DOCTYPE gweather [<!ENTITY a \"AAAAAAAAAA\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>" +
          OneCity("<city><_name>&b;</_name><coordinates>1 2</coordinates></city>"),
      nullptr);
  for (const Place& p : list.places) EXPECT_EQ(p.name.find("AAAA"), std::string::npos) << p.name;
}

// --- How far off a place may be -----------------------------------------------

// What the programs tell users: each km from a place's point turns the
// direction to a satellite, as the dish's own sky has it, by at most
// PointingShiftPerKmDeg. Checked from every district and from far north and
// south, 1 km each way, for satellites across the visible arc.
TEST(Accuracy, AKilometreTurnsTheDirectionByAtMostTheStatedAngle) {
  constexpr double kKmPerDegLat = 110.574;  // the shortest, at the equator
  constexpr double kRad = 3.14159265358979323846 / 180;
  double worst_share = 0;
  std::vector<Place> sites = TaiwanDistricts().places;
  for (const double lat : {-60.0, 0.0, 55.0, 70.0}) {
    sites.emplace_back();
    sites.back().lat = lat;
    sites.back().lon = 121.0;
  }
  for (const Place& p : sites) {
    double worst = 0;
    for (const double sat : {60.0, 100.5, 121.0, 160.0, 180.0}) {
      if (ArcElevation(p.lon, p.lat, sat) < 5) continue;
      const Vector3 here = Less(ArcPointEcef(sat), SiteEcef(p.lon, p.lat));
      const SkyDirection seen = ToSky(here, p.lon, p.lat);
      const double km_per_deg_lon = 111.321 * std::cos(p.lat * kRad);
      for (const auto& [north_km, east_km] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-0.7071, 0.7071}}) {
        const double lat = p.lat + north_km / kKmPerDegLat;
        const double lon = p.lon + east_km / km_per_deg_lon;
        const SkyDirection moved = ToSky(Less(ArcPointEcef(sat), SiteEcef(lon, lat)), lon, lat);
        // The angle between the two directions, each in its own sky.
        const auto unit = [](const SkyDirection& d) {
          const double az = d.azimuth * kRad, el = d.elevation * kRad;
          return Vector3{std::cos(el) * std::sin(az), std::cos(el) * std::cos(az), std::sin(el)};
        };
        worst = std::max(worst, AngleBetweenDeg(unit(seen), unit(moved)));
      }
    }
    EXPECT_LE(worst, PointingShiftPerKmDeg(p.lat)) << p.name << " " << p.lat;
    worst_share = std::max(worst_share, worst / PointingShiftPerKmDeg(p.lat));
  }
  EXPECT_GT(worst_share, 0.9);  // the figure is not a loose bound
}

}  // namespace
}  // namespace dishaim

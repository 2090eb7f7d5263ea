// dishaim: geostationary satellites by name, from LinuxTV's DVB-S tuning
// tables (Debian's dtv-scan-tables, /usr/share/dvb/dvb-s): one file per
// satellite, named like "AsiaSat-7-105.5E", holding its transponders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dishaim {

inline constexpr std::string_view kDefaultCatalogueDir = "/usr/share/dvb/dvb-s";
// A tuning table is a few kilobytes; anything far larger is not one.
inline constexpr std::uintmax_t kMaxChannelTableBytes = 1 << 20;

// Frequency bands and polarisations, as bit sets.
enum Band : unsigned { kBandC = 1, kBandKu = 2, kBandKa = 4 };
enum Polarisation : unsigned {
  kHorizontal = 1,
  kVertical = 2,
  kLeftCircular = 4,
  kRightCircular = 8
};

struct Satellite {
  std::string name;           // for people: "AsiaSat 7"
  double lon_east = 0;        // signed degrees, East positive, in [-180, 180]
  std::int64_t lon_count = 0; // the same in ten-thousandths, as named
  unsigned bands = 0;  // Band bits
  // The polarisations seen in each band: C, Ku, Ka.
  unsigned polarisations[3] = {0, 0, 0};
  std::vector<std::string> files;    // the tables merged into this satellite
  std::vector<std::string> aliases;  // every name those tables give it
};

// One table file: its satellite, or why it was skipped.
struct ChannelTable {
  std::optional<Satellite> satellite;
  std::string problem;  // set when skipped
};

// Reads one table. The name and longitude come from the file name (the one
// form every table shares): the text before the final "-" or "_" is the
// name, the rest a longitude like 105.5E or 4.0W (0 to 180). A "_C" before
// it marks a C-band table of the same satellite. The contents give the
// bands (by FREQUENCY, kHz) and polarisations (POLARIZATION). Skipped, with
// the reason: a name that does not end in a longitude, a longitude out of
// range, a first line that names another longitude, a table with no
// transponders, or bytes that are not text.
ChannelTable ParseChannelTable(std::string_view file_name, std::string_view contents);

// Merges tables of one satellite: at the same longitude, names equal once
// case, blanks, "-" and "_" are ignored, or equal but for a final "C" (a
// C-band table: Apstar6_C and Apstar-6C). The result is in sky order for
// no site: by longitude, West to East.
std::vector<Satellite> MergeSatellites(std::vector<Satellite> satellites);

struct Catalogue {
  std::vector<Satellite> satellites;
  std::vector<std::string> warnings;  // one line per skipped file
  bool found = false;                 // the folder could be read
};

// Reads every table in a folder. Never throws.
Catalogue LoadCatalogue(const std::string& folder);

// A name as typed, for matching: lower case, without blanks, "-" and "_".
std::string MatchKey(std::string_view name);

// The satellites a typed name picks: an exact match of keys if there is
// one, else every satellite whose key begins with it.
std::vector<const Satellite*> FindSatellites(const std::vector<Satellite>& satellites,
                                             std::string_view typed);

// "C(H,V) Ku(L,R)": the bands and polarisations known, or "" when none.
std::string DescribeBands(const Satellite& satellite);

// "105.5E", "4W", "0": a longitude as the catalogue names it.
std::string FormatLongitude(std::int64_t lon_count);

}  // namespace dishaim

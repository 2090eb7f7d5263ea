// dishaim: geostationary satellites by name, from LinuxTV's DVB-S tuning
// tables (Debian's dtv-scan-tables, /usr/share/dvb/dvb-s): one file per
// satellite, named like "AsiaSat-7-105.5E", holding its transponders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dishaim/fixed4.h"

namespace dishaim {

inline constexpr std::string_view kDefaultCatalogueDir = "/usr/share/dvb/dvb-s";
// A tuning table is a few kilobytes; anything far larger is not one.
inline constexpr std::uintmax_t kMaxChannelTableBytes = 1 << 20;
// A satellites.xml of every satellite in the sky with every transponder is
// a few megabytes; a list far larger is not one.
inline constexpr std::uintmax_t kMaxListBytes = 64 << 20;

// The frequency bands a tuning table can name, by FREQUENCY in kHz.
enum class Band : unsigned { kC, kKu, kKa };
inline constexpr unsigned kBandCount = 3;
// The band of a frequency in kHz (C 2.5 to 4.9 GHz, Ku 10.7 to 12.75 GHz,
// Ka 17.3 to 21.2 GHz), or nullopt outside them.
std::optional<Band> BandOf(std::int64_t khz);

// Polarisations, as bits of a set.
enum Polarisation : unsigned {
  kHorizontal = 1,
  kVertical = 2,
  kLeftCircular = 4,
  kRightCircular = 8
};

// The bands a satellite is heard in and the polarisations seen in each, as
// one set: a band may be heard with no polarisation known. Adding is a
// union, so merging tables in any order gives the same set.
class Bands {
 public:
  // `polarisations`: Polarisation bits, 0 when none is known; others are
  // ignored.
  void Add(Band band, unsigned polarisations);
  void Add(const Bands& other) { bits_ |= other.bits_; }
  bool Has(Band band) const;
  // The Polarisation bits seen in `band`; 0 when none or not heard.
  unsigned PolarisationsIn(Band band) const;
  bool Empty() const { return bits_ == 0; }
  friend bool operator==(const Bands&, const Bands&) = default;

 private:
  // Five bits a band from bit 5 * band: heard, then the Polarisation bits.
  static constexpr unsigned kBitsPerBand = 5;
  std::uint16_t bits_ = 0;
};

struct Satellite {
  std::string name;  // for people: "AsiaSat 7"
  Fixed4 lon;        // signed, East positive, in [-180, 180], as named
  Bands bands;
  std::vector<std::string> files;    // the tables merged into this satellite
  std::vector<std::string> aliases;  // every name those tables give it
  // How new the naming source is, when tables of one slot disagree: an
  // older-style table, a newer-style one (see ParseChannelTable), a list.
  unsigned newness = 0;
  // Names of satellites that held this slot before it, from older tables:
  // found by FindSatellites only when no current name is.
  std::vector<std::string> former_names;

  // The longitude in signed degrees: exactly the double typing it gives.
  double LonEast() const { return static_cast<double>(lon.count) / Fixed4::kScale; }
};

// One table file: its satellite, or why it was skipped.
struct ChannelTable {
  std::optional<Satellite> satellite;
  std::string problem;  // set when skipped
};

// Satellite::newness of a table whose first line is in the older style
// ("# NAME @ 105.5E", or no name at all), of one in the newer style ("#
// Channel table for NAME at 105.5°E", made from 2017 on), and of a list.
inline constexpr unsigned kOlderTable = 0;
inline constexpr unsigned kNewerTable = 1;
inline constexpr unsigned kListNewness = 2;

// Reads one table. The longitude comes from the file name (the one form
// every table shares): the text before the final "-" or "_" is a name, the
// rest a longitude like 105.5E or 4.0W (0 to 180). A "_C" before it marks a
// C-band table of the same satellite. The satellite's name is the one the
// first line gives ("# Channel table for Türksat 3A at 42.0°E", "# ABS-1 @
// 75E"), as written, else the file name's with "-" and "_" as blanks; both
// are aliases, and so is each side of a "/" in a newer-style name
// ("AsiaSat 6/Thaicom 7"). The contents give the
// bands (by FREQUENCY, kHz) and polarisations (POLARIZATION). Skipped, with
// the reason: a name that does not end in a longitude, a longitude out of
// range, a first line that names another longitude, a table with no
// transponders, or bytes that are not text.
ChannelTable ParseChannelTable(std::string_view file_name, std::string_view contents);

// One orbital slot: longitudes no more than 0.25 degree apart, measured
// round the circle (so 180E and 180W are one place). Operators keep a
// satellite within 0.05 degree of its slot and slots are 2 degrees or more
// apart; tables name one slot up to 0.2 degree apart (Anik F3 at 118.8W
// and 119.0W). In ten-thousandths of a degree.
inline constexpr std::int64_t kSameSlot = Fixed4::kScale / 4;
// Whether two longitudes are no more than kSameSlot apart round the circle.
bool InOneSlot(Fixed4 a, Fixed4 b);

// Merges tables of one satellite. Slots are found by one sweep eastward
// round the circle, begun after the widest gap between neighbouring
// tables: a slot begins at the first table not yet in one and holds every
// table up to kSameSlot east of it. In a slot, tables whose names are equal
// once MatchKey has folded them, or equal but for a final "C" (a C-band
// table: Apstar6_C and Apstar-6C), are one satellite; it takes the name and
// longitude of its first table in the order (the newer, one that is not a
// C-band extra, the westmost, the longer name, the name), its bands, files
// and aliases from all. A satellite whose tables are all older than the
// slot's newest (Satellite::newness) is a former occupant: its names become
// former_names of the slot's first current satellite in that order, its
// files are added to that satellite's, and its bands are dropped, being
// another satellite's. The result is in sky order for no site: by
// longitude, West to East. Sorts and sweeps, n log n in the number of
// tables.
std::vector<Satellite> MergeSatellites(std::vector<Satellite> satellites);

// What reading a catalogue folder came to.
enum class CatalogueStatus {
  kRead,           // at least one table was read
  kMissing,        // no such folder (or not a folder)
  kNoUsableTable,  // the folder is there, but no table in it could be used
};

struct Catalogue {
  std::vector<Satellite> satellites;
  std::vector<std::string> warnings;  // one line per skipped file
  CatalogueStatus status = CatalogueStatus::kMissing;
  bool folder = true;  // read from a folder of tables, not from one list file
  // The folder was there, whether or not a table in it could be used.
  bool found() const { return status != CatalogueStatus::kMissing; }
};

// Reads every table in a folder, or, given a regular file, a list of
// satellites: satellites.xml when its name ends in ".xml" (any case), the
// user's own list otherwise (see satellite_list.h), up to kMaxListBytes.
// Tables' names are set right by ApplyKnownNames; a list's are taken as
// written. Never throws, never waits on a FIFO.
// Entries that are not regular files (FIFOs, devices, symbolic links to
// nothing or in a loop) are skipped with a warning, as are files that
// cannot be opened (saying why: "permission denied"), files larger than
// kMaxChannelTableBytes and tables ParseChannelTable skips. Folders inside
// it are passed over in silence.
Catalogue LoadCatalogue(const std::string& folder);

// Several catalogues as one, read in order: their satellites merged
// (MergeSatellites), each part's counted newer than every earlier part's,
// so a later part wins for the slots it names: a satellite in two parts is
// one, named and placed by the later; an earlier part's other satellites in
// that slot become former names. Their warnings in order. kRead when any
// part was read, else kNoUsableTable when any part was found.
Catalogue CombineCatalogues(std::vector<Catalogue> parts);

// A name as typed, for matching: lower case; without blanks (space, tab,
// CR, LF, U+00A0 no-break space, U+3000 ideographic space), "-" and "_";
// accented Latin letters (U+00C0 to U+017F, in UTF-8) as their base
// letters ("Türksat" is "turksat", "ß" is "ss", "Æ" is "ae"). Other bytes,
// invalid UTF-8 included, pass unchanged.
std::string MatchKey(std::string_view name);

// The satellites a typed name names, exactly: those whose name's MatchKey
// equals the typed one, else those with such an alias, else those with
// such a former name (the slot's current satellite). When none does, the typed text is
// read as NAME LONGITUDE, the longitude as FormatLongitude writes it
// ("Astra 19.2E", "Astra19.2e", "Astra-19.2E", "Foo 0"; case and the blank
// before it do not matter), and picks the satellites of that name at that
// place. Several satellites share a name at different longitudes ("Astra":
// 19.2E, 23.5E, 28.2E), so the answer may hold more than one, in catalogue
// order; it is empty for a name that names none, never a guess.
std::vector<const Satellite*> FindSatellites(const std::vector<Satellite>& satellites,
                                             std::string_view typed);

// At most kMaxCloseNames satellites whose names are close to a typed name
// that FindSatellites found nothing for, best first: the name typed at
// another longitude than the one typed, a key that begins with the typed
// one, or a key a few edits away (insertions, deletions, changes: at most
// 1 for keys up to 4 bytes, 2 beyond); ties in catalogue order. Empty for
// a typed name with an empty key. For suggestions only; never an answer.
inline constexpr std::size_t kMaxCloseNames = 8;
std::vector<const Satellite*> CloseNames(const std::vector<Satellite>& satellites,
                                         std::string_view typed);

// The former occupant's name a typed name found `satellite` by (typed
// "AsiaSat 3S" finds AsiaSat 7 at 105.5E), as the catalogue writes it; ""
// when the typed name is, or begins with, one of the satellite's own.
std::string FormerNameTyped(const Satellite& satellite, std::string_view typed);

// "AsiaSat3S、AsiaSat 3S": a slot's former names as one text, "" when none.
std::string FormerNamesText(const Satellite& satellite);

// "C(H,V) Ku(L,R)": the bands and polarisations known, or "" when none.
std::string DescribeBands(const Satellite& satellite);

// "105.5E", "4W", "0": a longitude as the catalogue names it.
std::string FormatLongitude(Fixed4 lon);

// Reads a longitude as FormatLongitude writes it ("105.5E", "4.0w", "0"),
// or signed ("-4", "+105.5"): at most four whole digits and four decimals,
// no more than 180; nullopt for anything else.
std::optional<Fixed4> ReadLongitude(std::string_view text);

}  // namespace dishaim

// dishaim: satellites' names as they are today. Debian's tuning tables are
// named by their file names, which lose letters ("Trksat" for Türksat), run
// two names of one satellite together ("AsiaSat-6Thaicom-7"), or keep the
// name of a satellite that has since left its slot to a successor.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dishaim/catalogue.h"
#include "dishaim/fixed4.h"

namespace dishaim {

// One satellite of the tables named anew.
struct KnownName {
  std::string_view table;  // the name a table gives, compared by MatchKey
  Fixed4 table_lon;        // where that table puts it (in one slot: InOneSlot)
  std::string_view name;   // the satellite there today, as its operator writes it
  Fixed4 lon;              // where that satellite is
  // Its other names, separated by "|": a former occupant's, a second name.
  std::string_view other_names;
  // When the table is a former occupant's: its names, separated by "|"
  // (the table's own are added); its bands are then dropped.
  std::string_view former = {};
};

// The names this program knows better than the tables, each with its source
// beside it in satellite_names.cpp.
std::span<const KnownName> KnownNames();

// Gives each satellite read from tuning tables its name and place of today
// when KnownNames has it, keeping every old name among its aliases so that
// it is still found by them; others are left as they are. Before
// MergeSatellites, so that a slot's old and new tables become one satellite.
void ApplyKnownNames(std::vector<Satellite>& tables);

// The Latin key of a name typed by its operator's Chinese name: a key
// (already folded by MatchKey) that begins with a Chinese operator name
// below, followed by the satellite's number in figures or Chinese numerals
// (一 to 九, 十, 〇, 零) and any letters, and ending, optionally, in 號 or
// 号: "亞洲衛星7號" is "asiasat7", "中新二號" is "st2", "中星6B" is
// "chinasat6b". Any other key is returned unchanged.
std::string LatinKeyOfChineseName(std::string key);

}  // namespace dishaim

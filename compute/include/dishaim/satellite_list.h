// dishaim: satellites from lists the user keeps: a list of their own, and
// the satellites.xml that receivers and their editors exchange.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dishaim/catalogue.h"

namespace dishaim {

// The user's own list: one satellite a line, fields separated by commas or
// TABs, "NAME,LONGITUDE[,OTHER NAME...]"; the longitude as ReadLongitude
// reads it ("105.5E", "-4"). A field may be quoted with '"' ("" for a quote
// inside). Blank lines and lines beginning with '#' are passed over, and so
// is a first line "name,longitude..." (any case). A UTF-8 byte-order mark
// is dropped; lines may end in LF or CR LF. A line without a name, with a
// longitude that cannot be read, or with an open quote is skipped with a
// warning "FILE: line N: skipped: why" in `warnings`. Satellites of the
// list have no bands; their files name the list and its line.
std::vector<Satellite> ParseSatelliteList(std::string_view file_name, std::string_view contents,
                                          std::vector<std::string>& warnings);

// satellites.xml: <satellites> holding <sat name=".." position=".."> with
// <transponder frequency=".." polarization=".."/> inside. The position is
// in tenths of a degree, East positive (-1800 to 1800); a name beginning
// with that longitude ("105.5E AsiaSat 7") is named without it. Frequencies
// are in kHz; polarization 0 to 3 is H, V, L, R. A <sat> without a name or
// with a position that cannot be read is skipped with a warning naming it;
// a file that is not XML gives one warning with where it went wrong.
std::vector<Satellite> ParseSatellitesXml(std::string_view file_name, std::string_view contents,
                                          std::vector<std::string>& warnings);

}  // namespace dishaim

// dishaim-cli: places by name, for --find-site and --at.
#pragma once

#include <optional>

#include "request.h"

namespace dishaim::cli {

// Every place --find-site's text names, as TSV.
int RunFindSite(const Request& request);

// Puts the place --at names into the request's SITE_LON and SITE_LAT, as if
// its coordinates had been typed, and says on standard error where it is and
// how far off it may be. The exit status when it names none or several.
std::optional<int> ResolveAt(Request& request);

}  // namespace dishaim::cli

// dishaim-cli: one runner per mode, each from a parsed request to an exit
// status, its answers on standard output and its complaints on standard error.
#pragma once

#include <chrono>

#include "request.h"

namespace dishaim::cli {

// The day the declination is for: the request's, or today's.
std::chrono::year_month_day DayOf(const Request& request);

int RunSingle(const Request& request);
int RunSat(const Request& request);
int RunList(const Request& request);
int RunArc(const Request& request);
int RunChart(const Request& request);
int RunBatch();

}  // namespace dishaim::cli

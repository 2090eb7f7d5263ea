// Costs of the core and of one --batch line, beside what a plain C loop
// doing the same parsing, arithmetic and formatting costs.
//
//   build/bench/compute_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "batch.h"
#include "dishaim/aiming.h"
#include "dishaim/calculation.h"
#include "dishaim/catalogue.h"
#include "dishaim/compute.h"
#include "dishaim/sun.h"

namespace {

using dishaim::LookAngleInput;

const LookAngleInput kTaipei{100.5, false, 121.5, false, 25, true};

void BM_ComputeLookAngles(benchmark::State& state) {
  LookAngleInput in = kTaipei;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    benchmark::DoNotOptimize(dishaim::ComputeLookAngles(in));
  }
}
BENCHMARK(BM_ComputeLookAngles);

// The aiming figures beside it: the goal is a declination costing no more
// than 20 ComputeLookAngles.
void BM_LnbSkew(benchmark::State& state) {
  double site = 121.5, lat = 25.05, sat = 88;
  for (auto _ : state) {
    benchmark::DoNotOptimize(site);
    benchmark::DoNotOptimize(dishaim::LnbSkewDeg(site, lat, sat));
  }
}
BENCHMARK(BM_LnbSkew);

void BM_MagneticDeclination(benchmark::State& state) {
  double lat = 25.05, lon = 121.5, year = 2026.95;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lat);
    benchmark::DoNotOptimize(dishaim::MagneticDeclination(lat, lon, 0, year));
  }
}
BENCHMARK(BM_MagneticDeclination);

// The seven libm calls ComputeLookAngles makes, alone, on the arguments
// they get for a site at 121.5E 25N and a satellite at 100.5E: the floor of
// its cost.
void BM_SevenLibmCalls(benchmark::State& state) {
  double lat = 25 / 180.0 * dishaim::kPi;
  double d = -21 / 180.0 * dishaim::kPi;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lat);
    benchmark::DoNotOptimize(d);
    const double cos_lat = std::cos(lat);
    const double cos_d = std::cos(d);
    const double s = std::sqrt(1 - cos_lat * cos_lat * cos_d * cos_d);
    const double elevation = std::atan((cos_lat * cos_d - 0.151) / s);
    const double q = std::tan(d) / std::sin(lat);
    const double a0 = std::atan(q);
    benchmark::DoNotOptimize(elevation);
    benchmark::DoNotOptimize(a0);
  }
}
BENCHMARK(BM_SevenLibmCalls);

void BM_ParseLeadingNumber(benchmark::State& state) {
  const std::string text = state.range(0) == 0 ? "121.5" : "１２１．５ 度";
  for (auto _ : state) {
    benchmark::DoNotOptimize(dishaim::ParseLeadingNumber(text));
  }
}
BENCHMARK(BM_ParseLeadingNumber)->Arg(0)->Arg(1);

void BM_FormatFixed4(benchmark::State& state) {
  float azimuth = 222.24888610839844f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(azimuth);
    benchmark::DoNotOptimize(dishaim::FormatFixed4(azimuth));
  }
}
BENCHMARK(BM_FormatFixed4);

// Lines like a script would send: a sweep of satellites and sites.
std::string BatchInput(int lines) {
  std::string input;
  char line[96];
  for (int i = 0; i < lines; ++i) {
    const int n = std::snprintf(line, sizeof line, "%.1f\t%c\t%.2f\tE\t%.1f\t%c\n",
                                (i % 1800) / 10.0, i % 2 ? 'W' : 'E',
                                (i % 3600) / 20.0, (i % 700) / 10.0, i % 3 ? 'N' : 'S');
    input.append(line, static_cast<std::size_t>(n));
  }
  return input;
}

void BM_BatchPerLine(benchmark::State& state) {
  const std::string input = BatchInput(4096);
  std::string out;
  out.reserve(input.size() * 2);
  for (auto _ : state) {
    out.clear();
    dishaim::cli::BatchProcessor batch(out);
    batch.Feed(input);
    batch.Finish();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_BatchPerLine);

// The baseline: the same lines through strtod, the same arithmetic and
// snprintf, as a plain C program would do it (without the care for
// full-width digits, blanks, UTF-8 checks or exact rounding).
void BM_PlainCLoopPerLine(benchmark::State& state) {
  const std::string input = BatchInput(4096);
  std::string out;
  out.reserve(input.size() * 2);
  for (auto _ : state) {
    out.clear();
    const char* p = input.c_str();
    while (*p) {
      char* end = nullptr;
      const double sat = std::strtod(p, &end);
      const bool sat_west = end[1] == 'W';
      const double lon = std::strtod(end + 3, &end);
      const bool site_west = end[1] == 'W';
      const double lat = std::strtod(end + 3, &end);
      const bool north = end[1] == 'N';
      p = end + 3;
      const dishaim::LookAngleResult r =
          dishaim::ComputeLookAngles({sat, sat_west, lon, site_west, lat, north});
      char line[96];
      const int n = r.in_coverage
                        ? std::snprintf(line, sizeof line, "%.4f\t%.4f\tok\n",
                                        static_cast<double>(r.azimuth), r.elevation)
                        : std::snprintf(line, sizeof line, "\t\tbeyond\n");
      out.append(line, static_cast<std::size_t>(n));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_PlainCLoopPerLine);

// Merging N tables of different names at one longitude, the case that grew
// with the square of N while each table was compared with every satellite
// so far (20,000 took 17.7 s). Each round copies the tables first.
void BM_MergeSatellites(benchmark::State& state) {
  const std::string table = "[TP]\nFREQUENCY = 11720000\nPOLARIZATION = VERTICAL\n";
  std::vector<dishaim::Satellite> tables;
  for (int i = 0; i < state.range(0); ++i) {
    tables.push_back(*dishaim::ParseChannelTable("Sat-" + std::to_string(i) + "-10.0E", table).satellite);
  }
  for (auto _ : state) {
    std::vector<dishaim::Satellite> copy = tables;
    benchmark::DoNotOptimize(dishaim::MergeSatellites(std::move(copy)));
  }
}
BENCHMARK(BM_MergeSatellites)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The sun: one position, and a whole year's outage search for one
// satellite (the goal: under 50 ms of CPU).
void BM_SunPosition(benchmark::State& state) {
  double t = 1804377600;  // 2027-03-07T00:00:00Z
  for (auto _ : state) {
    benchmark::DoNotOptimize(t);
    benchmark::DoNotOptimize(dishaim::SunEcef(t));
  }
}
BENCHMARK(BM_SunPosition);

void BM_SunOutageYear(benchmark::State& state) {
  const double from = 1798761600, to = 1830297600;  // 2027 in UTC
  const double threshold = dishaim::OutageThresholdDeg(0.6, 12.5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(dishaim::SunOutages(121.5654, 25.0330, 122, from, to, threshold));
  }
}
BENCHMARK(BM_SunOutageYear)->Unit(benchmark::kMillisecond);

}  // namespace

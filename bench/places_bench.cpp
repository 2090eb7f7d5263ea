// Searching places by name: Taiwan's districts and libgweather's cities
// (the installed list; skipped where libgweather-4-common is missing). The
// goal is under 5 ms a search, so that completion keeps up with typing.
//
//   build/bench/places_bench
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "dishaim/places.h"

namespace {

using dishaim::PlaceIndex;

// Both lists, read once; null without the world list.
const PlaceIndex* BothLists() {
  static const PlaceIndex* index = [] () -> const PlaceIndex* {
    dishaim::PlaceList cities = dishaim::LoadWorldCities(std::string(dishaim::kDefaultLocationsXml),
                                                         std::string(dishaim::kDefaultLocationsMo));
    if (cities.status != dishaim::PlaceListStatus::kRead) return nullptr;
    std::vector<dishaim::Place> all = dishaim::TaiwanDistricts().places;
    all.insert(all.end(), cities.places.begin(), cities.places.end());
    return new PlaceIndex(std::move(all));
  }();
  return index;
}

// Typed texts: a district, a postal code, a city by each name, a first
// letter (the longest answer while typing), and one that fits nothing.
const std::vector<std::string> kTyped = {"新竹東區", "300", "Sydney", "雪梨", "s", "台", "zzzz"};

void BM_Search(benchmark::State& state) {
  const PlaceIndex* index = BothLists();
  if (!index) {
    state.SkipWithError("libgweather-4-common is not installed");
    return;
  }
  const std::string& typed = kTyped[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(typed);
  for (auto _ : state) benchmark::DoNotOptimize(index->Search(typed));
}
BENCHMARK(BM_Search)->DenseRange(0, static_cast<int>(kTyped.size()) - 1)->Unit(benchmark::kMicrosecond);

// What the sky window's completer asks for: the first 12.
void BM_SearchForCompletion(benchmark::State& state) {
  const PlaceIndex* index = BothLists();
  if (!index) {
    state.SkipWithError("libgweather-4-common is not installed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(index->Search("s", 12));
}
BENCHMARK(BM_SearchForCompletion)->Unit(benchmark::kMicrosecond);

void BM_Resolve(benchmark::State& state) {
  const PlaceIndex* index = BothLists();
  if (!index) {
    state.SkipWithError("libgweather-4-common is not installed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(index->Resolve("新竹東區"));
}
BENCHMARK(BM_Resolve)->Unit(benchmark::kMicrosecond);

// Reading the lists and indexing them, once a run of dishaim-cli --at.
void BM_LoadBothLists(benchmark::State& state) {
  for (auto _ : state) {
    dishaim::PlaceList cities = dishaim::LoadWorldCities(std::string(dishaim::kDefaultLocationsXml),
                                                         std::string(dishaim::kDefaultLocationsMo));
    if (cities.status != dishaim::PlaceListStatus::kRead) {
      state.SkipWithError("libgweather-4-common is not installed");
      return;
    }
    std::vector<dishaim::Place> all = dishaim::TaiwanDistricts().places;
    all.insert(all.end(), cities.places.begin(), cities.places.end());
    benchmark::DoNotOptimize(PlaceIndex(std::move(all)));
  }
}
BENCHMARK(BM_LoadBothLists)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

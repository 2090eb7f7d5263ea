// One full repaint of the sky chart with the whole catalogue (Debian's, or
// where it is missing a crowded stand-in), as a new site, size or view
// causes: the goal is under 8 ms by the clock; a repaint as a drag on the
// horizon causes; the placing of the names, done once per site, size and
// view; and the chart and a selection worked out anew.
//
//   build/bench/chart_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "chartpainter.h"
#include "dishaim/catalogue.h"

namespace {

std::vector<dishaim::Satellite> Catalogue() {
  dishaim::Catalogue debian = dishaim::LoadCatalogue(std::string(dishaim::kDefaultCatalogueDir));
  if (!debian.satellites.empty()) return debian.satellites;
  std::vector<dishaim::Satellite> crowded;
  for (std::int64_t count = -1795000; count <= 1800000; count += 10000) {
    dishaim::Satellite s;
    s.name = "Sat " + std::to_string(count / 10000);
    s.lon = dishaim::Fixed4{count};
    crowded.push_back(s);
  }
  return crowded;
}

// A dish in Taipei on one day.
dishaim::Site Taipei() {
  return dishaim::Site{{{false, 121.5}, false}, {{false, 25.05}, false}};
}
constexpr std::chrono::year_month_day kDay{std::chrono::year{2026}, std::chrono::December,
                                           std::chrono::day{13}};

// Taipei's chart with a roof drawn, at the window's first size, its names
// placed: once per site, size and view, not per repaint.
struct RoofedTaipei {
  RoofedTaipei() {
    mask.BeginStroke();
    mask.DrawSegment(200, 30, 250, 40);
    chart = dishaim::sky::BuildChart(Taipei(), kDay, Catalogue(), mask);
    layout = dishaim::sky::LayOutChart(chart, QRectF(image.rect()));
  }
  dishaim::sky::HorizonMask mask;
  dishaim::sky::SkyChart chart;
  QImage image{879, 563, QImage::Format_ARGB32_Premultiplied};
  dishaim::sky::ChartLayout layout;
};

// As the window repaints after a new site, size or view: both pictures
// painted anew, and laid down with the horizon and the marks.
void BM_ChartRepaint(benchmark::State& state) {
  RoofedTaipei taipei;
  auto& [mask, chart, image, layout] = taipei;
  for (auto _ : state) {
    dishaim::sky::ChartPainter pictures;
    QPainter painter(&image);
    pictures.Paint(painter, layout, chart, mask, 3, 5);
  }
  state.counters["satellites"] = static_cast<double>(chart.satellites.size());
  state.counters["names"] = static_cast<double>(layout.labels.size());
}
BENCHMARK(BM_ChartRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same, painted on the GUI thread in one go, where Qt hands its larger
// fills to its pool and waits for them.
void BM_ChartRepaintInPlace(benchmark::State& state) {
  RoofedTaipei taipei;
  auto& [mask, chart, image, layout] = taipei;
  for (auto _ : state) {
    QPainter painter(&image);
    dishaim::sky::PaintChart(painter, layout, chart, mask, 3, 5);
  }
}
BENCHMARK(BM_ChartRepaintInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's repaint: the layers under and over the drawn horizon kept
// as pictures, made on the first paint only; each repaint draws the
// horizon as a drag has just changed it, and the marks.
void BM_ChartWindowRepaint(benchmark::State& state) {
  RoofedTaipei taipei;
  auto& [mask, chart, image, layout] = taipei;
  dishaim::sky::ChartPainter pictures;
  double height = 40;
  for (auto _ : state) {
    mask.DrawSegment(250, height, 260, height + 1);
    height = height > 60 ? 40 : height + 1;
    QPainter painter(&image);
    pictures.Paint(painter, layout, chart, mask, 3, 5);
  }
}
BENCHMARK(BM_ChartWindowRepaint)->Unit(benchmark::kMillisecond);

// Placing every place's name, as a new site, size or zoom causes.
void BM_ChartLayout(benchmark::State& state) {
  const std::vector<dishaim::Satellite> catalogue = Catalogue();
  const dishaim::sky::SkyChart chart = dishaim::sky::BuildChart(Taipei(), kDay, catalogue, {});
  for (auto _ : state) {
    benchmark::DoNotOptimize(dishaim::sky::LayOutChart(chart, QRectF(0, 0, 879, 563)));
  }
  state.counters["places"] = static_cast<double>(chart.places.size());
}
BENCHMARK(BM_ChartLayout)->Unit(benchmark::kMillisecond);

// The window works out a chart, or a selected satellite's sun outages, on
// its GUI thread just after painting, and Qt's fills leave the upper halves
// of the AVX registers in use there: each round fills first, as a paint does.
// Without ClearWideVectors a rebuild then takes 13 ms in place of 2.
void FillAsAPaintDoes(QImage& image) { image.fill(Qt::white); }

// Rebuilding the chart for a new site: every satellite through Calculate.
void BM_ChartRebuild(benchmark::State& state) {
  const std::vector<dishaim::Satellite> catalogue = Catalogue();
  const dishaim::sky::HorizonMask mask;
  QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    FillAsAPaintDoes(image);
    benchmark::DoNotOptimize(dishaim::sky::BuildChart(Taipei(), kDay, catalogue, mask));
  }
}
BENCHMARK(BM_ChartRebuild)->Unit(benchmark::kMillisecond);

// A satellite selected: its sun outages over the year and the day's shadow.
void BM_ChartSelect(benchmark::State& state) {
  const dishaim::sky::SkyChart chart = dishaim::sky::BuildChart(Taipei(), kDay, Catalogue(), {});
  const dishaim::sky::SkySatellite& middle = chart.satellites[chart.satellites.size() / 2];
  QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    FillAsAPaintDoes(image);
    benchmark::DoNotOptimize(dishaim::sky::SunFor(chart, middle, 0.5));
  }
}
BENCHMARK(BM_ChartSelect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

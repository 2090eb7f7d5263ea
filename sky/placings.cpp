#include "placings.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "dishaim/version.h"

namespace dishaim::sky {

namespace {

// The file's first word, and its layout's number: a placing of another
// layout, or any other file, is never taken for one.
constexpr quint32 kMagic = 0x44534b4e;  // "DSKN"
constexpr quint32 kFormat = 1;
constexpr qsizetype kHeaderBytes = 4 + 4 + 8 + 4;
constexpr qsizetype kLabelBytes = 4 + 7 * 8;

// FNV-1a, 64 bits: enough to tell placings apart, quick over a few
// kilobytes.
class Hash {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t k = 0; k < size; ++k) {
      value_ ^= p[k];
      value_ *= 0x100000001b3ULL;
    }
  }
  void Number(double v) { Bytes(&v, sizeof v); }
  void Count(std::size_t n) {
    const std::uint64_t v = n;
    Bytes(&v, sizeof v);
  }
  void Text(const QString& s) {
    Count(static_cast<std::size_t>(s.size()));
    Bytes(s.utf16(), static_cast<std::size_t>(s.size()) * sizeof(char16_t));
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

bool Finite(std::initializer_list<double> values) {
  for (const double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

std::uint64_t PlacingKey(const SkyChart& chart, const PlaceNames& names, const QRectF& area,
                         const SkyRect& view) {
  Hash h;
  h.Bytes(kVersionText, std::strlen(kVersionText));
  h.Count(kFormat);
  h.Count(kPlacingRules);
  for (const double v : {area.x(), area.y(), area.width(), area.height(), view.left, view.right, view.bottom,
                         view.top, chart.centre_azimuth}) {
    h.Number(v);
  }
  h.Count(chart.places.size());
  for (const SkyPlace& place : chart.places) {
    const SkySatellite& s = chart.satellites[static_cast<std::size_t>(place.first)];
    h.Number(s.azimuth);
    h.Number(s.elevation);
  }
  h.Count(chart.arc.size());
  for (const QPointF& p : chart.arc) {
    h.Number(p.x());
    h.Number(p.y());
  }
  h.Number(names.breadth);
  h.Count(names.texts.size());
  for (std::size_t i = 0; i < names.texts.size(); ++i) {
    h.Text(names.texts[i]);
    h.Number(i < names.lengths.size() ? names.lengths[i] : 0);
  }
  return h.value();
}

QByteArray WritePlacing(std::uint64_t key, const std::vector<PlaceLabel>& labels) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << kMagic << kFormat << quint64{key} << static_cast<quint32>(labels.size());
  for (const PlaceLabel& label : labels) {
    out << static_cast<quint32>(label.place) << label.centre.x() << label.centre.y() << label.angle
        << label.leader.x1() << label.leader.y1() << label.leader.x2() << label.leader.y2();
  }
  return bytes;
}

std::optional<std::vector<PlaceLabel>> ReadPlacing(const QByteArray& bytes, std::uint64_t key,
                                                   const PlaceNames& names, const QRectF& area,
                                                   QString* problem) {
  const auto refuse = [&](const char* why) -> std::optional<std::vector<PlaceLabel>> {
    if (problem) *problem = QString::fromLatin1(why);
    return std::nullopt;
  };
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0, format = 0, count = 0;
  quint64 filed = 0;
  in >> magic >> format >> filed >> count;
  if (in.status() != QDataStream::Ok || magic != kMagic || format != kFormat) return refuse("not a placing");
  if (filed != key) return refuse("placed for another chart");
  const std::size_t places = std::min(names.texts.size(), names.lengths.size());
  // Counted before anything is made of it: a damaged count asks for nothing.
  if (count > places || bytes.size() != kHeaderBytes + static_cast<qsizetype>(count) * kLabelBytes) {
    return refuse("cut short or damaged");
  }
  std::vector<PlaceLabel> labels;
  std::vector<bool> named(places, false);
  for (quint32 k = 0; k < count; ++k) {
    quint32 place = 0;
    double cx = 0, cy = 0, angle = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    in >> place >> cx >> cy >> angle >> x1 >> y1 >> x2 >> y2;
    if (in.status() != QDataStream::Ok) return refuse("cut short or damaged");
    if (place >= places || named[place]) return refuse("a place out of range or named twice");
    if (!Finite({cx, cy, angle, x1, y1, x2, y2}) || std::fabs(angle) > 180) return refuse("a figure out of range");
    named[place] = true;
    PlaceLabel label;
    label.place = static_cast<int>(place);
    label.text = names.texts[place];
    label.centre = QPointF(cx, cy);
    label.size = QSizeF(names.lengths[place], names.breadth);
    label.angle = angle;
    label.leader = QLineF(x1, y1, x2, y2);
    for (const QPointF& corner : label.Outline()) {
      if (!area.contains(corner)) return refuse("a name outside the chart");
    }
    if (label.HasLeader() && !(area.contains(label.leader.p1()) && area.contains(label.leader.p2()))) {
      return refuse("a leader outside the chart");
    }
    labels.push_back(std::move(label));
  }
  return labels;
}

QString PlacingStore::File(std::uint64_t key) const {
  return QDir(folder_).filePath(QStringLiteral("%1.names").arg(key, 16, 16, QLatin1Char('0')));
}

ChartLayout PlacingStore::LayOut(const SkyChart& chart, const PlaceNames& names, const QRectF& area,
                                 const SkyRect& view) const {
  if (folder_.isEmpty() || chart.problem != ChartProblem::kNone) return LayOutChart(chart, names, area, view);
  const std::uint64_t key = PlacingKey(chart, names, area, view);
  const QString path = File(key);
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    // Read no further than the largest placing these names could have.
    const QByteArray bytes =
        file.read(kHeaderBytes + static_cast<qsizetype>(names.texts.size()) * kLabelBytes + 1);
    QString problem;
    if (std::optional<std::vector<PlaceLabel>> labels = ReadPlacing(bytes, key, names, area, &problem)) {
      return LaidOutChart(chart, area, view, std::move(*labels));
    }
    std::fprintf(stderr, "dishaim-sky: placed names in %s: %s; placed anew\n",
                 qPrintable(QDir::toNativeSeparators(path)), qPrintable(problem));
  }
  ChartLayout layout = LayOutChart(chart, names, area, view);
  Keep(path, WritePlacing(key, layout.labels));
  return layout;
}

void PlacingStore::Keep(const QString& path, const QByteArray& bytes) const {
  // Kept only to save time: a folder that cannot be written costs a placing
  // at the next start, nothing more, and is not worth a word. Written whole
  // under another name and renamed over the old, with no wait for the disk
  // (a zoom keeps its placing on the GUI thread): a file cut short by a
  // crash is refused when read and placed anew.
  if (!QDir().mkpath(folder_)) return;
  QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
  file.setAutoRemove(false);
  if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
    file.remove();
    return;
  }
  file.close();
  if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
    file.remove();
    return;
  }
  const QFileInfoList kept =
      QDir(folder_, QStringLiteral("*.names"), QDir::Time, QDir::Files).entryInfoList();
  for (qsizetype k = kKept; k < kept.size(); ++k) QFile::remove(kept[k].filePath());
}

}  // namespace dishaim::sky

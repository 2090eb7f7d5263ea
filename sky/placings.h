// Placed names kept between runs. Placing every name with the whole
// catalogue takes tens of milliseconds, most of a start-up; reading them
// back takes a fraction of one. A placing is filed under a key made of
// everything the placing depends on, so that one is only ever read back for
// the very chart, names, size and view it was made for.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "chartpainter.h"
#include "skymodel.h"

namespace dishaim::sky {

// Everything a placing depends on, hashed: this program's version, the
// chart's arc and places as seen from the site, the names and their
// lengths, the area and the view.
std::uint64_t PlacingKey(const SkyChart& chart, const PlaceNames& names, const QRectF& area,
                         const SkyRect& view);

// A placing as bytes, and back. ReadPlacing takes only a placing written
// for `key` that fits `names` (its places and texts) and `area` (every
// figure finite, every name and leader inside it); anything else, damaged
// or cut short, is nullopt, and `problem` says why.
QByteArray WritePlacing(std::uint64_t key, const std::vector<PlaceLabel>& labels);
std::optional<std::vector<PlaceLabel>> ReadPlacing(const QByteArray& bytes, std::uint64_t key,
                                                   const PlaceNames& names, const QRectF& area,
                                                   QString* problem = nullptr);

// Placings kept in a folder, one file each, the newest kKept of them. A
// placing found there is used; one damaged is placed anew, said on stderr
// and written back whole. Without a folder nothing is kept. Safe on any
// thread, and between processes: each file is replaced whole.
class PlacingStore {
 public:
  static constexpr int kKept = 32;

  PlacingStore() = default;
  explicit PlacingStore(QString folder) : folder_(std::move(folder)) {}
  // The file a placing is kept in under `key`.
  QString File(std::uint64_t key) const;

  // LayOutChart, from the folder where the placing is kept there.
  ChartLayout LayOut(const SkyChart& chart, const PlaceNames& names, const QRectF& area,
                     const SkyRect& view) const;

 private:
  void Keep(const QString& path, const QByteArray& bytes) const;

  QString folder_;
};

}  // namespace dishaim::sky

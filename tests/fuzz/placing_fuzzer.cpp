// The chart's kept placings, of arbitrary contents: read back only whole,
// for the names they were written for, every name and leader inside the
// chart, each place named at most once; what is read is written again
// byte for byte.
#include <QByteArray>
#include <QRectF>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "display_forms.h"
#include "placings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const QByteArray bytes = QByteArray::fromRawData(input.data(), static_cast<qsizetype>(size));
  dishaim::sky::PlaceNames names;
  names.breadth = 16;
  for (int k = 0; k < 6; ++k) {
    names.texts.push_back(QStringLiteral("Sat %1").arg(k));
    names.lengths.push_back(40 + 10 * k);
  }
  const QRectF area(0, 0, 879, 563);
  // The key the input itself claims, so that the rest of it is read.
  std::uint64_t key = 0;
  for (std::size_t k = 8; k < 16 && k < size; ++k) key = key << 8 | data[k];
  QString problem;
  const auto labels = dishaim::sky::ReadPlacing(bytes, key, names, area, &problem);
  if (!labels) {
    if (problem.isEmpty()) dishaim::fuzz::Fail("refused without a reason", input);
    return 0;
  }
  std::vector<bool> named(names.texts.size(), false);
  for (const dishaim::sky::PlaceLabel& label : *labels) {
    if (label.place < 0 || label.place >= static_cast<int>(names.texts.size())) {
      dishaim::fuzz::Fail("a place out of range", input);
    }
    const auto place = static_cast<std::size_t>(label.place);
    if (named[place]) dishaim::fuzz::Fail("a place named twice", input);
    named[place] = true;
    if (label.text != names.texts[place] || label.size != QSizeF(names.lengths[place], names.breadth)) {
      dishaim::fuzz::Fail("a name not its place's", input);
    }
    if (!std::isfinite(label.angle)) dishaim::fuzz::Fail("an angle not a number", input);
    for (const QPointF& corner : label.Outline()) {
      if (!area.contains(corner)) dishaim::fuzz::Fail("a name outside the chart", input);
    }
    if (label.HasLeader() && !(area.contains(label.leader.p1()) && area.contains(label.leader.p2()))) {
      dishaim::fuzz::Fail("a leader outside the chart", input);
    }
  }
  if (dishaim::sky::WritePlacing(key, *labels) != bytes) dishaim::fuzz::Fail("not written again as read", input);
  return 0;
}

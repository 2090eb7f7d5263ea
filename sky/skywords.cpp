#include "skywords.h"

#include <QStringList>
#include <algorithm>

namespace dishaim::sky {

QString ProblemText(const SkyChart& chart) {
  switch (chart.problem) {
    case ChartProblem::kNone:
      return {};
    case ChartProblem::kPolarSite:
      return QStringLiteral("緯度超過 81.3 度：整條同步軌道都在地平線下。");
    case ChartProblem::kNoArc:
      return QStringLiteral("在這個位置看不到同步軌道。");
    case ChartProblem::kSite:
      break;
  }
  const bool lon = chart.site_field == Field::kSiteLon;
  switch (chart.site_problem) {
    case SiteProblem::kEmpty:
      return lon ? QStringLiteral("請輸入天線所在的經度。") : QStringLiteral("請輸入天線所在的緯度。");
    case SiteProblem::kTooLarge:
      return lon ? QStringLiteral("經度的數字太大，無法計算。")
                 : QStringLiteral("緯度的數字太大，無法計算。");
    case SiteProblem::kMinusAndSide:
      return lon ? QStringLiteral("經度不要加負號：西經請選「西經」。")
                 : QStringLiteral("緯度不要加負號：南緯請選「南緯」。");
    case SiteProblem::kNone:
    case SiteProblem::kTextAfterLetter:
    case SiteProblem::kOtherAxisLetter:
      break;
  }
  return QStringLiteral("天線位置無法計算。");
}

QString FixedText(double value, int decimals) {
  return QString::fromStdString(FormatFixed(value, decimals));
}

QString SignedText(double value, int decimals) {
  return QString::fromStdString(FormatSigned(value, decimals));
}

QString TurnText(Turn turn) {
  switch (turn) {
    case Turn::kClockwise: return QStringLiteral("順時針");
    case Turn::kAnticlockwise: return QStringLiteral("逆時針");
    case Turn::kNone: break;
  }
  return {};
}

QString PlaceName(const SkyChart& chart, const SkyPlace& place) {
  const QString& first = chart.satellites[place.first].name;
  if (place.count == 1) return first;
  // The first words every name shares, up to a blank or a dash.
  qsizetype shared = first.size();
  for (int i = place.first + 1; i < place.first + place.count; ++i) {
    const QString& name = chart.satellites[i].name;
    qsizetype same = 0;
    while (same < std::min(shared, name.size()) && name[same] == first[same]) ++same;
    shared = same;
  }
  while (shared > 0 && first[shared - 1] != QLatin1Char(' ') && first[shared - 1] != QLatin1Char('-')) {
    --shared;
  }
  constexpr qsizetype kLongest = 22;
  if (shared > 0) {
    QStringList rests;
    for (int i = place.first; i < place.first + place.count; ++i) {
      const QString rest = chart.satellites[i].name.mid(shared);
      if (rest.isEmpty() || rests.contains(rest)) {
        rests.clear();
        break;
      }
      rests << rest;
    }
    const QString joined = first.left(shared) + rests.join(QLatin1Char('/'));
    if (!rests.isEmpty() && joined.size() <= kLongest) return joined;
  }
  return QStringLiteral("%1 +%2").arg(first).arg(place.count - 1);
}

QString SkewText(double skew) {
  const QString turn = TurnText(TurnOf(skew, 2));
  return turn.isEmpty() ? SignedText(skew) : SignedText(skew) + QStringLiteral(" 從天線背後看") + turn;
}

QString SkewWords(const SkySatellite& s) {
  if (s.circular && !s.linear) return QStringLiteral("不需要（只有圓極化 L/R，高頻頭不必轉）");
  if (s.circular) return SkewText(s.skew) + QStringLiteral("（H/V 線極化用；圓極化 L/R 不必轉）");
  return SkewText(s.skew);
}

}  // namespace dishaim::sky

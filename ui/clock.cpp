#include "clock.h"

namespace dishaim::ui {

QString DrawableTimeFormat(const QLocale& locale) {
  const QString format = locale.timeFormat(QLocale::ShortFormat);
  QString drawable;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (quoted || c == QLatin1Char('\'')) {
      drawable += c;
      continue;
    }
    // Qt knows H, h, m, s, z, t and AP. CLDR's day periods (B, b) become the
    // AM/PM marker; its 0-11 and 1-24 hours (K, k) the nearest Qt hours.
    if (c == QLatin1Char('B') || c == QLatin1Char('b')) {
      while (i + 1 < format.size() && format[i + 1] == c) ++i;  // BB, BBBB
      drawable += QStringLiteral("AP");
    } else if (c == QLatin1Char('K')) {
      drawable += QLatin1Char('h');
    } else if (c == QLatin1Char('k')) {
      drawable += QLatin1Char('H');
    } else {
      drawable += c;
    }
  }
  return drawable;
}

QString ShortTime(const QLocale& locale, const QTime& time) {
  return locale.toString(time, DrawableTimeFormat(locale));
}

QString ShortDate(const QLocale& locale, const QDate& date, const QFontMetrics& metrics,
                  int width) {
  const QString local = locale.toString(date, QLocale::ShortFormat);
  if (metrics.horizontalAdvance(local) <= width) return local;
  return date.toString(QStringLiteral("yyyy/MM/dd"));
}

}  // namespace dishaim::ui

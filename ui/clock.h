// The status bar's date and time, in the user's locale, sized to their panels.
#pragma once

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QString>

namespace dishaim::ui {

// The locale's short time format with every pattern letter Qt cannot draw
// replaced by the nearest one it can: a day period ("B", as in zh_TW's
// "Bh:mm", drawn by Qt as a letter B and a 24-hour number) becomes the
// AM/PM marker, so Taiwan reads 上午1:58 and 下午1:56 as its system clock shows.
QString DrawableTimeFormat(const QLocale& locale);

// The time in that format.
QString ShortTime(const QLocale& locale, const QTime& time);

// The locale's short date where it fits in `width` pixels, else the numeric
// year/month/day (2026/12/13), which fits every panel this program has.
QString ShortDate(const QLocale& locale, const QDate& date, const QFontMetrics& metrics,
                  int width);

}  // namespace dishaim::ui

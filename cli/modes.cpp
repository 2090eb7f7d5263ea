#include "modes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

#include "batch.h"
#include "chart.h"
#include "dishaim/catalogue.h"
#include "dishaim/figures.h"
#include "dishaim/in_sight.h"
#include "dishaim/sun.h"
#include "dishaim/text_escape.h"
#include "output.h"

namespace dishaim::cli {

namespace {

// The first of the arguments whose value has no number or too large a one,
// said as a refusal; nullopt when every one has a number.
std::optional<int> RefuseEmpty(std::initializer_list<const std::optional<Argument>*> args) {
  for (const std::optional<Argument>* arg : args) {
    if (!arg->has_value()) continue;
    const SiteProblem problem = (*arg)->reading.problem;
    if (problem == SiteProblem::kEmpty) return SayRefused(Refusal::kEmpty, &**arg);
    if (problem == SiteProblem::kTooLarge) return SayRefused(Refusal::kTooLarge, &**arg);
  }
  return std::nullopt;
}

Site SiteOf(const Request& request) {
  return Site{request.site_lon->reading.coordinate, request.site_lat->reading.coordinate};
}

// The argument a refused field was typed in.
const Argument* ArgumentOf(const Request& request, Field field) {
  switch (field) {
    case Field::kSatLon: return request.sat ? &*request.sat : nullptr;
    case Field::kSiteLon: return &*request.site_lon;
    case Field::kSiteLat: return &*request.site_lat;
    case Field::kNone: break;
  }
  return nullptr;
}

// The motor's lines for a satellite in sight: its angle and command, the
// polar mount's set-up, how far a simple mount misses the satellite, and
// the part of the arc the motor reaches. Exit 3 when the satellite lies
// beyond the motor's travel.
int AnswerMotor(const Observer& observer, const Sighting& seen, double limit, std::string& out) {
  const PolarMountSetting mount = PolarMount(observer.lat);
  out += "馬達角 " + FormatMotorAngle(seen.motor_angle) + "\n";
  if (seen.diseqc) out += "DiSEqC " + FormatDiseqc(*seen.diseqc) + "\n";
  out += "馬達仰角 " + FormatFixed(mount.motor_elevation, 2) + "\n偏移角 " +
         FormatFixed(mount.declination_offset, 2) + "\n追蹤誤差 " +
         FormatFixed(seen.mount_miss, 2) + "\n";
  const std::optional<MotorReach> reach = ReachableArc(observer.lat, limit);
  const bool within = std::fabs(seen.motor_angle) <= limit;
  if (reach) {
    out += "馬達可及 " + FormatArcLongitude(observer.lon_east + reach->west_offset) + " 至 " +
           FormatArcLongitude(observer.lon_east + reach->east_offset) + "\n";
  }
  if (!within) out += "超出馬達轉動範圍\n";
  if (!Deliver(out)) return kExitRefused;
  return within ? kExitAnswered : kExitBeyondCoverage;
}

// --- The sun's times -------------------------------------------------------------------

// A day's bounds as POSIX seconds: midnight to midnight in the local time
// of TZ (the day may be 23 or 25 hours long), or in UTC.
struct DaySpan {
  double from = 0, to = 0;
};

DaySpan SpanOf(std::chrono::year_month_day day, bool utc) {
  const std::chrono::sys_days first{day};
  const std::chrono::sys_days next = first + std::chrono::days{1};
  if (utc) {
    return DaySpan{static_cast<double>(first.time_since_epoch().count()) * 86400,
                   static_cast<double>(next.time_since_epoch().count()) * 86400};
  }
  const auto midnight = [](std::chrono::sys_days d) {
    const std::chrono::year_month_day ymd{d};
    std::tm local{};
    local.tm_year = static_cast<int>(ymd.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    local.tm_isdst = -1;  // whatever the zone says for that day
    return static_cast<double>(std::mktime(&local));
  };
  return DaySpan{midnight(first), midnight(next)};
}

// The local (or UTC) calendar day and time of day of an instant, to the
// nearest second.
struct LocalTime {
  std::chrono::year_month_day day;
  int hour = 0, minute = 0, second = 0;
};

LocalTime LocalTimeOf(double utc_seconds, bool utc) {
  const auto whole = static_cast<std::time_t>(std::floor(utc_seconds + 0.5));
  std::tm t{};
#ifdef _WIN32
  utc ? gmtime_s(&t, &whole) : localtime_s(&t, &whole);
#else
  utc ? gmtime_r(&whole, &t) : localtime_r(&whole, &t);
#endif
  return LocalTime{std::chrono::year_month_day{std::chrono::year{t.tm_year + 1900},
                                               std::chrono::month{static_cast<unsigned>(t.tm_mon + 1)},
                                               std::chrono::day{static_cast<unsigned>(t.tm_mday)}},
                   t.tm_hour, t.tm_min, t.tm_sec};
}

std::string ClockText(const LocalTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

std::string DateText(std::chrono::year_month_day day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

// The year's outage days: every outage whose peak falls on a day of that
// year, local or UTC.
int AnswerSunOutage(const Request& request, const Observer& observer, double sat_east,
                    std::string& out) {
  const int year = request.year.value_or(static_cast<int>(DayOf(request).year()));
  const std::chrono::year y{year};
  const double from = SpanOf(y / std::chrono::January / 1, request.utc).from;
  const double to = SpanOf(y / std::chrono::December / 31, request.utc).to;
  const double threshold =
      request.threshold.value_or(OutageThresholdDeg(request.dish_metres, request.frequency_ghz));
  out += "日期\t開始\t最接近\t結束\t最小夾角\n";
  for (const SunOutage& o :
       SunOutages(observer.lon_east, observer.lat, sat_east, from, to, threshold)) {
    const LocalTime peak = LocalTimeOf(o.peak, request.utc);
    out += DateText(peak.day) + "\t" + ClockText(LocalTimeOf(o.start, request.utc)) + "\t" +
           ClockText(peak) + "\t" + ClockText(LocalTimeOf(o.end, request.utc)) + "\t" +
           FormatFixed(o.least_angle, 3) + "\n";
  }
  return Deliver(out) ? kExitAnswered : kExitRefused;
}

// The day's moments when the sun stands at the satellite's azimuth.
int AnswerSunAlign(const Request& request, const Observer& observer, double sat_east,
                   std::string& out) {
  const DaySpan day = SpanOf(DayOf(request), request.utc);
  out += "時間\t太陽仰角\n";
  for (const ShadowMoment& m :
       ShadowMoments(observer.lon_east, observer.lat, sat_east, day.from, day.to)) {
    out += ClockText(LocalTimeOf(m.utc, request.utc)) + "\t" + FormatFixed(m.sun_elevation, 2) +
           "\n";
  }
  return Deliver(out) ? kExitAnswered : kExitRefused;
}

// The answer to one question: the two window lines, then the aiming lines,
// or with --motor the motor's lines, or the sun's.
int Answer(const Request& request, const Observer& observer, const SatelliteLongitude& sat,
           std::string out = {}) {
  const Sighting seen = See(observer, sat);
  switch (seen.shown.verdict) {
    case Verdict::kComputed: {
      if (request.motor) return AnswerMotor(observer, seen, request.motor_limit, out);
      if (request.sun_outage) return AnswerSunOutage(request, observer, sat.East(), out);
      if (request.sun_align) return AnswerSunAlign(request, observer, sat.East(), out);
      const Declination& declination = observer.declination;
      out += "方位角 " + seen.shown.azimuth + "\n仰角 " + seen.shown.elevation + "\n";
      out += "極化角 " + FormatSigned(seen.skew, 2);
      out += TurnWords(TurnOf(seen.skew, 2));
      out += "\n磁偏角 " + FormatSigned(declination.degrees, 2);
      if (declination.extrapolated) out += " 外推值";
      out += "\n磁方位角 " + FormatFixed(seen.bearing, 2) + "\n";
      out += "距離 " + FormatFixed(seen.range_km, 1) + " km\n";
      return Deliver(out) ? kExitAnswered : kExitRefused;
    }
    case Verdict::kBeyondCoverage:
      out += std::string(StatusMessage(seen.shown.verdict)) + "\n";
      return Deliver(out) ? kExitBeyondCoverage : kExitRefused;
    case Verdict::kRefused:
      break;
  }
  if (!Deliver(out)) return kExitRefused;
  return SayRefused(seen.shown.refusal, ArgumentOf(request, seen.shown.refused_field));
}

double DecimalYearOf(const Request& request) { return DecimalYear(DayOf(request)); }

// One catalogue folder or list file; nullopt (said why) when there is none
// or nothing in it could be read. Skipped tables and lines are warned
// about, their names made printable.
std::optional<Catalogue> OpenOneCatalogue(const std::string& folder) {
  Catalogue catalogue = LoadCatalogue(folder);
  for (const std::string& warning : catalogue.warnings) {
    Write(stderr, "dishaim-cli: catalogue: " + EscapeControls(warning) + "\n");
  }
  switch (catalogue.status) {
    case CatalogueStatus::kRead:
      return catalogue;
    case CatalogueStatus::kMissing:
      Write(stderr, "dishaim-cli: no satellite catalogue in " + Quoted(folder) +
                        "; install Debian's tuning tables (apt install dtv-scan-tables), or name "
                        "a folder of them with --catalogue DIR\n");
      return std::nullopt;
    case CatalogueStatus::kNoUsableTable:
      if (!catalogue.folder) {
        Write(stderr, "dishaim-cli: no satellite could be read from " + Quoted(folder) + "\n");
        return std::nullopt;
      }
      Write(stderr, "dishaim-cli: no tuning table could be read in " + Quoted(folder) +
                        (catalogue.warnings.empty() ? ": the folder is empty\n"
                                                    : ": every file in it was skipped\n"));
      return std::nullopt;
  }
  return std::nullopt;
}

// The catalogue, from every --catalogue, else $DISHAIM_CATALOGUE, else
// Debian's folder: each must be there and give a satellite.
std::optional<Catalogue> OpenCatalogue(const std::vector<std::string>& chosen) {
  std::vector<std::string> sources = chosen;
  if (sources.empty()) {
    const char* env = std::getenv("DISHAIM_CATALOGUE");
    sources.emplace_back(env && *env ? env : std::string(kDefaultCatalogueDir));
  }
  std::vector<Catalogue> parts;
  for (const std::string& source : sources) {
    std::optional<Catalogue> part = OpenOneCatalogue(source);
    if (!part) return std::nullopt;
    parts.push_back(std::move(*part));
  }
  if (parts.size() == 1) return std::move(parts.front());
  Catalogue all = CombineCatalogues(std::move(parts));
  return all;
}

// "AsiaSat 7 105.5E": a satellite as its lines name it.
std::string Named(const Satellite& s) {
  return EscapeControls(s.name) + " " + FormatLongitude(s.lon);
}

// "Astra (19.2E), Astra (23.5E)": satellites as a person tells them apart.
std::string NameList(const std::vector<const Satellite*>& satellites) {
  std::string list;
  for (const Satellite* s : satellites) {
    list += (list.empty() ? "" : ", ") + EscapeControls(s->name) + " (" +
            FormatLongitude(s->lon) + ")";
  }
  return list;
}

// "（原 AsiaSat 3S）" when the typed name is a former occupant's of the
// satellite's slot rather than one of its own; "" otherwise.
std::string FormerNameNote(const Satellite& s, std::string_view typed) {
  const std::string former = FormerNameTyped(s, typed);
  return former.empty() ? "" : "（原 " + EscapeControls(former) + "）";
}

// Reads standard input as it arrives: what a read returns, never waiting
// for a full buffer. 0 at the end; -1 on an error.
long ReadInput(char* buffer, std::size_t size) {
#ifdef _WIN32
  return _read(_fileno(stdin), buffer, static_cast<unsigned>(size));
#else
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, size);
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
#endif
}

}  // namespace

std::chrono::year_month_day DayOf(const Request& request) {
  if (request.date) return *request.date;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                     std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                     std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

int RunSingle(const Request& request) {
  if (const auto refused = RefuseEmpty({&request.sat, &request.site_lon, &request.site_lat})) {
    return *refused;
  }
  // The window's arithmetic exactly: the site as typed, even beyond 180.
  const Observer observer = Observe(SiteOf(request), DecimalYearOf(request));
  const Coordinate& sat = request.sat->reading.coordinate;
  return Answer(request, observer, SatelliteLongitude{sat.magnitude, sat.negative_side});
}

int RunSat(const Request& request) {
  const std::optional<Catalogue> catalogue = OpenCatalogue(request.catalogues);
  if (!catalogue) return kExitRefused;
  const std::string_view name = request.sat_name;
  const std::vector<const Satellite*> found = FindSatellites(catalogue->satellites, name);
  if (found.empty()) {
    const std::vector<const Satellite*> close = CloseNames(catalogue->satellites, name);
    return UsageError("--sat " + Quoted(name) + ": no satellite of that name in the catalogue" +
                      (close.empty() ? "" : "; did you mean " + NameList(close) + "?"));
  }
  if (found.size() > 1) {
    return UsageError("--sat " + Quoted(name) + ": fits several satellites: " + NameList(found) +
                      "; add the longitude, as in \"" + Named(*found.front()) + "\"");
  }
  if (const auto refused = RefuseEmpty({&request.site_lon, &request.site_lat})) return *refused;
  const Satellite& sat = *found.front();
  // The same place as --list takes it, so the two agree.
  const Observer observer = Observe(SameSiteWithin180(SiteOf(request)), DecimalYearOf(request));
  return Answer(request, observer, SatelliteLongitude::FromFixed4(sat.lon),
                "衛星 " + Named(sat) + FormerNameNote(sat, name) + "\n");
}

int RunList(const Request& request) {
  const std::optional<Catalogue> catalogue = OpenCatalogue(request.catalogues);
  if (!catalogue) return kExitRefused;
  if (const auto refused = RefuseEmpty({&request.site_lon, &request.site_lat})) return *refused;
  const Observer observer = Observe(SameSiteWithin180(SiteOf(request)), DecimalYearOf(request));
  const SkyView view = SeeCatalogue(observer, catalogue->satellites);
  if (view.in_sight.empty() && view.unshown.empty()) {
    std::string out = std::string(text::kStatusBeyondCoverage) + "\n";
    return Deliver(out) ? kExitBeyondCoverage : kExitRefused;
  }
  NoteExtrapolation(observer.declination);
  std::string out = "衛星\t經度\t方位角\t仰角\t極化角\t磁方位角\t頻段與極化\t馬達角\t舊名\n";
  for (const SkyEntry& entry : view.in_sight) {
    const Satellite& sat = *entry.satellite;
    const Sighting& seen = entry.sighting;
    out += EscapeControls(sat.name) + "\t" + FormatLongitude(sat.lon) + "\t" +
           seen.shown.azimuth + "\t" + seen.shown.elevation + "\t" + FormatSigned(seen.skew, 2) +
           "\t" + FormatFixed(seen.bearing, 2) + "\t" + DescribeBands(sat) + "\t" +
           FormatMotorAngle(seen.motor_angle) + "\t" + EscapeControls(FormerNamesText(sat)) + "\n";
  }
  if (!Deliver(out)) return kExitRefused;
  // In coverage, but not to be shown: named, never dropped in silence.
  for (const SkyEntry& entry : view.unshown) {
    SayRefused(entry.sighting.shown.refusal, nullptr, Named(*entry.satellite));
  }
  return view.unshown.empty() ? kExitAnswered : kExitRefused;
}

int RunArc(const Request& request) {
  if (const auto refused = RefuseEmpty({&request.site_lon, &request.site_lat})) return *refused;
  const Observer observer = Observe(SameSiteWithin180(SiteOf(request)), DecimalYearOf(request));
  const ArcGrid grid(observer.lon_east, request.step);
  std::string out = "衛星經度\t方位角\t仰角\t極化角\t磁方位角\n";
  bool listed = false;
  bool refused = false;
  for (std::int64_t j = grid.first(); j <= grid.last(); ++j) {
    const Fixed4 lon = grid.At(j);
    const Sighting seen = See(observer, SatelliteLongitude::FromFixed4(lon));
    if (seen.shown.verdict == Verdict::kBeyondCoverage) continue;
    if (seen.shown.verdict == Verdict::kRefused) {
      // One longitude cannot be shown: never dropped without a word.
      if (!Deliver(out)) return kExitRefused;
      SayRefused(seen.shown.refusal, nullptr, FormatLongitude(lon));
      refused = true;
      continue;
    }
    if (!listed) NoteExtrapolation(observer.declination);
    listed = true;
    out += FormatLongitude(lon);
    out.append("\t").append(seen.shown.azimuth).append("\t").append(seen.shown.elevation);
    out.append("\t").append(FormatSigned(seen.skew, 2)).append("\t");
    out.append(FormatFixed(seen.bearing, 2)).append("\n");
    if (out.size() >= kChunk && !Deliver(out)) return kExitRefused;
  }
  if (!listed && !refused) {
    out = std::string(text::kStatusBeyondCoverage) + "\n";
    return Deliver(out) ? kExitBeyondCoverage : kExitRefused;
  }
  if (!Deliver(out)) return kExitRefused;
  return refused ? kExitRefused : kExitAnswered;
}

int RunChart(const Request& request) {
#ifdef DISHAIM_WITH_CHART
  // The catalogue as --list reads it: the same folder, warnings and refusal.
  const std::optional<Catalogue> catalogue = OpenCatalogue(request.catalogues);
  if (!catalogue) return kExitRefused;
  if (const auto refused = RefuseEmpty({&request.site_lon, &request.site_lat})) return *refused;
  const ChartOutcome outcome =
      WriteChartFile(request.chart_file, catalogue->satellites, SameSiteWithin180(SiteOf(request)),
                     DayOf(request), request.chart_width, request.chart_height);
  const std::string where = "dishaim-cli: --chart " + Quoted(request.chart_file) + ": ";
  // What stopped the chart, said, and its exit status: the one place a
  // failure's kind becomes a status.
  switch (outcome.failure) {
    case ChartFailure::kNone:
      NoteExtrapolation(outcome.declination);
      return kExitAnswered;
    case ChartFailure::kNothingInSight:
      Write(stderr, "dishaim-cli: " + std::string(text::kStatusBeyondCoverage) +
                        (outcome.polar ? " (緯度超過 81.3 度：整條同步軌道都在地平線下。)\n"
                                       : " (在這個位置看不到同步軌道。)\n"));
      return kExitBeyondCoverage;
    case ChartFailure::kNoMemory:
      NoteExtrapolation(outcome.declination);
      Write(stderr, where + outcome.message + "\n");
      return kExitRefused;
    case ChartFailure::kNotWritten:
      NoteExtrapolation(outcome.declination);
      Write(stderr, where + "cannot write: " + outcome.message + "\n");
      return kExitRefused;
  }
  return kExitRefused;
#else
  (void)request;
  Write(stderr, "dishaim-cli: --chart needs the program built with Qt (DISHAIM_BUILD_GUI)\n");
  return kExitUsage;
#endif
}

int RunBatch() {
#ifdef _WIN32
  // Bytes in and out exactly: no CR LF translation.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::string out;
  BatchProcessor batch(out);
  std::vector<char> buffer(kChunk);
  for (;;) {
    const long n = ReadInput(buffer.data(), buffer.size());
    if (n < 0) {
      if (!Deliver(out)) return kExitRefused;
      Write(stderr, "dishaim-cli: error reading standard input\n");
      return kExitRefused;
    }
    if (n == 0) break;
    batch.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    // A short read means the input paused: answer what has arrived, so a
    // script that writes one line and waits gets its answer.
    const bool paused = static_cast<std::size_t>(n) < buffer.size();
    if ((paused || out.size() >= kChunk) && !Deliver(out)) return kExitRefused;
  }
  batch.Finish();
  if (!Deliver(out)) return kExitRefused;
  return batch.any_malformed() ? kExitRefused : kExitAnswered;
}

}  // namespace dishaim::cli

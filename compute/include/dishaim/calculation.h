// dishaim: one press of the Calculate button, from typed fields to shown texts.
//
// The window, dishaim-cli's single question, --batch and --arc all go
// through Calculate(), so that a script gets exactly what a person reads on
// the screen.
#pragma once

#include <string>
#include <string_view>

#include "dishaim/compute.h"

namespace dishaim {

// Texts the program shows, UTF-8.
namespace text {
inline constexpr std::string_view kStatusLoaded = "請輸入衛星&天線位置";
inline constexpr std::string_view kStatusCleared = "請輸入衛星位置！";
inline constexpr std::string_view kStatusRefused = "資料不完整或錯誤!";
inline constexpr std::string_view kStatusBeyondCoverage = "超出衛星含蓋範圍!";
inline constexpr std::string_view kStatusComputed = "計算完成！！";
// Marks written into the azimuth and elevation boxes beyond coverage.
inline constexpr std::string_view kAzimuthBeyondCoverage = "超出範圍";
inline constexpr std::string_view kElevationBeyondCoverage = "────";
}  // namespace text

// One typed number as the calculation sees it: whether its box was empty,
// and the number its text begins with (ParseLeadingNumber).
struct TypedNumber {
  bool empty = true;
  double value = 0;

  static TypedNumber Read(std::string_view text) {
    return TypedNumber{text.empty(), ParseLeadingNumber(text)};
  }
};

// The six fields of one request: three typed numbers and three choices.
struct TypedFields {
  TypedNumber sat_lon;
  bool sat_west = false;
  TypedNumber site_lon;
  bool site_west = false;
  TypedNumber site_lat;
  bool site_north = true;
};

enum class Verdict {
  kRefused,         // an empty box, or a number or angle that is not finite
  kBeyondCoverage,  // the satellite cannot be seen from the site
  kComputed,        // the angles are shown
};

// Why a request was refused, for front ends that name the field at fault.
enum class Refusal {
  kNone,
  kEmpty,           // a box is empty
  kTooLarge,        // a number is too large for a double
  kAnglesNotFinite  // the angles are not finite (a latitude whose sine underflows)
};

// The three typed numbers, in the order Refusal's field counts them.
enum class Field { kSatLon, kSiteLon, kSiteLat, kNone };

// What the two result boxes and the status message show after Calculate.
// For kRefused the boxes are left as they were, and azimuth and elevation
// here are empty.
struct Display {
  Verdict verdict = Verdict::kRefused;
  std::string azimuth;
  std::string elevation;
  Refusal refusal = Refusal::kNone;
  Field refused_field = Field::kNone;  // for kEmpty and kTooLarge
  // For kComputed, the angles the texts show, for figures that build on them.
  float azimuth_degrees = 0;
  double elevation_degrees = 0;
};

std::string_view StatusMessage(Verdict verdict);

// The Calculate operation. Refuses a request with an empty box (a box of
// blanks is not empty: it reads 0), with a number too large for a double
// ("1e999"), or whose angles are not finite (a latitude whose sine
// underflows, due south), so no NaN or infinity is ever shown. Otherwise
// the beyond-coverage marks, or the angles as the boxes show them.
Display Calculate(const TypedFields& fields);

}  // namespace dishaim

// dishaim: one press of the Calculate button, from typed texts to shown texts.
//
// The window and the command-line tool both go through here, so that a
// script gets exactly what a person reads on the screen.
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

enum class Verdict {
  kRefused,         // an empty box, or a number or angle that is not finite
  kBeyondCoverage,  // the satellite cannot be seen from the site
  kComputed,        // the angles are shown
};

// What the two result boxes and the status message show after Calculate.
// For kRefused the boxes are left as they were, and azimuth and elevation
// here are empty.
struct Display {
  Verdict verdict = Verdict::kRefused;
  std::string azimuth;
  std::string elevation;
};

std::string_view StatusMessage(Verdict verdict);

// Turns computed angles into shown texts. Refuses inputs that are not finite
// (a typed "1e999") and angles that are not, so no NaN or infinity is shown.
Display PresentLookAngles(const LookAngleInput& in);

// The whole Calculate operation on the three typed texts and three choices:
// refuses when a text is empty (a text of blanks is not empty: it reads 0).
Display CalculateDisplay(std::string_view sat_lon_text, bool sat_west,
                         std::string_view site_lon_text, bool site_west,
                         std::string_view site_lat_text, bool site_north);

}  // namespace dishaim

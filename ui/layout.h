// Where every control of the two windows stands, in twips, and its font.
//
// The window design is fixed in twips (1440 to the inch); the one conversion
// below turns them into pixels at 15 twips a pixel (96 dots per inch). On a
// high-DPI screen Qt scales those pixels as it scales everything else.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <span>

namespace dishaim::ui {

inline constexpr int kTwipsPerPixel = 15;

// Nearest pixel; the design's twips are all non-negative.
constexpr int TwipsToPixels(int twips) {
  return (2 * twips + kTwipsPerPixel) / (2 * kTwipsPerPixel);
}

struct TwipsRect {
  int left, top, width, height;
};

QRect TwipsToPixels(const TwipsRect& r);

// A face and size as the design names them; face nullptr means the window's
// default dialog font. Faces missing here are mapped to installed ones by
// InstallFontSubstitutes().
struct FontChoice {
  const char* face;  // UTF-8
  double points;
  bool bold;
};

inline constexpr FontChoice kDefaultDialogFont{"新細明體", 9, false};

// One control: its name (also its objectName), the element index for a
// member of a control array (0 otherwise), its container, place and font.
struct ControlEntry {
  const char* name;
  int index;
  const char* container;  // nullptr: the window's client area
  TwipsRect place;
  FontChoice font;
};

// --- MainForm ----------------------------------------------------------------

// The client area the control places assume; the window's outer size, 4150 x
// 4900 twips, is this plus a standard caption and border.
inline constexpr int kMainFormClientWidth = 4065;
inline constexpr int kMainFormClientHeight = 4425;

std::span<const ControlEntry> MainFormControls();

// The status bar's panels, in the bar: message, date, time.
inline constexpr TwipsRect kStatusPanels[] = {
    {0, 30, 2060, 465},
    {2060, 30, 900, 465},
    {2960, 30, 1050, 465},
};

// --- frmAbout ----------------------------------------------------------------

inline constexpr int kAboutClientWidth = 5730;
inline constexpr int kAboutClientHeight = 3525;
inline constexpr TwipsRect kAboutButton{45, 0, 5700, 3465};

// Places a window, at its present size, in the middle of its screen.
void CentreOnScreen(QWidget* window);

// The font a choice names, with the default dialog font where it names none.
QFont FontFor(const FontChoice& choice);

// Maps the Windows faces the design names to installed Traditional Chinese
// faces of the same style: 新細明體 (a Ming face) and 標楷體 (a Kai face).
void InstallFontSubstitutes();

}  // namespace dishaim::ui

// Fixed window layouts: twips, and the table of controls each window is
// built from.
//
// The windows are laid out in twips (1440 to the inch); one conversion
// turns them into pixels at 15 twips a pixel (96 dots per inch). On a
// high-DPI screen Qt scales those pixels as it scales everything else.
#pragma once

#include <QRect>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fonts.h"

namespace dishaim::ui {

inline constexpr int kTwipsPerPixel = 15;

// Nearest pixel; the layouts' twips are all non-negative.
constexpr int TwipsToPixels(int twips) {
  return (2 * twips + kTwipsPerPixel) / (2 * kTwipsPerPixel);
}

struct TwipsRect {
  int left, top, width, height;
};

QRect TwipsToPixels(const TwipsRect& r);

// What a control is, which fixes the widget that stands for it and its
// colours.
enum class ControlKind : std::uint8_t {
  kBanner,         // push button in the desktop colour: the window's title
  kFrame,          // group frame; its option buttons form one group
  kOption,         // option button
  kLabel,          // label, read from the top-left
  kWrappedLabel,   // label whose text wraps within its box
  kTextBox,        // single-line input box
  kResultBox,      // single-line box for a result: pale yellow, hand cursor
  kNoticeBox,      // single-line box in the menu-bar colour
  kPictureButton,  // push button that shows a picture (text: its resource)
  kStatusBar,      // the status bar: a strip holding the status panels
  kStatusPanel,    // one sunken panel of the status bar
};

// Where a control is drawn among the controls it overlaps.
enum class Layer : std::uint8_t {
  kNormal,
  kAbove,  // over a frame or strip it lies on without belonging to it
  kBelow,  // under the frames and boxes that overlap it
};

inline constexpr int kNoTab = 0;

// One control of a window: everything about it that is fixed.
struct ControlRow {
  const char* name;       // also its objectName
  int index;              // element index in a control array, else 0
  ControlKind kind;
  const char* container;  // nullptr: the window's client area
  TwipsRect place;        // relative to the container
  FontChoice font;
  const char* text;         // caption or first text; a picture's resource path
  const char* toolTip;      // nullptr: none
  const char* spokenName;   // what a screen reader names it; nullptr: its text
  const char* description;  // what a screen reader adds; nullptr: its tooltip
  int tab;                  // place in the focus order, lower first; or kNoTab
  Layer layer;
  bool selected;            // an option button selected at start
};

// The row of a control, by name and element index. Evaluated while the
// program is compiled: a name missing from the table does not build.
consteval std::size_t RowOf(std::span<const ControlRow> rows, std::string_view name,
                            int index = 0) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (std::string_view(rows[i].name) == name && rows[i].index == index) return i;
  }
  throw "no control of that name and index in the table";
}

// True when every control is named once, every container is a frame or the
// status bar listed before what it holds, and no two controls share a tab
// place. Checked with static_assert where each table is defined.
consteval bool WellFormed(std::span<const ControlRow> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ControlRow& row = rows[i];
    if (row.container) {
      bool found = false;
      for (std::size_t j = 0; j < i; ++j) {
        const bool holder =
            rows[j].kind == ControlKind::kFrame || rows[j].kind == ControlKind::kStatusBar;
        if (std::string_view(rows[j].name) == row.container && holder) found = true;
      }
      if (!found) return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (std::string_view(rows[j].name) == row.name && rows[j].index == row.index) return false;
      if (row.tab != kNoTab && rows[j].tab == row.tab) return false;
    }
    if (row.selected && row.kind != ControlKind::kOption) return false;
  }
  return true;
}

// Places a window, at its present size, in the middle of its screen: at
// once its inside, and its frame with the title bar once the window
// manager has given it one (centring the inside alone would leave the
// whole window half a title bar above the middle).
void CentreOnScreen(QWidget* window);

}  // namespace dishaim::ui

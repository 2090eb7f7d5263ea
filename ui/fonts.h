// The window's type faces, and the installed faces that draw them.
//
// The windows name two Traditional Chinese Windows faces, 新細明體 (a Ming
// face) and 標楷體 (a Kai face). Windows ships both; elsewhere the AR PL faces
// of the same styles stand in (Debian's fonts-arphic-uming and
// fonts-arphic-ukai). FontFor() looks up the installed faces itself, once,
// the first time it is asked, so it needs nothing set up beforehand.
#pragma once

#include <QFont>

namespace dishaim::ui {

// A face and size as the windows name them. Face nullptr: the control
// keeps the font of its container.
struct FontChoice {
  const char* face;  // UTF-8
  double points;
  bool bold;
};

// The window's default dialog font, for controls whose font is "default".
inline constexpr FontChoice kDefaultDialogFont{"新細明體", 9, false};
inline constexpr FontChoice kInheritedFont{nullptr, 0, false};

// The font a choice names, drawn with the installed face of its style.
// Only for a choice that names a face.
QFont FontFor(const FontChoice& choice);

}  // namespace dishaim::ui

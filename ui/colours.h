// The windows' colours. Where a window uses a Windows system colour, the
// Windows Classic scheme's value stands in, so the windows look the same on
// every desktop.
#pragma once

#include <QColor>

namespace dishaim::ui {

inline const QColor kActiveBorder(212, 208, 200);
inline const QColor kButtonFace(212, 208, 200);
inline const QColor kDesktop(58, 110, 165);
inline const QColor kMenuBar(212, 208, 200);
inline const QColor kResultBackground(255, 255, 192);  // pale yellow

}  // namespace dishaim::ui

// What a screen reader finds in dishaim-sky: the window as a window, the
// message line as a notification, and the chart as what it shows: each
// place on the arc, its satellites' names and figures, and the drawn
// horizon.
#pragma once

#include <QString>

#include "horizonmask.h"

class QLabel;

namespace dishaim::sky {

// Installs the interfaces (once; later calls do nothing). Before the
// window is shown, so that the first query finds them.
void InstallSkyAccessibility();

// Tells a screen reader that the message line, its text just set, says
// something new, to be read out at once wherever focus is.
void AnnounceMessage(QLabel* line);

// "方位角 200°–220° 高 30.0°；…", or that none is drawn: the horizon read
// out, in the runs HorizonMask::Runs gives.
QString HorizonText(const HorizonMask& mask);

}  // namespace dishaim::sky

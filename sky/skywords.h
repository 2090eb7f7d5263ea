// The sky chart's figures and problems in the window's words: the one
// place dishaim-sky and the chart it paints turn the model's kinds and
// numbers into text.
#pragma once

#include <QString>

#include "dishaim/figures.h"
#include "skymodel.h"

namespace dishaim::sky {

// Why there is no chart, in a sentence; empty when there is one.
QString ProblemText(const SkyChart& chart);

// "227.30": a figure as dishaim-cli writes it (never "-0.00").
QString FixedText(double value, int decimals);

// "+37.54", "-5.05", "0.00": a signed figure as dishaim-cli writes it.
QString SignedText(double value, int decimals = 2);

// "順時針", "逆時針", or "" for a figure that shows as zero.
QString TurnText(Turn turn);

// The one name a place's dot carries: its satellite's, or the names
// sharing their first words, the rest after slashes ("Astra 1KR/1L/1M"),
// or, where that runs long, the first name and how many more ("AsiaSat 7 +1").
QString PlaceName(const SkyChart& chart, const SkyPlace& place);

// The skew with its turn: "+37.54 從天線背後看順時針", "0.00".
QString SkewText(double skew);

// A satellite's skew as the window and the chart's tooltip give it: none
// for a circular feed, and where it carries both, which feed it is for.
QString SkewWords(const SkySatellite& s);

}  // namespace dishaim::sky

// dishaim: the calculator's core, in one include: look angles, the number
// reader and writer, and the fixed-point numbers between them. Plain
// standard C++; nothing here knows about windows.
#pragma once

#include "dishaim/fixed4.h"
#include "dishaim/look_angles.h"
#include "dishaim/numeric_text.h"

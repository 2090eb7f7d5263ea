// What a typed satellite name picks, and a table row of names for the
// catalogue's tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "dishaim/catalogue.h"

namespace dishaim {

// "Astra 19.2E, Astra 23.5E": what a typed name picks; "" for none.
inline std::string Picked(const std::vector<const Satellite*>& found) {
  std::string text;
  for (const Satellite* s : found) text += (text.empty() ? "" : ", ") + s->name + " " + FormatLongitude(s->lon);
  return text;
}

struct NameCase {
  const char* label;
  const char* typed;
  const char* picked;  // "" when the name names none
};

inline void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

}  // namespace dishaim

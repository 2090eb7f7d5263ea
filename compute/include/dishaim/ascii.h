// dishaim: ASCII case, for letters typed in either case (hemisphere letters,
// flags, file extensions, names to match).
#pragma once

namespace dishaim {

// 'A' to 'Z' as 'a' to 'z'; every other byte, UTF-8 included, unchanged.
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace dishaim

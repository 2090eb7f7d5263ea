// dishaim: text from outside (file names, file contents) made safe to print
// on one line of a terminal or a TSV file.
#pragma once

#include <string>
#include <string_view>

namespace dishaim {

// The text with every byte that could move the cursor, end a line or field,
// or drive a terminal made visible: C0 controls and DEL as \t, \n, \r or
// \xHH (\x1b for ESC), C1 controls (U+0080 to U+009F) as \u0080 to \u009f,
// and each byte that is not part of valid UTF-8 (a stray continuation byte,
// an overlong form, a surrogate, beyond U+10FFFF, a cut-off sequence) as
// \xHH. A backslash becomes \\, so an escape in the output always stands
// for one thing. Valid printable UTF-8 passes unchanged; "" gives "".
std::string EscapeControls(std::string_view text);

}  // namespace dishaim

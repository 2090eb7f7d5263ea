// What dishaim-sky's two search boxes share.
#pragma once

#include <QLineEdit>

namespace dishaim::sky {

// Gives a search box its clear button once it first holds text, where the
// button is shown: making the style's icon for it costs about 10 ms, a
// tenth of the window's start-up.
inline void ClearButtonOnceTyped(QLineEdit* box) {
  QObject::connect(box, &QLineEdit::textChanged, box, [box] {
    if (!box->isClearButtonEnabled()) box->setClearButtonEnabled(true);
  });
}

}  // namespace dishaim::sky

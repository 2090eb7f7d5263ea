// What dishaim-sky's two search boxes share.
#pragma once

#include <QLineEdit>

namespace dishaim::sky {

// Enough offers to choose from while typing; more is a longer name away.
inline constexpr int kMaxOffers = 12;

// A search box with its example, its name for a screen reader and its
// tooltip. Its clear button is made once it first holds text, where the
// button is shown: making the style's icon for it costs about 10 ms, a
// tenth of the window's start-up.
inline QLineEdit* NewSearchBox(QWidget* parent, const QString& objectName, const QString& example,
                               const QString& accessibleName, const QString& tip) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(objectName);
  box->setPlaceholderText(example);
  box->setAccessibleName(accessibleName);
  box->setToolTip(tip);
  QObject::connect(box, &QLineEdit::textChanged, box, [box] {
    if (!box->isClearButtonEnabled()) box->setClearButtonEnabled(true);
  });
  return box;
}

}  // namespace dishaim::sky

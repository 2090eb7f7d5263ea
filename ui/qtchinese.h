// Qt's own texts in Traditional Chinese, like every other text of the
// programs, whatever language the system is set to.
#pragma once

#include <QString>

namespace dishaim::ui {

// Installs Qt's Traditional Chinese translation (qtbase_zh_TW.qm) in the
// running application, so that what Qt draws itself (a text box's context
// menu, dialog buttons, the calendar, file dialogs) is Chinese too. Where
// the file is missing or unreadable nothing changes, quietly: those texts
// stay in English. Returns whether the translation was installed.
bool UseChineseQtTexts();
// The same, from the given folder instead of Qt's translations folder.
bool UseChineseQtTexts(const QString& folder);

}  // namespace dishaim::ui

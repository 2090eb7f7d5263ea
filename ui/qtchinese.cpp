#include "qtchinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace dishaim::ui {

bool UseChineseQtTexts() {
  return UseChineseQtTexts(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool UseChineseQtTexts(const QString& folder) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_zh_TW"), folder) &&
      QCoreApplication::installTranslator(translator)) {
    return true;
  }
  delete translator;
  return false;
}

}  // namespace dishaim::ui

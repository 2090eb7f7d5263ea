#include "fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <utility>

namespace dishaim::ui {

namespace {

// Each named face, and the face that draws it on this machine: itself where
// it is installed, else the first installed stand-in of the same style.
QHash<QString, QString> InstalledFaces() {
  const QList<std::pair<QString, QStringList>> standIns = {
      {QStringLiteral("新細明體"),
       {QStringLiteral("PMingLiU"), QStringLiteral("AR PL UMing TW"),
        QStringLiteral("AR PL UMing TW MBE")}},
      {QStringLiteral("標楷體"),
       {QStringLiteral("DFKai-SB"), QStringLiteral("AR PL UKai TW"),
        QStringLiteral("AR PL UKai TW MBE")}},
  };
  // Naming the installed face outright spares the font machinery a search
  // through fontconfig's aliases and fallbacks for every size used, which
  // is most of the window's start-up time. Qt's substitution table covers
  // a face asked for by name anywhere else.
  const QStringList installed = QFontDatabase::families();
  QHash<QString, QString> faces;
  for (const auto& [face, candidates] : standIns) {
    QFont::insertSubstitutions(face, candidates);
    faces.insert(face, face);
    if (installed.contains(face)) continue;
    for (const QString& candidate : candidates) {
      if (installed.contains(candidate)) {
        faces.insert(face, candidate);
        break;
      }
    }
  }
  return faces;
}

}  // namespace

QFont FontFor(const FontChoice& choice) {
  static const QHash<QString, QString> faces = InstalledFaces();
  const QString face = QString::fromUtf8(choice.face);
  QFont font(faces.value(face, face));
  font.setPointSizeF(choice.points);
  font.setBold(choice.bold);
  // Unhinted outlines: the Chinese faces look the same at these sizes, and
  // their hinting instructions cost start-up time.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace dishaim::ui

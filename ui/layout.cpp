#include "layout.h"

#include <QFontDatabase>
#include <QHash>
#include <QScreen>
#include <QStyle>
#include <QStringList>
#include <utility>

namespace dishaim::ui {

namespace {

constexpr FontChoice kDefault{nullptr, 0, false};
constexpr FontChoice kNone = kDefault;  // picture buttons show no text
constexpr FontChoice kMing12{"新細明體", 12, false};
constexpr FontChoice kMing11Bold{"新細明體", 11.25, true};
constexpr FontChoice kMing9Bold{"新細明體", 9.75, true};
constexpr FontChoice kMing8{"新細明體", 8.25, false};
constexpr FontChoice kMing8Bold{"新細明體", 8.25, true};
constexpr FontChoice kKai14Bold{"標楷體", 14.25, true};
constexpr FontChoice kMing12Bold{"新細明體", 12, true};

// Left, top, width, height in twips, relative to the container.
constexpr ControlEntry kMainForm[] = {
    {"Command3", 0, nullptr, {120, 0, 3855, 375}, kKai14Bold},
    {"Frame1", 0, nullptr, {120, 480, 1815, 975}, kMing11Bold},
    {"Option3", 0, "Frame1", {1080, 360, 735, 180}, kDefault},
    {"Option4", 0, "Frame1", {1080, 600, 735, 225}, kDefault},
    {"Label2", 0, "Frame1", {1200, 0, 495, 255}, kDefault},
    {"Skysat_lon", 0, nullptr, {240, 840, 975, 375}, kMing12},
    {"Frame3", 0, nullptr, {2040, 480, 1935, 1575}, kMing11Bold},
    {"Label8", 0, "Frame3", {120, 480, 615, 255}, kMing8Bold},
    {"Label9", 0, "Frame3", {120, 1080, 615, 255}, kMing8Bold},
    {"Text2", 0, nullptr, {2760, 840, 1095, 375}, kMing12},
    {"Text1", 0, nullptr, {2760, 1440, 1095, 375}, kMing12},
    {"Label6", 0, nullptr, {120, 1560, 1935, 495}, kMing9Bold},
    {"Frame2", 0, nullptr, {120, 1800, 1815, 735}, kMing9Bold},
    {"Longitude_Val", 0, "Frame2", {120, 240, 945, 360}, kMing12},
    {"Option1", 0, "Frame2", {1080, 240, 735, 180}, kDefault},
    {"Option2", 0, "Frame2", {1080, 480, 735, 180}, kDefault},
    {"Frame4", 0, nullptr, {120, 2640, 1815, 735}, kMing12Bold},
    {"Latitude_Val", 0, "Frame4", {120, 240, 945, 360}, kMing12},
    {"N_Long", 1, "Frame4", {1080, 240, 660, 270}, kDefault},
    {"S_Long", 2, "Frame4", {1080, 480, 705, 180}, kDefault},
    {"Cacul", 0, nullptr, {2040, 2160, 1935, 375}, kNone},
    {"Exit", 0, nullptr, {2040, 2520, 975, 495}, kNone},
    {"Command2", 0, nullptr, {3000, 2520, 975, 495}, kNone},
    {"Command1", 0, nullptr, {2040, 3000, 1935, 375}, kNone},
    {"Text5", 0, nullptr, {120, 3480, 3015, 255}, kMing8},
    {"Text6", 0, nullptr, {120, 3720, 3015, 270}, kDefault},
    {"Label7", 0, nullptr, {3240, 3480, 735, 375}, kDefault},
    {"StatusBar1", 0, nullptr, {0, 3930, 4065, 495}, kMing8Bold},
};

}  // namespace

QRect TwipsToPixels(const TwipsRect& r) {
  return QRect(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width),
               TwipsToPixels(r.height));
}

std::span<const ControlEntry> MainFormControls() { return kMainForm; }

namespace {

// The face each design face is drawn with here; see InstallFontSubstitutes().
QHash<QString, QString>& InstalledFaces() {
  static QHash<QString, QString> faces;
  return faces;
}

}  // namespace

void CentreOnScreen(QWidget* window) {
  if (const QScreen* screen = window->screen()) {
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                            screen->availableGeometry()));
  }
}

QFont FontFor(const FontChoice& choice) {
  const FontChoice& chosen = choice.face ? choice : kDefaultDialogFont;
  const QString face = QString::fromUtf8(chosen.face);
  QFont font(InstalledFaces().value(face, face));
  font.setPointSizeF(chosen.points);
  font.setBold(chosen.bold);
  // Unhinted outlines: the Chinese faces look the same at these sizes, and
  // their hinting instructions cost start-up time.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

void InstallFontSubstitutes() {
  // Windows has the faces themselves; elsewhere the AR PL faces (Debian's
  // fonts-arphic-uming and fonts-arphic-ukai) are the same styles.
  const QList<std::pair<QString, QStringList>> substitutes = {
      {QStringLiteral("新細明體"),
       {QStringLiteral("PMingLiU"), QStringLiteral("AR PL UMing TW"),
        QStringLiteral("AR PL UMing TW MBE")}},
      {QStringLiteral("標楷體"),
       {QStringLiteral("DFKai-SB"), QStringLiteral("AR PL UKai TW"),
        QStringLiteral("AR PL UKai TW MBE")}},
  };
  // Naming the installed face outright spares the font machinery a search
  // through fontconfig's aliases and fallbacks for every size used, which
  // is most of the window's start-up time. Qt's own substitution table
  // still covers fonts asked for by name anywhere else.
  const QStringList installed = QFontDatabase::families();
  for (const auto& [face, candidates] : substitutes) {
    QFont::insertSubstitutions(face, candidates);
    if (installed.contains(face)) continue;
    for (const QString& candidate : candidates) {
      if (installed.contains(candidate)) {
        InstalledFaces().insert(face, candidate);
        break;
      }
    }
  }
}

}  // namespace dishaim::ui

#include "frmabout.h"

#include "controls.h"
#include "dishaim/version.h"
#include "picturebutton.h"

namespace dishaim::ui {

namespace {

inline constexpr int kAboutClientWidth = 5730;
inline constexpr int kAboutClientHeight = 3525;

// The picture's words, for screen readers.
constexpr ControlRow kAboutControls[] = {
    // name, index, kind, container, place, font,
    //   text, tooltip, spoken name, description, tab, layer, selected
    {"cmdOK", 0, ControlKind::kPictureButton, nullptr, {45, 0, 5700, 3465}, kDefaultDialogFont,
     ":/dishaim/about.png", nullptr, "已了解",
     "同步衛星接收天線方位角／仰角計算，版本 " DISHAIM_VERSION_TEXT "。本程式讓衛星電視接收愛好者，"
     "不必再查閱圖表，只要輸入衛星與天線所在的經緯度，就能算出接收天線對準衛星的"
     "方位角與仰角。聯絡：" DISHAIM_CONTACT_ADDRESS "。注意：計算結果僅供參考。"
     "架設天線時請注意安全，並以實際訊號強度微調指向。",
     1, Layer::kNormal, false},
};
static_assert(WellFormed(kAboutControls));

}  // namespace

frmAbout::frmAbout(QWidget* parent)
    // A fixed dialog border without minimize or maximize boxes; as a dialog
    // of the main window it stays out of the task bar.
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("關於我的應用程式"));
  // Closing destroys the window, whether by cmdOK, the close box or Escape
  // (which QDialog turns into reject(), and that closes it the same way).
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(TwipsToPixels(kAboutClientWidth), TwipsToPixels(kAboutClientHeight));

  controls_ = std::make_unique<ControlSet>(this, kAboutControls);
  auto* cmdOK = controls_->As<PictureButton>(RowOf(kAboutControls, "cmdOK"));
  cmdOK->SetPressedPicture(QStringLiteral(":/dishaim/about-pressed.png"));
  // In a dialog the focused button takes Enter; Space presses it anyway.
  cmdOK->setAutoDefault(true);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

  CentreOnScreen(this);
  cmdOK->setFocus();
}

frmAbout::~frmAbout() = default;

void frmAbout::cmdOK_Click() { close(); }

}  // namespace dishaim::ui

#include "frmabout.h"


#include "layout.h"
#include "picturebutton.h"

namespace dishaim::ui {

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

  cmdOK = new PictureButton(QStringLiteral(":/dishaim/about.png"), QSize(376, 228), this,
                            QStringLiteral(":/dishaim/about-pressed.png"));
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  // The picture's words, for screen readers.
  cmdOK->setAccessibleName(QStringLiteral("已了解"));
  cmdOK->setAccessibleDescription(QStringLiteral(
      "同步衛星接收天線方位角／仰角計算，版本 2.01.01。本程式讓衛星電視接收愛好者，"
      "不必再查閱圖表，只要輸入衛星與天線所在的經緯度，就能算出接收天線對準衛星的"
      "方位角與仰角。聯絡：dishaim@example.org。注意：計算結果僅供參考。"
      "架設天線時請注意安全，並以實際訊號強度微調指向。"));
  // In a dialog the focused button takes Enter; Space presses it anyway.
  cmdOK->setAutoDefault(true);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

  PlaceControls();
  CentreOnScreen(this);
  cmdOK->setFocus();
}

void frmAbout::PlaceControls() {
  setFixedSize(TwipsToPixels(kAboutClientWidth), TwipsToPixels(kAboutClientHeight));
  cmdOK->setGeometry(TwipsToPixels(kAboutButton));
}

void frmAbout::cmdOK_Click() { close(); }

}  // namespace dishaim::ui

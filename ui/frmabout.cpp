#include "frmabout.h"

#include <QScreen>
#include <QStyle>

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
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);

  cmdOK = new PictureButton(QStringLiteral(":/dishaim/about.png"), QSize(376, 228), this,
                            QStringLiteral(":/dishaim/about-pressed.png"));
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  // In a dialog the focused button takes Enter; Space presses it anyway.
  cmdOK->setAutoDefault(true);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

  PlaceControls();
  CentreOnScreen();
  cmdOK->setFocus();
}

void frmAbout::PlaceControls() {
  setFixedSize(TwipsToPixels(kAboutClientWidth), TwipsToPixels(kAboutClientHeight));
  cmdOK->setGeometry(TwipsToPixels(kAboutButton));
}

void frmAbout::CentreOnScreen() {
  if (const QScreen* screen = this->screen()) {
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen->availableGeometry()));
  }
}

// Escape, too, closes the window: QDialog rejects on Escape, and a dialog
// deleted on close is deleted then as well.
void frmAbout::cmdOK_Click() { close(); }

}  // namespace dishaim::ui

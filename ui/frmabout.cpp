#include "frmabout.h"

#include <QGuiApplication>

#if defined(DISHAIM_X11_TASK_BAR) && QT_CONFIG(xcb)
#define DISHAIM_ASK_X11 1
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#endif

#include "controls.h"
#include "dishaim/version.h"
#include "picturebutton.h"

namespace dishaim::ui {

namespace {

// A window of its own gets a task bar entry; the About window keeps out of
// the task bar. On X11 the window manager is asked before the window is
// first shown, which Qt leaves in place; elsewhere nothing is done.
void KeepOutOfTaskBar([[maybe_unused]] QWidget* window) {
#if defined(DISHAIM_ASK_X11)
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  const auto atom = [connection](const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
  };
  const xcb_atom_t state = atom("_NET_WM_STATE");
  const xcb_atom_t skipTaskBar = atom("_NET_WM_STATE_SKIP_TASKBAR");
  if (state == XCB_ATOM_NONE || skipTaskBar == XCB_ATOM_NONE) return;
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window->winId()),
                      state, XCB_ATOM_ATOM, 32, 1, &skipTaskBar);
  xcb_flush(connection);
#endif
}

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

frmAbout::frmAbout()
    // A window of its own, not a dialog of the main window: a dialog would
    // stay above the main window, covering its boxes, and be minimised with
    // it. A fixed border without minimize or maximize boxes.
    : QDialog(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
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

  KeepOutOfTaskBar(this);
  CentreOnScreen(this);
  cmdOK->setFocus();
}

frmAbout::~frmAbout() = default;

void frmAbout::cmdOK_Click() { close(); }

}  // namespace dishaim::ui

/*
 * Keeps at most one Help window, which Instance builds and opens whenever the weak pointer is null
 * or the window is closed. Construction sets the frame and the shared menu bar, then fills a
 * small-tab panel with six read-only bordered text areas, one per caption, and shows the first
 * tab. While this window is in front its enabling pass turns on the File close item, whose action
 * closes the window.
 */
#include "shell/HelpWindow.h"

#include <QPointer>

#include "shell/HelpTexts.h"
#include "shell/Menu.h"

namespace {

QPointer<HelpWindow> openHelp;

}  // namespace

HelpWindow* HelpWindow::Instance() {
  if (!openHelp || openHelp->IsClosed()) {
    openHelp = new HelpWindow;
    openHelp->Open();
  }
  return openHelp;
}

HelpWindow::HelpWindow() {
  Layout();
  CreateControls();
}

void HelpWindow::Layout() {
  SetTitle(QString::fromUtf8("もくせなの説明"));
  SetContentSize(400, 370);
  SetFrame(FrameDocument);
  SetCloseButton(true);
  SetMinimizeButton(true);
  SetPlacement(PlacementParent);
  SetBackColor(QColor(0xFF, 0xFF, 0xFF));
  SetVisible(true);
  SetMenuBar(Menu::Instance());
}

void HelpWindow::CreateControls() { _CreateControls0(); }

void HelpWindow::_CreateControls0() {
  tabPanel1_ = new platform::TabPanel(Content());
  tabPanel1_->setObjectName("TabPanel1");
  tabPanel1_->setGeometry(0, 1, 400, 369);
  tabPanel1_->SetTextFont("System", 9);
  tabPanel1_->SetSmallTabs(true);
  // Six CR-separated captions, the same count as HelpTexts::Count, so page i holds text i.
  tabPanel1_->SetCaptions(QString::fromUtf8("目的\r操作\r解説\r履歴\r使用条件\r感謝"));
  tabPanel1_->setFocusPolicy(Qt::TabFocus);

  for (int i = 0; i < HelpTexts::Count; ++i) {
    auto* area = new platform::TextArea;
    editFields_[i] = area;
    area->setObjectName(QString("EditField%1").arg(i + 1));
    area->SetTextFont("System", 12);
    area->SetReadOnly(true);
    area->SetBorder(true);
    area->SetScrollbars(true, false);
    area->SetAcceptTabs(false);
    area->SetFocusRing(false);
    QPalette colours = area->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    area->setPalette(colours);
    area->SetHideSelection(true);
    area->SetText(HelpTexts::Text(i));
    // Every page gets the same rectangle, below the tab strip.
    tabPanel1_->Place(area, i, QRect(6, 23, 388, 342));
  }
  tabPanel1_->SetValue(0);
}

void HelpWindow::AddMenuHandlers() {
  AddMenuHandler("FileClose", [this](int32_t) { return _FileClose_Action(); });
}

void HelpWindow::Event_EnableMenuItems() {
  if (platform::MenuItem* item = FileClose()) item->Enable();
}

bool HelpWindow::_FileClose_Action() {
  Close();
  return false;
}

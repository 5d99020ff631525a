/*
 * Builds tab pages from CR-separated captions and keeps a list of controls placed on those pages
 * in form coordinates. PlaceAll turns each rectangle into page coordinates by subtracting the
 * page's offset within the form. It runs after each placement and on every show and resize, since
 * page offsets change with layout.
 */
#include "platform/TabPanel.h"

#include <QTabBar>

namespace platform {

TabPanel::TabPanel(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, [this](int) {
    if (Change) Change(*this);
  });
}

void TabPanel::SetCaptions(const QString& crSeparated) {
  // Each piece, including an empty one between two CRs, becomes a tab added after any existing
  // ones.
  for (const QString& caption : crSeparated.split(QLatin1Char('\r'))) {
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    addTab(page, caption);
  }
}

void TabPanel::SetValue(int panel) {
  if (panel >= 0 && panel < count()) setCurrentIndex(panel);
}

void TabPanel::SetSmallTabs(bool on) {
  // With expanding off, each tab is only as wide as its caption.
  tabBar()->setExpanding(!on);
  tabBar()->setElideMode(Qt::ElideNone);
}

void TabPanel::Place(QWidget* control, int panel, const QRect& inForm) {
  if (!control || panel < 0 || panel >= count()) return;
  control->setParent(widget(panel));
  // The QPointer turns null if the control is destroyed, and PlaceAll then skips it.
  placed_.push_back({control, panel, inForm});
  PlaceAll();
  control->show();
}

void TabPanel::PlaceAll() {
  for (const Placement& p : placed_) {
    QWidget* page = widget(p.panel);
    // A control since moved to another parent is left where it is.
    if (!p.control || !page || p.control->parentWidget() != page) continue;
    QWidget* form = parentWidget() ? parentWidget() : this;
    const QPoint pageOnForm = page->mapTo(form, QPoint(0, 0));
    // A page at (10, 30) on the form puts a control meant for (50, 80) at (40, 50) on the page.
    p.control->setGeometry(p.inForm.translated(-pageOnForm));
  }
}

// The pages get their final place only when the panel is laid out, which Qt does on
// showing and resizing; the controls follow afterwards.
void TabPanel::showEvent(QShowEvent* event) {
  QTabWidget::showEvent(event);
  PlaceAll();
}

void TabPanel::resizeEvent(QResizeEvent* event) {
  QTabWidget::resizeEvent(event);
  PlaceAll();
}

}  // namespace platform

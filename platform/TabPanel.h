#pragma once
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTabWidget>
#include <functional>
#include <vector>

#include "platform/ControlStyle.h"

namespace platform {

// A tab panel whose tabs each show the controls placed on them. Change is raised
// whenever the shown tab changes, whether the user clicked a tab or code called
// SetValue, so both take the same path.
class TabPanel : public QTabWidget {
 public:
  explicit TabPanel(QWidget* parent = nullptr);

  std::function<void(TabPanel& sender)> Change;

  // One tab per caption; the design text separates them with CR.
  void SetCaptions(const QString& crSeparated);
  int PanelCount() const { return count(); }
  QString Caption(int panel) const { return tabText(panel); }

  int Value() const { return currentIndex(); }
  // An index outside the tabs is ignored.
  void SetValue(int panel);

  void SetTextFont(const QString& family, int size) { ApplyTextFont(*this, family, size); }
  void SetSmallTabs(bool on);

  // Puts a control on a tab at a rectangle given in the coordinates of the widget the
  // panel sits on (the form), as forms are designed; it stays there whatever the tab
  // bar's height.
  void Place(QWidget* control, int panel, const QRect& inForm);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Placement {
    QPointer<QWidget> control;
    int panel;
    QRect inForm;
  };
  void PlaceAll();
  std::vector<Placement> placed_;
};

}  // namespace platform

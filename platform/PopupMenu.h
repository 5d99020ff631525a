#pragma once
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ControlStyle.h"

namespace platform {

// A pop-up menu of text items, of which one or none (index -1, shown empty) is selected.
// Change is raised on every change of the selected item, whether the user chose it or
// code called SetListIndex, so both take the same path. SetListIndexWithoutChange moves
// the selection from code and raises nothing: for showing a value that is not a choice.
class PopupMenu : public Control<QComboBox> {
 public:
  explicit PopupMenu(QWidget* parent = nullptr);

  std::function<void(PopupMenu& sender)> Change;

  // Replaces the items; none is selected afterwards (Change is raised if one was).
  void SetItems(const QStringList& texts);
  int ItemCount() const { return count(); }

  int ListIndex() const { return currentIndex(); }
  // An index outside the items selects none.
  void SetListIndex(int index);
  void SetListIndexWithoutChange(int index);
  // The selected item's text; empty when none is selected.
  QString Text() const { return currentText(); }


 private:
  bool quiet_ = false;
};

}  // namespace platform

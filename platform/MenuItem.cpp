#include "platform/MenuItem.h"

#include <QAction>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>

#include "platform/Application.h"

namespace platform {

MenuItem::MenuItem() : action_(new QAction) {
  QObject::connect(action_, &QAction::triggered, [this] {
    // Qt flips a checkable action when it is chosen; the check mark is the program's.
    if (action_->isCheckable()) action_->setChecked(checked_);
    Choose();
  });
}

MenuItem::MenuItem(const QString& text) : MenuItem() { SetText(text); }

MenuItem::~MenuItem() {
  children_.clear();
  if (menu_) action_->setMenu(static_cast<QMenu*>(nullptr));
  delete menu_;
  delete action_;
}

void MenuItem::SetText(const QString& text) {
  text_ = text;
  action_->setSeparator(IsSeparator());
  if (menu_) menu_->setTitle(text_);
  UpdateActionText();
}

void MenuItem::SetKeyboardShortcut(const QString& shortcut) {
  shortcut_ = shortcut;
  UpdateActionText();
}

QString MenuItem::ShortcutSequence() const {
  if (shortcut_.isEmpty()) return {};
  QString sequence = shortcut_;
  sequence.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"), Qt::CaseInsensitive);
  return sequence;
}

void MenuItem::UpdateActionText() {
  // A separator's "-" is its kind, not a caption.
  if (IsSeparator()) {
    action_->setText(QString());
    return;
  }
  // The shortcut is shown after a tab but not registered with Qt: the window runs it,
  // after a menu-enabling pass.
  QString shown = text_;
  shown.replace(QLatin1Char('&'), QLatin1String("&&"));
  const QString sequence = ShortcutSequence();
  if (!sequence.isEmpty())
    shown += QLatin1Char('\t') + QKeySequence(sequence).toString(QKeySequence::NativeText);
  action_->setText(shown);
}

bool MenuItem::Enabled() const { return action_->isEnabled(); }

void MenuItem::SetEnabled(bool on) { action_->setEnabled(on); }

bool MenuItem::Checked() const { return checked_; }

void MenuItem::SetChecked(bool on) {
  checked_ = on;
  // Checkable only while marked: a checkable item shows an empty box when unmarked,
  // which the items never marked do not.
  action_->setCheckable(on);
  action_->setChecked(on);
}

MenuItem* MenuItem::Item(int32_t i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return children_[static_cast<size_t>(i)].get();
}

MenuItem* MenuItem::Append(std::unique_ptr<MenuItem> child) {
  if (!child) return nullptr;
  MenuItem* added = child.get();
  added->parent_ = this;
  children_.push_back(std::move(child));
  ChildAppended(*added);
  return added;
}

void MenuItem::ChildAppended(MenuItem& child) { MakeSubmenu()->addAction(child.action_); }

void MenuItem::Remove(int32_t i) {
  if (i < 0 || i >= Count()) return;
  children_.erase(children_.begin() + i);
}

MenuItem* MenuItem::Child(const QString& name) const {
  for (const auto& child : children_)
    if (child->name_ == name) return child.get();
  return nullptr;
}

MenuItem* MenuItem::Find(const QString& name) {
  if (name_ == name) return this;
  for (const auto& child : children_)
    if (MenuItem* found = child->Find(name)) return found;
  return nullptr;
}

MenuItem* MenuItem::Find(const QString& name, int32_t index) {
  if (name_ == name && index_ == index) return this;
  for (const auto& child : children_)
    if (MenuItem* found = child->Find(name, index)) return found;
  return nullptr;
}

QMenu* MenuItem::MakeSubmenu() {
  if (!menu_) {
    menu_ = new QMenu(text_);
    action_->setMenu(menu_);
  }
  return menu_;
}

namespace {
std::function<MenuItem*(MenuItem&)>& PopUpChooser() {
  static std::function<MenuItem*(MenuItem&)> chooser;
  return chooser;
}
}  // namespace

void MenuItem::SetPopUpChooserForTests(std::function<MenuItem*(MenuItem& menu)> chooser) {
  PopUpChooser() = std::move(chooser);
}

MenuItem* MenuItem::PopUp() {
  if (!menu_ || children_.empty()) return nullptr;
  Application::EnableMenuItems();
  QAction* chosen = nullptr;
  if (PopUpChooser()) {
    MenuItem* item = PopUpChooser()(*this);
    if (!item || item->Parent() != this || !item->Enabled() || item->IsSeparator()) return nullptr;
    chosen = item->action_;
    item->Choose();
  } else {
    chosen = menu_->exec(QCursor::pos());
  }
  if (!chosen) return nullptr;
  // The chosen item's action has run and may have rebuilt this menu: compare only.
  for (const auto& child : children_)
    if (child->action_ == chosen) return child.get();
  return nullptr;
}

bool MenuItem::Choose() {
  if (!Enabled() || IsSeparator()) return false;
  // The item's own action may remove it from its menu, and so destroy it.
  const QString name = name_;
  const int32_t index = index_;
  if (Event_Action()) return true;
  return Application::DispatchMenuCommand(name, index);
}

bool QuitMenuItem::Event_Action() {
  Application* app = Application::Instance();
  if (!app) return false;
  app->Quit();  // a window may refuse; the command is handled all the same
  return true;
}

}  // namespace platform

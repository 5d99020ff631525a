#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace platform {

// One entry of a menu tree: a menu of the bar, an item, a separator (caption "-") or an
// item holding a submenu. Each is backed by a QAction; an item gets a QMenu of its own
// when its first child is appended. Items own their children.
//
// Choosing an item runs, until one answers true: the item's Event_Action, the front
// window's handler bound to the item's name, the application's handler of that name.
class MenuItem {
 public:
  static constexpr int32_t NoIndex = -1;

  MenuItem();
  explicit MenuItem(const QString& text);
  virtual ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  const QString& Name() const { return name_; }
  void SetName(const QString& name) { name_ = name; }
  // NoIndex unless the item is one of an array of items sharing a name.
  int32_t Index() const { return index_; }
  void SetIndex(int32_t index) { index_ = index; }
  bool HasIndex() const { return index_ != NoIndex; }

  const QString& Text() const { return text_; }
  void SetText(const QString& text);
  bool IsSeparator() const { return text_ == QLatin1String("-"); }

  // "Cmd+W" notation; Cmd means Ctrl here. Empty for none.
  const QString& KeyboardShortcut() const { return shortcut_; }
  void SetKeyboardShortcut(const QString& shortcut);
  // The Qt form of the shortcut ("Ctrl+W"), empty for none.
  QString ShortcutSequence() const;

  // On: every menu-enabling pass enables the item. Off: every pass starts with it
  // disabled and only a handler of that pass may enable it.
  bool AutoEnable() const { return autoEnable_; }
  void SetAutoEnable(bool on) { autoEnable_ = on; }

  bool Enabled() const;
  void SetEnabled(bool on);
  void Enable() { SetEnabled(true); }
  bool Checked() const;
  void SetChecked(bool on);

  // Children, in the order of appending.
  int32_t Count() const { return static_cast<int32_t>(children_.size()); }
  // Null when i is out of range.
  MenuItem* Item(int32_t i) const;
  // Takes ownership. Null is ignored.
  MenuItem* Append(std::unique_ptr<MenuItem> child);
  // Removes and destroys the child at i; out of range does nothing.
  void Remove(int32_t i);
  MenuItem* Parent() const { return parent_; }

  // A direct child by name; null when none.
  MenuItem* Child(const QString& name) const;
  // This item or a descendant, depth first, by name (and index); null when none.
  MenuItem* Find(const QString& name);
  MenuItem* Find(const QString& name, int32_t index);

  // Shows the item's submenu at the mouse and waits for the user; a chosen item runs
  // its action as from the menu bar. Answers the chosen item, or null (dismissed, or
  // no children).
  MenuItem* PopUp();
  // Test seam: while set, PopUp shows nothing and takes the chooser's answer (a child of
  // the menu, or null to dismiss it) as the user's choice. An empty function removes it.
  static void SetPopUpChooserForTests(std::function<MenuItem*(MenuItem& menu)> chooser);

  // Runs the command as if the user chose the item; answers whether someone handled it.
  // A disabled item does nothing and answers false.
  bool Choose();

  QAction* Action() const { return action_; }
  QMenu* Submenu() const { return menu_; }
  // Makes the item's QMenu now, children or not (a menu of the bar always has one).
  QMenu* MakeSubmenu();

 protected:
  // The item's own handler; true means handled, and the handlers bound to its name
  // are not asked.
  virtual bool Event_Action() { return false; }
  // Shows a newly appended child; an item shows it in its own submenu.
  virtual void ChildAppended(MenuItem& child);

 private:
  void UpdateActionText();

  QString name_;
  int32_t index_ = NoIndex;
  QString text_;
  QString shortcut_;
  bool autoEnable_ = true;
  QAction* action_ = nullptr;  // owned
  QMenu* menu_ = nullptr;      // owned, made on demand
  bool checked_ = false;
  MenuItem* parent_ = nullptr;
  std::vector<std::unique_ptr<MenuItem>> children_;
};

// Kinds the platform treats specially only in where it may show them; here they are
// plain items. The quit item's command is the application's Quit.
class QuitMenuItem : public MenuItem {
 public:
  using MenuItem::MenuItem;

 protected:
  bool Event_Action() override;
};

class AppleMenuItem : public MenuItem {
 public:
  using MenuItem::MenuItem;
};

}  // namespace platform

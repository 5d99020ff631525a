// The roster as a user meets it in the whole program, offscreen, with a fresh
// Preferences folder: two people registered in "対戦設定", seated from the turn menus,
// a game played by presses on the field, its count in the panel and the record list,
// and all of it back after a restart.
#include <QInputMethodEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <optional>

#include "ProgramFixture.h"
#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "roster/GamePlayerEntryInterface.h"
#include "roster/GamePlayerEntryWindow.h"

namespace {

const std::string Records = "もくせなの記録";

class RosterWholeProgramTest : public WholeProgramTest {
 protected:
  // As main starts the program, with the test as its clock, past the start-up wait.
  void SetUp() override {
    WholeProgramTest::SetUp();
    Tick(5);
  }
  void Start() {
    WholeProgramTest::Start();
    Tick(5);
  }

  GamePlayerEntryWindow* Settings() const { return window->TheGamePlayerEntry()->RefWindow(); }
  // A click on a player icon of the panel pops up that turn's menu; the user takes the
  // item of this name.
  void SeatFromPanel(int32_t turn, const QString& name) {
    platform::MenuItem::SetPopUpChooserForTests([&](platform::MenuItem& menu) -> platform::MenuItem* {
      for (int32_t i = 0; i < menu.Count(); ++i)
        if (menu.Item(i)->Text() == name) return menu.Item(i);
      ADD_FAILURE() << "no item " << name.toStdString() << " in " << menu.Name().toStdString();
      return nullptr;
    });
    QTest::mouseClick(Panel(), Qt::LeftButton, {}, turn == TurnFirst ? QPoint(10, 15) : QPoint(422, 15));
    platform::MenuItem::SetPopUpChooserForTests([](platform::MenuItem&) { return nullptr; });
  }

  // ---- In the settings window

  void ClickRow(platform::ListBox* box, int row, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(box->viewport(), Qt::LeftButton, keys, box->visualItemRect(box->topLevelItem(row)).center());
  }
  void Deselect() {
    platform::ListBox* box = Settings()->PlayerEntryBox();
    if (box->ListIndex() >= 0) ClickRow(box, box->ListIndex(), Qt::ControlModifier);
  }
  void Press(platform::PushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void TickBox(platform::CheckBox* check) {
    QStyleOptionButton option;
    option.initFrom(check);
    QTest::mouseClick(check, Qt::LeftButton, {},
                      check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check).center());
  }
  void TypeName(const QString& text) {
    platform::TextField* field = Settings()->EntryNameField();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
  }
  void LevelAlways() {
    platform::PopupMenu* popup = Settings()->EntryLevelPopup();
    popup->setFocus();
    while (popup->ListIndex() > 0) QTest::keyClick(popup, Qt::Key_Up);
  }
  std::vector<std::string> RosterRows() const {
    std::vector<std::string> rows;
    const platform::ListBox* box = Settings()->PlayerEntryBox();
    for (int i = 0; i < box->RowCount(); ++i)
      rows.push_back((box->Cell(i, 0) + " " + box->Cell(i, 1)).toStdString());
    return rows;
  }
  std::vector<std::string> RecordRowsOf(int row) {
    ClickRow(Settings()->PlayerEntryBox(), row);
    std::vector<std::string> rows;
    const platform::ListBox* box = Settings()->GameRecordBox();
    for (int k = 0; k < box->RowCount(); ++k) {
      QStringList cells;
      for (int c = 0; c < box->ColumnCount(); ++c) cells << box->Cell(k, c);
      rows.push_back(cells.join('|').toStdString());
    }
    return rows;
  }
  std::vector<std::string> TurnMenu(const char* name) {
    platform::Application::EnableMenuItems();
    std::vector<std::string> items;
    platform::MenuItem* menu = Item(name);
    for (int32_t i = 0; i < menu->Count(); ++i)
      items.push_back(menu->Item(i)->Text().toStdString() + (menu->Item(i)->Checked() ? " ✓" : ""));
    return items;
  }

  // ---- On the field

  // A block the mover may take: one that touches the mover's territory.
  std::optional<QPoint> MoveFor(int32_t turn) const {
    const CellGrid& cells = Field()->RefCells();
    const int32_t own = -1 - turn;
    for (int32_t x = 0; x < FieldColumns; ++x)
      for (int32_t y = 0; y < FieldRows; ++y) {
        if (cells[x][y] < 0) continue;
        if ((x > 0 && cells[x - 1][y] == own) || (x < FieldColumns - 1 && cells[x + 1][y] == own) ||
            (y > 0 && cells[x][y - 1] == own) || (y < FieldRows - 1 && cells[x][y + 1] == own))
          return QPoint(FieldMargin + x * CellSize + CellSize / 2, FieldMargin + y * CellSize + CellSize / 2);
      }
    return std::nullopt;
  }
  // Plays the game to its end, each turn a press on a block the mover may take; answers
  // the result.
  int32_t PlayByPresses() {
    std::vector<int32_t> results;
    auto forward = Field()->GameEnded;
    Field()->GameEnded = [&, forward](GameField& f, int32_t result) {
      results.push_back(result);
      if (forward) forward(f, result);
    };
    bool menuSeenDisabled = false;
    for (int ticks = 0; Field()->RefGamePhase() != PhaseIdle && ticks < 20000; ++ticks) {
      if (Field()->RefGamePhase() == PhaseMove && Field()->RefCurrentX() < 0) {
        if (!menuSeenDisabled) {
          platform::Application::EnableMenuItems();
          EXPECT_FALSE(Item("GameMenuPlayerEntry")->Enabled()) << "no settings during a game";
          menuSeenDisabled = true;
        }
        const std::optional<QPoint> at = MoveFor(Field()->RefGameTurn());
        if (!at) break;
        QTest::mouseClick(Field(), Qt::LeftButton, {}, *at);
      }
      Tick();
    }
    Field()->GameEnded = forward;
    EXPECT_EQ(Field()->RefGamePhase(), PhaseIdle) << "the game ended";
    EXPECT_EQ(results.size(), 1u);
    return results.empty() ? -1 : results.front();
  }

  // The panel shows exactly these names and counts: drawn again with them, it does not
  // change; drawn with other counts, it does.
  void ExpectPanel(const QString& first, const QString& second, int32_t win0, int32_t win1) {
    const QImage shown = Panel()->RefOffscreenPicture()->Image().copy();
    Panel()->SetGameRecord(first, second, win0 + 1, win1);
    EXPECT_NE(Panel()->RefOffscreenPicture()->Image(), shown) << "the counts show";
    Panel()->SetGameRecord(first, second, win0, win1);
    EXPECT_EQ(Panel()->RefOffscreenPicture()->Image(), shown)
        << first.toStdString() << " " << win0 << ", " << second.toStdString() << " " << win1;
  }
};

}  // namespace

TEST_F(RosterWholeProgramTest, TwoPeopleRegisterPlayAndFindTheirRecordAfterARestart) {
  const QString sakura = QStringLiteral("さくら"), taro = QStringLiteral("たろう");

  // "対戦設定..." shows the settings window, centred over the main window.
  ASSERT_TRUE(ChooseFromMenu("GameMenuPlayerEntry"));
  ASSERT_TRUE(Settings());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Settings()));
  // Placement centres the window's own size; its frame may shift it by a few pixels.
  const QPoint offCentre = Settings()->frameGeometry().center() - window->frameGeometry().center();
  EXPECT_LE(offCentre.manhattanLength(), 6) << offCentre.x() << "," << offCentre.y();
  EXPECT_EQ(RosterRows(), (std::vector<std::string>{"権兵衛 "}));

  for (const QString& name : {sakura, taro}) {
    Deselect();
    Press(Settings()->NewEntryButton());
    TypeName(name);
    Press(Settings()->UpdateNameButton());
    LevelAlways();
  }
  TickBox(Settings()->EntryEnableCheck());
  EXPECT_EQ(RosterRows(), (std::vector<std::string>{"権兵衛 ", "さくら 常", "たろう 常"}));
  Press(Settings()->CloseButton());
  EXPECT_FALSE(Settings()->isVisible());
  EXPECT_EQ(TurnMenu("GameMenuTurn0"), (std::vector<std::string>{"権兵衛 ✓", "さくら", "たろう", "Mac"}));
  EXPECT_EQ(TurnMenu("GameMenuTurn1"), (std::vector<std::string>{"権兵衛", "さくら", "たろう", "Mac ✓"}));

  SeatFromPanel(TurnFirst, sakura);
  SeatFromPanel(TurnSecond, taro);
  EXPECT_EQ(TurnMenu("GameMenuTurn0")[1], "さくら ✓");
  EXPECT_EQ(TurnMenu("GameMenuTurn1")[2], "たろう ✓");
  ASSERT_EQ(Field()->RefPlayer(TurnFirst), PlayerTypeHuman);
  ASSERT_EQ(Field()->RefPlayer(TurnSecond), PlayerTypeHuman);
  ExpectPanel(sakura, taro, 0, 0);

  ASSERT_TRUE(ChooseFromMenu("GameMenuStart"));
  const int32_t result = PlayByPresses();
  ASSERT_TRUE(result == ResultFirstWon || result == ResultSecondWon);
  const int32_t win0 = result == ResultFirstWon ? 1 : 0, win1 = 1 - win0;
  ExpectPanel(sakura, taro, win0, win1);

  ASSERT_TRUE(ChooseFromMenu("GameMenuPlayerEntry")) << "offered again after the game";
  ASSERT_TRUE(Settings()->isVisible());
  const std::string w0 = std::to_string(win0), w1 = std::to_string(win1);
  const std::vector<std::string> sakuraRows{"1|たろう||先＿|" + w0 + "|" + w1 + "|0"};
  const std::vector<std::string> taroRows{"1|さくら||＿後|" + w1 + "|" + w0 + "|0"};
  EXPECT_EQ(RecordRowsOf(1), sakuraRows);
  EXPECT_EQ(RecordRowsOf(2), taroRows);

  ASSERT_TRUE(ChooseFromMenu("FileQuit"));
  Finish();
  const std::string written = "000\t1\t2\r1\t0\t権兵衛\t0\r1\t1\tさくら\t1\r1\t2\tたろう\t1\r2\t1\t2\t0\t" + w0 +
                              "\t" + w1 + "\t0\r";
  EXPECT_EQ(prefs->Read(Records), written);

  // The next run: the same roster, switched on, the record in the list and, with the
  // two seated again, in the panel.
  Start();
  ASSERT_TRUE(ChooseFromMenu("GameMenuPlayerEntry"));
  EXPECT_EQ(RosterRows(), (std::vector<std::string>{"権兵衛 ", "さくら 常", "たろう 常"}));
  EXPECT_TRUE(Settings()->EntryEnableCheck()->Value());
  EXPECT_EQ(RecordRowsOf(1), sakuraRows);
  EXPECT_EQ(RecordRowsOf(2), taroRows);
  Press(Settings()->CloseButton());
  EXPECT_EQ(TurnMenu("GameMenuTurn0"), (std::vector<std::string>{"権兵衛 ✓", "さくら", "たろう", "Mac"}));
  SeatFromPanel(TurnFirst, sakura);
  SeatFromPanel(TurnSecond, taro);
  ExpectPanel(sakura, taro, win0, win1);
  ASSERT_TRUE(ChooseFromMenu("FileQuit"));
  Finish();
  EXPECT_EQ(prefs->Read(Records), written) << "nothing changed, nothing rewritten";
}

TEST_F(RosterWholeProgramTest, AWindowManagersCloseOnlyHidesTheSettingsUntilTheMainWindowCloses) {
  ASSERT_TRUE(ChooseFromMenu("GameMenuPlayerEntry"));
  GamePlayerEntryWindow* settings = Settings();
  Press(settings->NewEntryButton());
  ASSERT_EQ(platform::Application::WindowCount(), 2);

  QCloseEvent fromWindowManager;
  QApplication::sendEvent(settings, &fromWindowManager);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(platform::Application::WindowCount(), 2);
  EXPECT_EQ(Settings(), settings);
  EXPECT_FALSE(settings->isVisible());
  // The next menu pass still reaches the roster through the facade.
  ASSERT_TRUE(ChooseFromMenu("GameMenuPlayerEntry"));
  EXPECT_TRUE(settings->isVisible());

  // The main window closed by hand closes the settings window, which writes the file.
  QCloseEvent byHand;
  QApplication::sendEvent(window, &byHand);
  EXPECT_EQ(platform::Application::WindowCount(), 0);
  EXPECT_EQ(prefs->Read(Records), "000\t0\t1\r1\t0\t権兵衛\t0\r1\t1\t1\t3\r");
}

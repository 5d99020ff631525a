// The roster in the whole program: seats chosen from the turn menus and the panel's
// player icons, people playing against the computer player, games counted for the
// seated pair, and what reaches the two files at quit.
#include <functional>

#include "ProgramFixture.h"
#include "roster/GamePlayerEntryInterface.h"
#include "roster/GamePlayerEntryWindow.h"

namespace {

// A panel of its own, told directly what the program's panel should show.
class ExpectedPanel {
 public:
  // The width matches the panel that the tests click at x 15 and 417. The offscreen is made in
  // Created, before Open, so Shows has a picture to copy.
  ExpectedPanel() {
    panel_.resize(432, 30);
    panel_.Created = [](OffscreenCanvas& c) { c.CreateOffscreen(8, true); };
    panel_.Open();
  }
  // It sets players, turn, availability and record in that order, then copies the image, so a
  // later call does not change an image already returned.
  QImage Shows(int32_t type0, int32_t type1, int32_t turn, bool avail, const QString& name0 = {},
               const QString& name1 = {}, int32_t win0 = 0, int32_t win1 = 0) {
    panel_.SetPlayer(type0, type1);
    panel_.SetTurn(turn);
    panel_.SetOperationAvail(avail);
    panel_.SetGameRecord(name0, name1, win0, win1);
    return panel_.RefOffscreenPicture()->Image().copy();
  }

 private:
  GamePanel panel_;
};

class RosterPlayTest : public WholeProgramTest {
 protected:
  void SetUp() override {
    WholeProgramTest::SetUp();
    expectedPanel = std::make_unique<ExpectedPanel>();  // once the pictures can be found
  }
  // The copy is a snapshot, so ticks after the call cannot change what is compared.
  QImage PanelShown() const { return Panel()->RefOffscreenPicture()->Image().copy(); }
  // A turn menu's items after a pass, as "name*" (checked) and "name-" (disabled).
  std::string TurnMenu(int32_t turn) {
    // The pass must run first: checks, enabled flags and captions are only brought up to date by
    // it, so without it the string would show the previous pass's state.
    platform::Application::EnableMenuItems();
    platform::MenuItem* menu = Item(turn == 0 ? "GameMenuTurn0" : "GameMenuTurn1");
    std::string s;
    // For example, "人間*- Mac" means 人間 is checked and disabled, while Mac is unchecked and
    // enabled.
    for (int32_t i = 0; i < menu->Count(); ++i) {
      const platform::MenuItem* item = menu->Item(i);
      s += (i ? " " : "") + item->Text().toStdString() + (item->Checked() ? "*" : "") +
           (item->Enabled() ? "" : "-");
    }
    return s;
  }
  bool ChooseSeat(int32_t turn, int32_t index) {
    // The index counts entries in the order TurnMenu prints them, starting at 0.
    return ChooseFromMenu(turn == 0 ? "GamePlayerEntryMenu0" : "GamePlayerEntryMenu1", index);
  }
  // Clicks a player icon and chooses the item at `index` of the menu that pops up.
  void ChooseFromIcon(int32_t turn, int32_t index) {
    // The chooser stands in for the user at the pop-up. It is reset to one that answers null, so a
    // later pop-up chooses nothing.
    platform::MenuItem::SetPopUpChooserForTests(
        [index](platform::MenuItem& menu) { return menu.Item(index); });
    QTest::mouseClick(Panel(), Qt::LeftButton, {}, QPoint(turn == 0 ? 15 : 417, 15));
    platform::MenuItem::SetPopUpChooserForTests([](platform::MenuItem&) { return nullptr; });
  }
  std::pair<int32_t, int32_t> FieldTypes() const {
    return {Field()->RefPlayer(TurnFirst), Field()->RefPlayer(TurnSecond)};
  }
  // Each pair is (first player, second player), matching FieldTypes.
  std::pair<int32_t, int32_t> Human_Mac{PlayerTypeHuman, PlayerTypeComputer};
  std::pair<int32_t, int32_t> Mac_Human{PlayerTypeComputer, PlayerTypeHuman};
  std::unique_ptr<ExpectedPanel> expectedPanel;
};

// Roster on, last ID 2: the main player, A (ID 1) and B (ID 2), both always offered;
// A as first player has beaten B 3 times and lost once; B as first player against A has
// 2 wins; A has 1 win and 4 losses as first player against Mac.
const std::string PlantedRecords =
    "0\t1\t2\r1\t0\t権兵衛\t0\r1\t1\tA\t1\r1\t2\tB\t1\r"
    "2\t1\t2\t0\t3\t1\t0\r2\t2\t1\t0\t2\t0\t0\r2\t1\t-1\t0\t1\t4\t0\r";

}  // namespace

TEST_F(RosterPlayTest, AFirstRunSeatsAPersonAgainstMacWhoPlaysItToTheEnd) {
  // Before any tick the program is still in its start-up wait, so every turn entry is disabled.
  EXPECT_EQ(TurnMenu(0), "人間*- Mac-") << "nothing to choose during the start-up wait";
  // Five ticks get past the start-up wait; two do not, as the table in the last test shows.
  Tick(5);
  EXPECT_EQ(FieldTypes(), Human_Mac);
  EXPECT_EQ(PanelShown(), expectedPanel->Shows(PlayerTypeHuman, PlayerTypeComputer, TurnNone, true))
      << "the types reach the panel; no names while the roster is off";
  EXPECT_EQ(TurnMenu(0), "人間*- Mac");
  EXPECT_EQ(TurnMenu(1), "人間 Mac*-");
  EXPECT_EQ(Item("GameMenuTurn0")->Text(), "先手（人間）");
  EXPECT_EQ(Item("GameMenuTurn1")->Text(), "後手（Mac）");

  // The person plays by presses; the panel follows the turn.
  int32_t result = ResultNone;
  // menusLockedInGame can only turn false at the single sample taken at tick 10.
  bool personTurnShown = false, menusLockedInGame = true;
  // The handler passed on to is restored after the loop, so the program's own end-of-game work
  // still runs.
  auto forward = Field()->GameEnded;
  Field()->GameEnded = [&, forward](GameField& f, int32_t r) {
    result = r;
    if (forward) forward(f, r);
  };
  ClickStartButton();
  int presses = 0;
  for (int t = 0; t < 20000 && result == ResultNone; ++t) {
    if (PressAMove()) {
      ++presses;
      if (!personTurnShown)
        personTurnShown = PanelShown() == expectedPanel->Shows(PlayerTypeHuman, PlayerTypeComputer, TurnFirst, false);
    }
    // Sampled once, at tick 10, when the game started by the click is under way.
    if (t == 10) menusLockedInGame = TurnMenu(0) == "人間*- Mac-" && TurnMenu(1) == "人間- Mac*-";
    Tick();
  }
  Field()->GameEnded = forward;
  ASSERT_NE(result, ResultNone) << "the game ended";
  EXPECT_GT(presses, 0);
  EXPECT_TRUE(personTurnShown) << "the panel marked the person's turn";
  EXPECT_TRUE(menusLockedInGame) << "every turn item disabled during the game";
  EXPECT_EQ(TurnMenu(0), "人間*- Mac") << "enabled again after it";

  // Quitting by the shortcut writes both files.
  QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(prefs->Read(SettingsFile), "00011");
  const auto records = prefs->Read(RecordsFile);
  ASSERT_TRUE(records);
  EXPECT_EQ(*records, "000\t0\t0\r1\t0\t権兵衛\t0\r");
  // That is 8 bytes for the first line plus 16 for the main player's line, whose name takes 9
  // bytes in UTF-8.
  EXPECT_EQ(records->size(), 24u);
}

TEST_F(RosterPlayTest, SeatsChosenFromTheTurnMenusAndTheIconsReachTheField) {
  Tick(5);
  // Index 1 seats Mac first and index 0 seats 人間 second, the reverse of the default seating.
  ASSERT_TRUE(ChooseSeat(0, 1));
  ASSERT_TRUE(ChooseSeat(1, 0));
  EXPECT_EQ(FieldTypes(), Mac_Human);
  EXPECT_EQ(PanelShown(), expectedPanel->Shows(PlayerTypeComputer, PlayerTypeHuman, TurnNone, true));
  EXPECT_EQ(TurnMenu(0), "人間 Mac*-");

  ASSERT_TRUE(ChooseFromMenu("GameMenuTurnX"));
  EXPECT_EQ(FieldTypes(), Human_Mac);
  // Index 0 of the second icon's pop-up is 人間, which leaves both seats human.
  ChooseFromIcon(TurnSecond, 0);
  EXPECT_EQ(FieldTypes(), std::make_pair(PlayerTypeHuman, PlayerTypeHuman));
  platform::Application::EnableMenuItems();
  EXPECT_FALSE(Item("GameMenuTurnX")->Enabled()) << "both turns on 人間: nothing to swap";
  ChooseFromIcon(TurnFirst, 1);
  EXPECT_EQ(FieldTypes(), Mac_Human);
  // The caption still shows the old type because no pass has run since the icon choice.
  EXPECT_EQ(Item("GameMenuTurn0")->Text(), "先手（人間）") << "captions follow at the next pass";
  platform::Application::EnableMenuItems();
  EXPECT_EQ(Item("GameMenuTurn0")->Text(), "先手（Mac）");
}

TEST_F(RosterPlayTest, TheStartUpChoiceChangesNothingNowAndSeatsMacFirstNextTime) {
  Tick(5);
  // Index 1 is the second start-up choice. It is stored for the next start, and the test checks it
  // is the only one checked.
  ASSERT_TRUE(ChooseFromMenu("GameMenuPlayerD", 1));
  EXPECT_EQ(FieldTypes(), Human_Mac) << "this run's seats stay";
  platform::Application::EnableMenuItems();
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Item("GameMenuPlayerD", i)->Checked(), i == 1) << i;
  ASSERT_TRUE(ChooseFromMenu("FileQuit"));
  EXPECT_EQ(prefs->Read(SettingsFile), "00101") << "the volume untouched";
  // Finish and Start in the same Preferences folder stand for quitting and running the program
  // again.
  Finish();

  Start();
  Tick(5);
  EXPECT_EQ(FieldTypes(), Mac_Human);
  EXPECT_EQ(TurnMenu(0), "人間 Mac*-");
  EXPECT_EQ(TurnMenu(1), "人間*- Mac");
}

TEST_F(RosterPlayTest, RegisteredPlayersAreOfferedSeatedShownAndCountedForTheirPair) {
  // The first run is ended before planting, so the next Start reads the planted file and nothing
  // overwrites it.
  ASSERT_TRUE(ChooseFromMenu("FileQuit"));
  Finish();
  prefs->Plant(RecordsFile, "00" + PlantedRecords);
  Start();
  Tick(5);
  EXPECT_EQ(TurnMenu(0), "権兵衛*- A B Mac") << "roster order, then the computer player";
  EXPECT_EQ(TurnMenu(1), "権兵衛 A B Mac*-");
  EXPECT_EQ(PanelShown(), expectedPanel->Shows(PlayerTypeHuman, PlayerTypeComputer, TurnNone, true, "権兵衛", "Mac"))
      << "names with zero counts: no record of this pair";

  // Seat indexes follow roster order, so 1 is A and 2 is B.
  ASSERT_TRUE(ChooseSeat(0, 1));
  ASSERT_TRUE(ChooseSeat(1, 2));
  EXPECT_EQ(FieldTypes(), std::make_pair(PlayerTypeHuman, PlayerTypeHuman));
  EXPECT_EQ(PanelShown(), expectedPanel->Shows(PlayerTypeHuman, PlayerTypeHuman, TurnNone, true, "A", "B", 3, 1))
      << "A's 3 wins and B's 1 as the ordered pair (A, B): 75% and 25%";

  ASSERT_TRUE(ChooseFromMenu("GameMenuTurnX"));
  EXPECT_EQ(PanelShown(), expectedPanel->Shows(PlayerTypeHuman, PlayerTypeHuman, TurnNone, true, "B", "A", 2, 0))
      << "the reversed pair has its own record";

  // PlayAGame presses for whichever human seat has the move, so both A and B play.
  const int32_t result = PlayAGame();
  ASSERT_TRUE(result == ResultFirstWon || result == ResultSecondWon);
  // After the swap B is first. A first-player win makes B's count 3 and A's 0; a second-player win
  // leaves B at 2 and gives A 1.
  const int32_t bWins = 2 + (result == ResultFirstWon), aWins = result == ResultSecondWon;
  EXPECT_EQ(PanelShown(), expectedPanel->Shows(PlayerTypeHuman, PlayerTypeHuman, TurnNone, true, "B", "A", bWins, aWins))
      << "counted at once";

  ASSERT_TRUE(ChooseFromMenu("FileQuit"));
  std::string saved = PlantedRecords;
  // The 13 characters are the seven fields and six tabs of the (B, A) record; only that record
  // changes in the saved file.
  saved.replace(saved.find("2\t2\t1\t0\t2\t0\t0"), 13,
                "2\t2\t1\t0\t" + std::to_string(bWins) + "\t" + std::to_string(aWins) + "\t0");
  EXPECT_EQ(prefs->Read(RecordsFile), "00" + saved);
}

TEST_F(RosterPlayTest, TheRecordsFileIsWrittenOnlyWhenSomethingChanged) {
  ASSERT_TRUE(ChooseFromMenu("FileQuit"));
  Finish();
  prefs->Plant(RecordsFile, "00" + PlantedRecords);
  // The inode is compared as well as the bytes, so a rewrite with the same content through a new
  // file would still be caught.
  const ino_t planted = Inode(prefs->PathOf(RecordsFile));
  Start();
  Tick(5);
  // This changes only a seat, which the records file does not hold.
  ASSERT_TRUE(ChooseSeat(0, 2));
  ASSERT_TRUE(ChooseFromMenu("FileQuit"));
  EXPECT_EQ(prefs->Read(RecordsFile), "00" + PlantedRecords);
  EXPECT_EQ(Inode(prefs->PathOf(RecordsFile)), planted) << "seats are not stored";
}

TEST_F(RosterPlayTest, TheGameMenuFollowsTheFieldAndTheRoster) {
  // Every case is reached from a freshly started program with a fresh Preferences folder.
  struct Case {
    const char* name;
    std::function<void()> reach;
    const char* start;  // "勝負" and "交替": "+" enabled, "-" disabled
    const char* swap;
    const char* turn0;
    const char* turn1;
    const char* settings;  // "対戦設定..."
  } cases[] = {
      {"the start-up wait", [this] { Tick(2); }, "-", "-", "人間*- Mac-", "人間- Mac*-", "+"},
      {"idle", [this] { Tick(5); }, "+", "+", "人間*- Mac", "人間 Mac*-", "+"},
      {"the tick of an accepted start",
       [this] {
         Tick(5);
         ClickStartButton();
       },
       "-", "-", "人間*- Mac-", "人間- Mac*-", "+"},
      {"a game running",
       [this] {
         Tick(5);
         ClickStartButton();
         Tick(3);
       },
       "-", "-", "人間*- Mac-", "人間- Mac*-", "-"},
      {"both seats on one player",
       [this] {
         Tick(5);
         ChooseSeat(1, 0);
       },
       "+", "-", "人間*- Mac", "人間*- Mac", "+"},
      {"the roster switched on, rebuilt by the pass itself",
       [this] {
         Tick(5);
         // Turning the roster on and marking it changed leaves the rebuild of the turn menus to
         // the next pass.
         GamePlayerEntryWindow* roster = window->TheGamePlayerEntry()->RefWindow();
         roster->SetEntryEnable(true);
         roster->MarkEntryChanged();
       },
       "+", "+", "権兵衛*- Mac", "権兵衛 Mac*-", "+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.reach();
    // TurnMenu runs the pass, so the Enabled reads below see the same state as the turn strings.
    const std::string turn0 = TurnMenu(0), turn1 = TurnMenu(1);  // each after a pass
    EXPECT_EQ(Item("GameMenuStart")->Enabled() ? "+" : "-", std::string(c.start));
    EXPECT_EQ(Item("GameMenuTurnX")->Enabled() ? "+" : "-", std::string(c.swap));
    EXPECT_EQ(turn0, c.turn0);
    EXPECT_EQ(turn1, c.turn1);
    EXPECT_EQ(Item("GameMenuPlayerEntry")->Enabled() ? "+" : "-", std::string(c.settings));
    // No case touches the start-up choice, so index 0 stays checked and all three stay enabled.
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(Item("GameMenuPlayerD", i)->Enabled()) << i;
      EXPECT_EQ(Item("GameMenuPlayerD", i)->Checked(), i == 0) << i;
    }
    // Quitting, finishing and restarting on a new folder give the next case a first-run state.
    ASSERT_TRUE(ChooseFromMenu("FileQuit"));
    Finish();
    prefs.reset();  // the old folder puts XDG_CONFIG_HOME back as it goes
    prefs = std::make_unique<TempPreferencesFolder>();
    Start();
  }
}

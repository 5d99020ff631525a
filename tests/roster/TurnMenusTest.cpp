/*
 * Drives the roster window through its facade as start-up and the menu-enabling pass do, and
 * checks the two turn menus, the seated players and the PlayerChanged events. Start plants an
 * optional records file and hooks Created to set up the window and PlayerChanged to log into
 * events. It then calls MakeWindow. Pass disables every item and lets EnableMenu re-mark them, and
 * Items and Seats read the result back as strings. Looping cases call TearDown themselves so that
 * each Start builds a fresh window.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ApplCreator.h"
#include "common/MatchTypes.h"
#include "platform/MenuItem.h"
#include "roster/GamePlayerEntryInterface.h"
#include "roster/GamePlayerEntryWindow.h"
#include "support/TempPreferencesFolder.h"

namespace {

// The facade made as the main window makes it at start-up, with two turn menus of its
// own and a planted records file; every event the facade raises is noted.
class TurnMenus : public ::testing::Test {
 protected:
  // Created reads flag0 and flag1 by reference, which works because MakeWindow raises Created
  // before Start returns, as the first test's event list shows.
  void Start(int32_t flag0, int32_t flag1, const std::string& records = "") {
    if (!records.empty()) prefs.Plant("もくせなの記録", "00" + records);
    facade.Created = [&](GamePlayerEntryInterface&, GamePlayerEntryWindow& w) {
      events.push_back("Created");
      w.DefineMacPlayer("Mac");
      w.SetupData("もくせなの記録", ApplCreator);
      w.SetupMenus(&menu0, &menu1, flag0, flag1);
    };
    facade.PlayerChanged = [&](GamePlayerEntryInterface&, bool changed) {
      events.push_back(changed ? "PlayerChanged(true)" : "PlayerChanged(false)");
    };
    facade.MakeWindow();
  }
  void TearDown() override {
    // The null check lets gtest's own TearDown follow a looping test's last manual call, when the
    // window is already gone. Flushing DeferredDelete destroys the closed window now.
    if (GamePlayerEntryWindow* w = facade.RefWindow()) w->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  GamePlayerEntryWindow& Window() { return *facade.RefWindow(); }

  // A menu's items as "name*" (checked) and "name-" (disabled), e.g. "人間* Mac".
  static std::string Items(const platform::MenuItem& menu) {
    std::string s;
    for (int32_t i = 0; i < menu.Count(); ++i) {
      const platform::MenuItem* item = menu.Item(i);
      // Items are joined by single spaces, so an item whose text is a space shows as three spaces
      // between its neighbours, as in "X   Mac".
      s += (i ? " " : "") + item->Text().toStdString() + (item->Checked() ? "*" : "") +
           (item->Enabled() ? "" : "-");
    }
    return s;
  }

  // What a menu-enabling pass does to the turn menus: items not auto-enabled start
  // disabled, then the roster marks and enables them.
  void Pass() {
    // Disabling first matters because the items are not auto-enabled, so any item still disabled
    // after EnableMenu is one the roster left off.
    for (platform::MenuItem* menu : {&menu0, &menu1})
      for (int32_t i = 0; i < menu->Count(); ++i) menu->Item(i)->SetEnabled(false);
    facade.EnableMenu();
  }

  std::string Seats() { return facade.CurrentPlayerName(0) + "/" + facade.CurrentPlayerName(1); }

  // Members are destroyed in reverse order, so the facade goes before the menus it was handed and
  // before the folder holding the records file.
  TempPreferencesFolder prefs;
  platform::MenuItem menu0{"先手"}, menu1{"後手"};
  GamePlayerEntryInterface facade;
  std::vector<std::string> events;
};

// A roster whose human entries read back, in order, as 権兵衛, X and an empty name; Mac follows as
// the fourth item.
const std::string TwoPlayers = "0\t1\t2\r1\t0\t権兵衛\t0\r1\t1\tX\t1\r1\t2\t\t1\r";

}  // namespace

TEST_F(TurnMenus, AFirstStartSeatsThePersonFirstAndMacSecond) {
  Start(0, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Created", "PlayerChanged(true)"}));
  Pass();
  // The seated entry is the only item that is checked and disabled.
  EXPECT_EQ(Items(menu0), "人間*- Mac");
  EXPECT_EQ(Items(menu1), "人間 Mac*-");
  EXPECT_EQ(Seats(), "人間/Mac");
  EXPECT_EQ(facade.CurrentPlayerType(0), PlayerTypeHuman);
  EXPECT_EQ(facade.CurrentPlayerType(1), PlayerTypeComputer);
  for (int32_t turn : {0, 1})
    for (int32_t i = 0; i < 2; ++i) {
      auto* item = (turn ? menu1 : menu0).Item(i);
      EXPECT_EQ(item->Name(), turn ? "GamePlayerEntryMenu1" : "GamePlayerEntryMenu0");
      EXPECT_EQ(item->Index(), i);
      EXPECT_FALSE(item->AutoEnable());
    }
}

TEST_F(TurnMenus, StartUpFlagsSeatTheComputerPlayer) {
  struct Case {
    int32_t flag0, flag1;
    const char* seats;
    bool mirror;
  } cases[] = {{0, 1, "人間/Mac", false}, {1, 0, "Mac/人間", false}, {0, 0, "人間/人間", true},
               {1, 1, "Mac/Mac", true}, {2, 7, "人間/人間", true}};
  for (const Case& c : cases) {
    Start(c.flag0, c.flag1);
    EXPECT_EQ(Seats(), c.seats) << c.flag0 << c.flag1;
    EXPECT_EQ(facade.IsMirrorPlayer(), c.mirror) << c.flag0 << c.flag1;
    TearDown();
    events.clear();
  }
}

TEST_F(TurnMenus, ARosterWithoutComputerPlayersLeavesBothTurnsOnEntryZero) {
  // Without DefineMacPlayer and SetupData the roster has no Mac entry, so flags of 1 leave both
  // turns on entry 0.
  facade.Created = [&](GamePlayerEntryInterface&, GamePlayerEntryWindow& w) {
    w.SetupMenus(&menu0, &menu1, 1, 1);
  };
  facade.MakeWindow();
  EXPECT_EQ(Seats(), "人間/人間");
}

TEST_F(TurnMenus, TheRosterOffersItsPlayersInRosterOrderWithEmptyNamesAsASpace) {
  Start(0, 1, TwoPlayers);
  Pass();
  EXPECT_EQ(Items(menu0), "権兵衛*- X   Mac");
  EXPECT_EQ(Items(menu1), "権兵衛 X   Mac*-");
  Window().SelectedMenu(0, 2);
  EXPECT_EQ(facade.CurrentPlayerName(0), "") << "the stored name, not the item's space";
}

TEST_F(TurnMenus, ChoosingAPlayerFlagsWhetherTheTurnsTypeChanged) {
  // Indexes follow the menu order 0 権兵衛, 1 X, 2 empty name, 3 Mac, starting from 権兵衛/Mac. The
  // event carries true only when a seat moves between human and Mac, and an index outside 0 to 3
  // raises nothing.
  struct Case {
    const char* name;
    int32_t turn, index;
    const char* event;
    const char* seats;
  } cases[] = {
      {"the entry already seated", 0, 0, "PlayerChanged(false)", "権兵衛/Mac"},
      {"a human for a human", 0, 1, "PlayerChanged(false)", "X/Mac"},
      {"Mac for a human", 0, 3, "PlayerChanged(true)", "Mac/Mac"},
      {"a human for Mac", 1, 2, "PlayerChanged(true)", "権兵衛/"},
      {"outside the set", 1, 4, "", "権兵衛/Mac"},
      {"below the set", 0, -1, "", "権兵衛/Mac"},
  };
  for (const Case& c : cases) {
    Start(0, 1, TwoPlayers);
    events.clear();
    Window().SelectedMenu(c.turn, c.index);
    // Only the last logged event counts; an empty log reads as "" to match the cases that expect
    // none.
    EXPECT_EQ(events.empty() ? "" : events.back(), std::string(c.event)) << c.name;
    EXPECT_EQ(Seats(), c.seats) << c.name;
    TearDown();
  }
}

TEST_F(TurnMenus, AChosenItemSeatsItsPlayerAndTheMarksMoveAtThePass) {
  Start(0, 1, TwoPlayers);
  Pass();
  // Choose seats X at once, but the marks stay where the last pass put them.
  ASSERT_TRUE(menu0.Item(1)->Choose());
  EXPECT_EQ(Seats(), "X/Mac");
  EXPECT_EQ(Items(menu0), "権兵衛*- X   Mac") << "not before the next pass";
  Pass();
  EXPECT_EQ(Items(menu0), "権兵衛 X*-   Mac");
}

TEST_F(TurnMenus, SwappingExchangesTheSeatsAndFlagsDifferentTypes) {
  // Turn 0 gets first and turn 1 gets second, e.g. 1 and 3 seat X/Mac, which the swap turns into
  // Mac/X.
  struct Case {
    const char* name;
    int32_t first, second;
    const char* event;
    const char* seats;
  } cases[] = {
      {"a human and Mac", 1, 3, "PlayerChanged(true)", "Mac/X"},
      {"two humans", 1, 0, "PlayerChanged(false)", "権兵衛/X"},
      {"the same entry at both turns", 1, 1, "", "X/X"},
  };
  for (const Case& c : cases) {
    Start(0, 1, TwoPlayers);
    Window().SelectedMenu(0, c.first);
    Window().SelectedMenu(1, c.second);
    // Keeps the events from the two selections out of the comparison.
    events.clear();
    facade.SwapTurns();
    EXPECT_EQ(events.empty() ? "" : events.back(), std::string(c.event)) << c.name;
    EXPECT_EQ(Seats(), c.seats) << c.name;
    TearDown();
  }
}

TEST_F(TurnMenus, DuringAGameNothingIsChosenSwappedOrRebuilt) {
  Start(0, 1, TwoPlayers);
  Pass();
  facade.GameStart();
  events.clear();
  Window().SelectedMenu(0, 1);
  facade.SwapTurns();
  EXPECT_TRUE(events.empty());
  Window().HumanPlayers()[1]->SetName("Xavier");
  // The rename is flagged, but the items keep the old text until the pass after GameEnd.
  Window().MarkEntryChanged();
  Pass();
  // The empty-named entry shows as " -" because its space text gains the disabled mark.
  EXPECT_EQ(Items(menu0), "権兵衛*- X-  - Mac-") << "marks kept, every item disabled";
  EXPECT_EQ(Items(menu1), "権兵衛- X-  - Mac*-");
  facade.GameEnd(ResultFirstWon);
  Pass();
  EXPECT_EQ(Items(menu0), "権兵衛*- Xavier   Mac") << "the pending rebuild after the game";
}

TEST_F(TurnMenus, WithoutAWindowTheFacadeAnswersNeutralValues) {
  GamePlayerEntryInterface alone;
  bool raised = false;
  alone.PlayerChanged = [&](GamePlayerEntryInterface&, bool) { raised = true; };
  // A facade that never made a window answers "?" for names and zero or false for the rest, and
  // its commands raise nothing.
  EXPECT_EQ(alone.CurrentPlayerName(0), "?");
  EXPECT_EQ(alone.CurrentPlayerType(1), 0);
  EXPECT_EQ(alone.CurrentPlayerWin(0), 0);
  EXPECT_EQ(alone.CurrentPlayerDraw(), 0);
  EXPECT_FALSE(alone.IsGameBusy());
  EXPECT_FALSE(alone.IsEntryEnable());
  EXPECT_FALSE(alone.IsMirrorPlayer());
  alone.GameStart();
  alone.GameEnd(0);
  alone.ShowWindow();
  alone.SwapTurns();
  alone.EnableMenu();
  alone.ChangeGameType(1);
  EXPECT_FALSE(raised);
  alone.PlayerChange(true);
  EXPECT_TRUE(raised) << "the event is raised with or without a window";

  Start(0, 1);
  // Turn indexes outside 0 and 1 answer 0 even with a window.
  EXPECT_EQ(facade.CurrentPlayerWin(2), 0);
  EXPECT_EQ(facade.CurrentPlayerWin(-1), 0);
}

TEST_F(TurnMenus, AClosedWindowLeavesTheFacadeAnsweringNeutralValues) {
  Start(0, 1);
  Window().Close();
  // Delivers the deferred deletion so the window is really gone before the facade is asked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(facade.RefWindow(), nullptr);
  EXPECT_EQ(facade.CurrentPlayerName(0), "?");
  facade.EnableMenu();
  ASSERT_TRUE(prefs.Read("もくせなの記録").has_value()) << "closing wrote the records file";
}

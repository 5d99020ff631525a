// The application object: the settings string from open to close, the volume command
// and the enabling of the volume items.
#include <QAction>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/MenuItem.h"
#include "shell/Appl.h"
#include "shell/Menu.h"

namespace {

ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class ApplTest : public ShellFixture {
 protected:
  // A run of the application object alone: made, given the bar, opened.
  std::unique_ptr<Appl> OpenAppl() {
    auto app = std::make_unique<Appl>();
    app->SetMenuBar(Menu::Instance());
    app->Open();
    return app;
  }
  std::optional<std::string> SettingsBytes() const { return prefs->Read(SettingsFile); }
};

TEST_F(ApplTest, StoredTextIsCompletedWithTheDefault) {
  struct Case {
    const char* what;
    std::optional<std::string> stored;
    std::string completed;
    int32_t volume;
  };
  const std::vector<Case> cases = {
      {"no file gives the default", std::nullopt, "011", 0},
      {"an empty text gives the default", "", "011", 0},
      {"a lone 1 seats the computer twice", "1", "111", 0},
      {"10 keeps both seats, gains the volume", "10", "101", 0},
      {"a complete text stays as read", "00I", "00I", 8},
      {"mute is code 0", "010", "010", 9},
      {"an unknown code is full volume", "01z", "01z", 0},
      {"a stray non-ASCII byte is full volume", "01\xE3", "01\xE3", 0},
      {"bytes past the third are kept", "10Cextra", "10Cextra", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs.reset();  // the old folder puts XDG_CONFIG_HOME back as it goes
    prefs = std::make_unique<TempPreferencesFolder>();
    if (c.stored) prefs->Plant(SettingsFile, "00" + *c.stored);
    auto app = OpenAppl();
    ASSERT_NE(app->ItsPrefs, nullptr);
    ASSERT_NE(app->ItsSoundPlayer, nullptr);
    EXPECT_EQ(app->ItsPrefs->GetData(), c.completed);
    EXPECT_EQ(app->ItsSoundPlayer->RefVolume(), c.volume);
  }
}

TEST_F(ApplTest, OpenSetsTheKeepAliveSoundAndAutomaticQuit) {
  auto app = OpenAppl();
  EXPECT_TRUE(app->AutoQuit());
  EXPECT_EQ(app->ItsSoundPlayer->SacrificeInterval, 5);
  EXPECT_EQ(App(), app.get());
}

TEST_F(ApplTest, CloseWritesOnlyAChangedText) {
  {
    auto app = OpenAppl();
    app->Close();
  }
  EXPECT_EQ(SettingsBytes(), "00011") << "the completion alone counts as a change";
  // Written out, not ApplCreator: files already on disk carry these codes, and with
  // other ones the program would take its own files for someone else's.
  EXPECT_EQ(prefs->Codes(SettingsFile), (std::pair<std::string, std::string>{"PREF", "Qolt"}));

  const ino_t before = Inode(prefs->PathOf(SettingsFile));
  prefs->Steps.clear();
  {
    auto app = OpenAppl();
    app->Close();
  }
  EXPECT_EQ(SettingsBytes(), "00011");
  EXPECT_EQ(Inode(prefs->PathOf(SettingsFile)), before) << "an unchanged text was rewritten";
  EXPECT_EQ(std::count(prefs->Steps.begin(), prefs->Steps.end(), "replace"), 0);
}

TEST_F(ApplTest, VolumeCommandSetsPlaysAndStores) {
  struct Case {
    const char* what;
    int32_t index;
    std::string stored;
    std::vector<RecordingSound::Start> heard;
  };
  const std::vector<Case> cases = {
      {"loudest plays the sample at full volume", 0, "01A", {{"SoundVolSnd", 100}}},
      {"softest plays it softly", 8, "01I", {{"SoundVolSnd", 6}}},
      {"mute stores 0 and plays nothing", 9, "010", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs.reset();  // the old folder puts XDG_CONFIG_HOME back as it goes
    prefs = std::make_unique<TempPreferencesFolder>();
    auto app = OpenAppl();
    app->AddMenuHandler("GameMenuSoundVol",
                        [&](int32_t i) { return app->_GameMenuSoundVol_Action(i); });
    RecordingSound::Log().clear();
    platform::Application::EnableMenuItems();
    if (c.index == 0) {
      // In use at start, so disabled in the menu: the handler is called directly.
      EXPECT_FALSE(GameMenuSoundVol(0)->Choose());
      EXPECT_TRUE(app->_GameMenuSoundVol_Action(0));
    } else {
      EXPECT_TRUE(GameMenuSoundVol(c.index)->Choose());
    }
    EXPECT_EQ(app->ItsSoundPlayer->RefVolume(), c.index);
    EXPECT_EQ(app->ItsPrefs->GetData(), c.stored);
    EXPECT_EQ(RecordingSound::Log(), c.heard);
    app->Close();
    EXPECT_EQ(SettingsBytes(), "00" + c.stored);
  }
}

TEST_F(ApplTest, VolumeInUseShowsCheckedAndDisabledOthersEnabled) {
  prefs->Plant(SettingsFile, "00" + std::string("01C"));
  auto app = OpenAppl();
  GameMenuSoundVol(5)->SetChecked(true);  // a stale mark the pass must clear
  platform::Application::EnableMenuItems();
  for (int32_t i = 0; i <= 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GameMenuSoundVol(i)->Checked(), i == 2);
    EXPECT_EQ(GameMenuSoundVol(i)->Enabled(), i != 2);
  }
}

TEST_F(ApplTest, EveryUnmarkedVolumeItemLooksTheSameAfterAChange) {
  auto app = OpenAppl();
  app->AddMenuHandler("GameMenuSoundVol", [&](int32_t i) { return app->_GameMenuSoundVol_Action(i); });
  platform::Application::EnableMenuItems();
  // From the first volume to others and back: only the marked item may be checkable,
  // or an unmarked one shows an empty check box the others do not have.
  for (int32_t chosen : {3, 9, 0}) {
    SCOPED_TRACE(testing::Message() << "chose " << chosen);
    ASSERT_TRUE(GameMenuSoundVol(chosen)->Choose());
    platform::Application::EnableMenuItems();
    for (int32_t i = 0; i <= 9; ++i) {
      SCOPED_TRACE(i);
      const QAction* action = GameMenuSoundVol(i)->Action();
      EXPECT_EQ(action->isChecked(), i == chosen);
      EXPECT_EQ(action->isCheckable(), i == chosen);
    }
  }
}

TEST_F(ApplTest, VolumeCommandBeforeOpenIsHarmless) {
  Appl app;
  EXPECT_TRUE(app._GameMenuSoundVol_Action(3));
  app.SetMenuBar(Menu::Instance());
  platform::Application::EnableMenuItems();
  EXPECT_FALSE(GameMenuSoundVol(0)->Enabled());
}

}  // namespace

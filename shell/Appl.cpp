#include "shell/Appl.h"

#include "shell/AboutWindow.h"
#include "shell/HelpWindow.h"
#include "shell/FileTypes.h"
#include "shell/MainWindow.h"
#include "shell/Menu.h"
#include "services/ResourceCatalogue.h"

namespace {
constexpr int32_t VolumeItems = 10;  // indices 0 .. 8 volumes, 9 mute
constexpr int32_t VolumeCodePosition = 3;
constexpr int32_t SacrificeTenths = 5;
}  // namespace

std::unique_ptr<Appl> StartUp(const std::function<MainWindow*()>& makeDefaultView) {
  FileTypes::_InitFileTypes();
  auto app = std::make_unique<Appl>();
  app->SetMenuBar(Menu::Instance());
  _ApplicationAddMenuHandlers(*app);
  // The main window reads the settings as it opens: the application opens first.
  app->Open();
  if (makeDefaultView)
    makeDefaultView();
  else
    MainWindow::Instance();
  return app;
}

void EndRun(std::unique_ptr<Appl> app) {
  ResourceCatalogue::ReleaseAtExit();
  Menu::ReleaseInstance();
  FileTypes::Release();
  app.reset();
}

void _ApplicationAddMenuHandlers(Appl& app) {
  app.AddMenuHandler("AppleAbout", [&app](int32_t) { return app._AppleAbout_Action(); });
  app.AddMenuHandler("HelpApp", [&app](int32_t) { return app._HelpApp_Action(); });
  app.AddMenuHandler("GameMenuSoundVol",
                     [&app](int32_t index) { return app._GameMenuSoundVol_Action(index); });
}

Appl::Appl() { Constructor(); }

Appl::~Appl() = default;

void Appl::Event_Open() {
  // Qt shows no automatic busy cursor, so there is none to switch off here.
  ItsPrefs = std::make_unique<ApplPreferences>(SettingsFile, ApplCreator);
  ItsPrefs->Restore();
  ItsPrefs->DefaultData(DefaultSettings);
  ItsSoundPlayer = std::make_unique<SoundPlayer>();
  // One byte, whatever it is: Latin-1 keeps a stray non-ASCII byte one character.
  ItsSoundPlayer->RestoreData(
      QString::fromLatin1(ItsPrefs->GetPartData(VolumeCodePosition, 1)));
  ItsSoundPlayer->SetSacrifice(SilenceSnd(), SacrificeTenths);
  SetAutoQuit(true);
}

void Appl::Event_Close() {
  if (ItsPrefs) ItsPrefs->Save();
}

void Appl::Event_EnableMenuItems() {
  if (!ItsSoundPlayer) return;
  const int32_t volume = ItsSoundPlayer->RefVolume();
  for (int32_t i = 0; i < VolumeItems; ++i) {
    platform::MenuItem* item = GameMenuSoundVol(i);
    if (!item) continue;
    // The pass has disabled the item in use: it shows marked and cannot be chosen again.
    if (i == volume) {
      item->SetChecked(true);
    } else {
      item->SetChecked(false);
      item->Enable();
    }
  }
}

bool Appl::_AppleAbout_Action() {
  AboutWindow::Instance()->ShowModal();
  return true;
}

bool Appl::_HelpApp_Action() {
  HelpWindow::Instance()->Show();
  return true;
}

bool Appl::_GameMenuSoundVol_Action(int32_t index) {
  if (!ItsSoundPlayer || !ItsPrefs) return true;
  ItsSoundPlayer->SetVolume(index);
  // Straight to the sound, not through the queue: heard at once, at the new volume.
  ItsSoundPlayer->Play(SoundVolSnd());
  ItsPrefs->SetPartData(ItsSoundPlayer->SaveData().toStdString(), VolumeCodePosition);
  return true;
}

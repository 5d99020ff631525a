#include "roster/GamePlayerEntryWindow.h"
#include "roster/RecordsText.h"
#include "toolkit/ApplPreferences.h"

void GamePlayerEntryWindow::SetupData(const std::string& fileName, const std::string& creator) {
  if (fileName.empty() || creator.size() != 4) return;
  IsEnvironmentAvail = true;
  ItsApplPreferences = std::make_unique<ApplPreferences>(fileName, creator);
  ItsApplPreferences->Restore();
  // A text shorter than the default is completed and not read: the roster keeps what
  // Initialize made.
  if (!ItsApplPreferences->DefaultData(std::string(DefaultRecordsText)))
    ReadRecordsText(*this, ItsApplPreferences->GetData());
  MarkEntryChanged();
  SetupControls();
}

void GamePlayerEntryWindow::SavePrefs() {
  if (!IsEnvironmentAvail) return;
  ItsApplPreferences->SetData(WriteRecordsText(*this));
  ItsApplPreferences->Save();
}

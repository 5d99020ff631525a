#include "shell/FileTypes.h"

namespace FileTypes {

std::unique_ptr<FileType> pPrefsData;

void _InitFileTypes() {
  pPrefsData = std::make_unique<FileType>(FileType{"PrefsData", {}, "PREF", "Qolt"});
}

void Release() { pPrefsData.reset(); }

}  // namespace FileTypes

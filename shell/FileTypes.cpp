/*
 * Holds the settings file's single type description, made at start-up and dropped at exit.
 */
#include "shell/FileTypes.h"

#include "common/ApplCreator.h"

namespace FileTypes {

std::unique_ptr<FileType> pPrefsData;

void _InitFileTypes() {
  pPrefsData = std::make_unique<FileType>(FileType{"PrefsData", {}, "PREF", ApplCreator});
}

void Release() { pPrefsData.reset(); }

}  // namespace FileTypes

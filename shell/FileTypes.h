#pragma once
#include <QString>
#include <QStringList>
#include <memory>

// A description of a kind of document: a name, its file-name extensions and the type
// and creator codes its files carry.
struct FileType {
  QString Name;
  QStringList Extensions;
  QString MacType;
  QString MacCreator;
};

// The program's file types. Only the settings file has one, and nothing consults it:
// the preferences store sets its files' codes itself.
namespace FileTypes {

extern std::unique_ptr<FileType> pPrefsData;

// Makes the descriptions at start-up; again is harmless.
void _InitFileTypes();
// Drops them at exit.
void Release();

}  // namespace FileTypes

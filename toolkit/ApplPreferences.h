#pragma once
#include <QColor>
#include <QString>
#include <cstdint>
#include <string>

#include "platform/Files.h"

// One small text kept in one file of the user's Preferences folder. Restore reads it
// once; the accessors read and change it in memory by 1-based byte position; Save
// writes it back through a shadow file, and only when it differs from what was read.
// The file is "00" followed by the text's bytes, with the type "PREF" and the owner's
// creator code; files of the same name with other codes are someone else's and are
// skipped for the next free alternative name ("_1", "_2" ...), and so is whatever under
// the name cannot be ours to read (no regular file, or one we may not read). A file of
// ours whose text is not ours (three bytes or more without the header, or too large)
// reads as empty, and its bytes are kept under a backup name before a save replaces it;
// when that fails, the save is dropped. A shorter file holds no text to lose.
// An error while looking for the file (any but "no such file"), or while reading its
// codes or bytes (an error, not an answer), leaves it unknown which file is ours and what
// it holds: a save that meets such an error is dropped, and a Restore that meets one
// reads nothing and drops every save of this store, so that a text it never read cannot
// replace the user's file, nor a stray "_1" file take its place. Only the file found as
// ours is ever replaced, and a free name is taken only while it is free.
class ApplPreferences {
 public:
  static constexpr const char* FileType = "PREF";
  static constexpr const char* Header = "00";
  // A preferences file larger than this is not ours to read whole.
  static constexpr std::size_t MaxFileBytes = 64 * 1024 * 1024;

  ApplPreferences(std::string fileName, std::string creator);
  virtual ~ApplPreferences() = default;

  // False when the text was to be written and is not: the file stays as it was.
  virtual bool Save();
  virtual void Restore();
  virtual void SetData(const std::string& data) { ItsData = data; }
  // By reference: a records text may be large, and its reader needs no copy of it.
  virtual const std::string& GetData() const { return ItsData; }
  virtual QString VersionInfo() const { return "2011-12-04,1"; }

  virtual std::string GetPartData(int32_t pos, int32_t len) const;
  virtual void SetPartData(const std::string& text, int32_t pos);
  virtual bool DefaultData(const std::string& defaults);
  virtual void SetPartInteger(int32_t value, int32_t pos, int32_t width);
  virtual int32_t GetPartInteger(int32_t pos, int32_t width) const;
  virtual void SetPartBoolean(bool value, int32_t pos);
  virtual bool GetPartBoolean(int32_t pos) const;
  virtual std::string GetTailData(int32_t pos) const;
  virtual void SetTailData(const std::string& text, int32_t pos);
  virtual QColor GetPartColor(int32_t pos) const;
  virtual void SetPartColor(const QColor& color, int32_t pos);
  virtual void SetSaveMode(int32_t mode) { SaveMode = mode; }

  // The name a file that could not be read is kept under: its own name, ".damaged-" and
  // a number from 1. Never a name the search looks at, nor a shadow's.
  static std::string BackupName(const std::string& fileName, int32_t number);

 protected:
  virtual void MacRestore();
  virtual bool MacSave();
  // The file in use: the first candidate with our codes before the first free name;
  // with `create`, that free name when no candidate is ours. None otherwise.
  virtual platform::FileItem MacFileMake(bool create) const;
  virtual platform::FileItem WinFileMake() const { return {}; }
  virtual void WinSave() {}
  virtual void WinRestore() {}
  // Gives the file's bytes the first free backup name as well, never replacing anything.
  bool KeepAside(const platform::FileItem& file) const;

  std::string FileName;
  std::string FileCreator;
  std::string ItsData;
  std::string SavedData;
  int32_t SaveMode = 0;
  // The file of ours that Restore found but could not read; empty when none.
  std::string UnreadFileName;
  // Restore could not tell which file is ours, or read it: nothing is saved.
  bool IsFileUnknown = false;

 private:
  // What MacFileMake's search found: the file of ours, held open since its codes were
  // read, or (with `create`) the free name to make it under; no file when neither.
  // Unknown when an error met on the way (looking for the folder or a name, reading a
  // name's codes) leaves it open which file is ours.
  struct Search {
    platform::FileItem file;
    platform::HeldFile held;
    bool unknown = false;
  };
  Search SearchFile(bool create) const;
};

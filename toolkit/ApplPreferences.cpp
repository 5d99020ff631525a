#include "toolkit/ApplPreferences.h"

#include <cerrno>
#include <cstdio>

#include "toolkit/NumberText.h"
#include "toolkit/ShadowFiler.h"


ApplPreferences::ApplPreferences(std::string fileName, std::string creator)
    : FileName(std::move(fileName)), FileCreator(std::move(creator)) {}

// ---- The file

ApplPreferences::Search ApplPreferences::SearchFile(bool create) const {
  Search found;
  // A folder that cannot be had or made (an error, say EIO or EMFILE) may hold the file.
  const platform::FolderRef folder = platform::PreferencesFolder();
  if (!folder) {
    found.unknown = true;
    return found;
  }
  for (uint64_t n = 0;; ++n) {
    const platform::FileItem candidate =
        folder->Child(n == 0 ? FileName : FileName + "_" + std::to_string(n));
    if (candidate.IsNone()) return found;
    switch (candidate.Lookup()) {
      case platform::Presence::Absent:
        if (create) found.file = candidate;
        return found;
      case platform::Presence::Unknown:
        found.unknown = true;
        return found;
      case platform::Presence::Present:
        break;
    }
    platform::HeldFile held;
    const auto codes = candidate.Codes(&held);
    if (!codes) {
      found.unknown = true;
      return found;
    }
    if (codes->type == FileType && codes->creator == FileCreator) {
      found.file = candidate;
      found.held = std::move(held);
      return found;
    }
  }
}

platform::FileItem ApplPreferences::MacFileMake(bool create) const {
  Search found = SearchFile(create);
  return found.unknown ? platform::FileItem() : found.file;
}

void ApplPreferences::Restore() {
  ItsData.clear();
  UnreadFileName.clear();
  IsFileUnknown = false;
  MacRestore();
  SavedData = ItsData;
}

void ApplPreferences::MacRestore() {
  const Search found = SearchFile(false);
  if (found.unknown) {
    IsFileUnknown = true;
    return;
  }
  const platform::FileItem& file = found.file;
  if (file.IsNone()) return;
  auto bytes = file.ReadAll(MaxFileBytes);
  // An error while reading says nothing about the bytes (EIO, ENOMEM ... may pass): only
  // what they show is damage. Until then the file is the user's as it stands.
  if (!bytes && errno != EFBIG) {
    IsFileUnknown = true;
    return;
  }
  // Ours, yet not a text of ours: what it holds must outlive the next save. A file too
  // short for any text (a header alone) holds nothing to lose.
  if (!bytes || (bytes->size() >= 3 && bytes->compare(0, 2, Header) != 0)) {
    UnreadFileName = file.Name();
    return;
  }
  if (bytes->size() < 3) return;
  // The bytes themselves, not a copy: a file may hold up to MaxFileBytes.
  ItsData = std::move(*bytes);
  ItsData.erase(0, 2);
}

bool ApplPreferences::Save() {
  if (ItsData == SavedData && SaveMode <= 0) return true;
  return MacSave();
}

bool ApplPreferences::MacSave() {
  if (IsFileUnknown) return false;
  Search found = SearchFile(true);
  if (found.unknown || found.file.IsNone()) return false;
  const platform::FileItem file = found.file;
  // A file of ours that Restore could not read is kept, not replaced: never written in
  // place, and its bytes get their backup name only once its successor is whole, and
  // before that takes its place (the name itself never goes without a file).
  const bool keepAside =
      !UnreadFileName.empty() && file.Name() == UnreadFileName && found.held.IsOpen();
  // Only the file found as ours is replaced; a free name is taken only while free.
  ShadowFiler filer(file, std::move(found.held));
  platform::FileWriter writer;
  if (!filer.CreateFile(writer) || (keepAside && !filer.RefShadowAvail())) {
    filer.Abort();
    return false;
  }
  writer.Write(Header);
  writer.Write(ItsData);
  // A failed write or a file without its codes must not take the old file's place.
  if (!writer.Close() || !filer.SetCodes(FileType, FileCreator)) {
    filer.Abort();
    return false;
  }
  if (keepAside) {
    if (!KeepAside(file)) {
      filer.Abort();
      return false;
    }
    UnreadFileName.clear();
  }
  const bool inPlace = !filer.RefShadowAvail();
  filer.CleanUp();
  return inPlace || filer.RefReplaced();
}

std::string ApplPreferences::BackupName(const std::string& fileName, int32_t number) {
  return fileName + ".damaged-" + std::to_string(number);
}

bool ApplPreferences::KeepAside(const platform::FileItem& file) const {
  const platform::FolderRef& folder = file.Parent();
  for (int32_t n = 1; n < 1000000; ++n) {
    const platform::FileItem backup = folder->Child(BackupName(file.Name(), n));
    if (backup.IsNone()) return false;
    if (backup.Exists()) continue;
    // The backup name must be durable before the file's own name moves on.
    if (file.KeepCopyAs(backup)) return folder->Sync();
    if (errno != EEXIST) return false;
  }
  return false;
}

// ---- Accessors; positions are 1-based byte positions. Positions below 1 address
// nothing: reads give the empty text, writes change nothing.

std::string ApplPreferences::GetPartData(int32_t pos, int32_t len) const {
  if (pos < 1 || len <= 0) return {};
  const std::size_t start = static_cast<std::size_t>(pos) - 1;
  if (start >= ItsData.size()) return {};
  return ItsData.substr(start, static_cast<std::size_t>(len));
}

void ApplPreferences::SetPartData(const std::string& text, int32_t pos) {
  if (pos < 1) return;
  const std::size_t start = static_cast<std::size_t>(pos) - 1;
  if (start > ItsData.size() || text.size() > ItsData.size() - start) return;
  ItsData.replace(start, text.size(), text);
}

bool ApplPreferences::DefaultData(const std::string& defaults) {
  if (defaults.size() <= ItsData.size()) return false;
  ItsData += defaults.substr(ItsData.size());
  return true;
}

void ApplPreferences::SetPartInteger(int32_t value, int32_t pos, int32_t width) {
  if (width <= 0) return;
  const long long v = value;
  char text[32];
  std::snprintf(text, sizeof text, v < 0 ? "-%010lld" : "%010lld", v < 0 ? -v : v);
  const std::string digits(text);
  const std::size_t keep = std::min<std::size_t>(static_cast<std::size_t>(width), digits.size());
  SetPartData(digits.substr(digits.size() - keep), pos);
}

int32_t ApplPreferences::GetPartInteger(int32_t pos, int32_t width) const {
  return ValInt32(GetPartData(pos, width));
}

void ApplPreferences::SetPartBoolean(bool value, int32_t pos) { SetPartData(value ? "1" : "0", pos); }

bool ApplPreferences::GetPartBoolean(int32_t pos) const { return GetPartData(pos, 1) != "0"; }

std::string ApplPreferences::GetTailData(int32_t pos) const {
  if (pos < 1) return {};
  const std::size_t start = static_cast<std::size_t>(pos) - 1;
  if (start >= ItsData.size()) return {};
  return ItsData.substr(start);
}

void ApplPreferences::SetTailData(const std::string& text, int32_t pos) {
  if (pos < 1) return;
  const std::size_t start = static_cast<std::size_t>(pos) - 1;
  if (start > ItsData.size()) return;
  ItsData = ItsData.substr(0, start) + text;
}

QColor ApplPreferences::GetPartColor(int32_t pos) const {
  const std::string part = GetPartData(pos, 6);
  if (part.size() < 6) return QColor(0, 0, 0);
  auto channel = [&](std::size_t at) {
    return static_cast<int>(Val("&H" + part.substr(at, 2)));
  };
  return QColor(channel(0), channel(2), channel(4));
}

void ApplPreferences::SetPartColor(const QColor& color, int32_t pos) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", color.red() & 0xFF, color.green() & 0xFF,
                color.blue() & 0xFF);
  SetPartData(text, pos);
}

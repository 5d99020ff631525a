#include "toolkit/ShadowFiler.h"

#include <cerrno>
#include <cstdio>

using platform::FileItem;
using platform::FileStep;
using platform::FileWriter;

ShadowFiler::ShadowFiler(const FileItem& base) : ShadowFiler(base, base.Hold()) {}

ShadowFiler::ShadowFiler(const FileItem& base, platform::HeldFile found) {
  if (base.IsNone() || base.Directory()) return;
  ItsBaseFile = base;
  FoundBase = std::move(found);
  const platform::FolderRef privateFolder = platform::TemporaryFolderFor(base);
  // Shadows of saves that died, wherever a save may have put them.
  if (privateFolder) RemoveLeftovers(privateFolder);
  RemoveLeftovers(base.Parent());
  ShadowFolder = privateFolder ? privateFolder : base.Parent();
  if (!ChooseShadow(1) && !ChooseBesideTheBase()) {
    ItsStatus = StatusNoShadowName;
    return;
  }
  // The exchange needs nothing prepared in advance here; whether the filesystem
  // accepts it is only known when it is tried.
  IsFsspAvail = true;
  ItsStatus = StatusShadowReady;
}

std::string ShadowFiler::ShadowName(std::string_view baseName, int32_t number) {
  std::size_t cut = baseName.size();
  if (cut > static_cast<std::size_t>(ShadowNameBytes)) {
    cut = ShadowNameBytes;
    // Never end inside a character: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(baseName[cut]) & 0xC0) == 0x80) --cut;
  }
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06d", number);
  return std::string(baseName.substr(0, cut)) + digits;
}

bool ShadowFiler::IsShadowName(std::string_view baseName, std::string_view name) {
  const std::string stem = ShadowName(baseName, 0);
  const std::size_t stemBytes = stem.size() - 6;
  if (name.size() != stem.size() || name.compare(0, stemBytes, stem, 0, stemBytes) != 0)
    return false;
  int32_t number = 0;
  for (const char c : name.substr(stemBytes)) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= LastShadowNumber;
}

bool ShadowFiler::ChooseShadow(int32_t first) {
  for (int32_t n = first; n <= LastShadowNumber; ++n) {
    // A taken name may be a living save's shadow or something planted: skip it, never
    // read or reuse it.
    FileItem candidate = ShadowFolder->Child(ShadowName(ItsBaseFile.Name(), n));
    if (candidate.IsNone()) break;
    if (!candidate.Exists()) {
      ItsShadowFile = candidate;
      ShadowNumber = n;
      IsShadowAvail = true;
      return true;
    }
  }
  ItsShadowFile = FileItem();
  IsShadowAvail = false;
  return false;
}

bool ShadowFiler::ChooseBesideTheBase() {
  if (ShadowFolder == ItsBaseFile.Parent()) return false;
  ShadowFolder = ItsBaseFile.Parent();
  return ChooseShadow(1);
}

void ShadowFiler::RemoveLeftovers(const platform::FolderRef& folder) const {
  for (const std::string& name : folder->Names()) {
    // Where locks fail, a leftover cannot be told from the file of a living save.
    if ((IsShadowName(ItsBaseFile.Name(), name) ||
         platform::IsSidecarTemporaryName(ItsBaseFile.Name(), name) ||
         platform::IsCopyTemporaryName(ItsBaseFile.Name(), name)) &&
        folder->Child(name).RemoveLeftover() == FileItem::Leftover::LocksFail)
      return;
  }
}

FileItem ShadowFiler::RefShadowFile() const { return IsShadowAvail ? ItsShadowFile : ItsBaseFile; }

bool ShadowFiler::CreateFile(FileWriter& writer) {
  int error = 0;
  while (IsShadowAvail) {
    if (writer.Open(ItsShadowFile, FileWriter::Mode::Exclusive)) {
      Shadow = writer.Hold();
      return true;
    }
    error = writer.OpenError();
    if (error == EEXIST && ChooseShadow(ShadowNumber + 1)) continue;
    // A private folder that fails (full of names, or refusing) is given up for a
    // shadow beside the base.
    if (!ChooseBesideTheBase()) break;
  }
  IsShadowAvail = false;
  ItsShadowFile = FileItem();
  IsFsspAvail = false;
  // Writing in place tears the file when the program dies during it: only where no file
  // at all can be made in the base's folder, and only over the base as it was found (the
  // writer never makes one).
  if (ItsBaseFile.IsNone() || !FoundBase.IsOpen() || (error != EACCES && error != EPERM)) {
    if (error == EEXIST) ItsStatus = StatusNoShadowName;
    return false;
  }
  ItsStatus = StatusNoTempFolder;
  return writer.Open(ItsBaseFile, FileWriter::Mode::InPlace) &&
         FoundBase.IsSameFileAs(writer.Hold());
}

bool ShadowFiler::SetCodes(std::string_view type, std::string_view creator) {
  if (IsShadowAvail)
    return Shadow.IsAt(ItsShadowFile) && ItsShadowFile.SetCodesFor(ItsBaseFile, type, creator);
  return ItsStatus == StatusNoTempFolder && ItsBaseFile.SetCodes(type, creator);
}

bool ShadowFiler::TbExchangeFiles(const FileItem& a, const FileItem& b) {
  return a.ExchangeWith(b);
}

void ShadowFiler::SyncFolders() const {
  ItsBaseFile.Parent()->Sync();
  if (ShadowFolder != ItsBaseFile.Parent()) ShadowFolder->Sync();
}

void ShadowFiler::CleanUp() {
  // Only the file this filer made, still under its name, may take the base's place.
  if (IsShadowAvail && Shadow.IsAt(ItsShadowFile)) {
    FileStep("replace");
    const platform::HeldFile& oldContent = FoundBase;
    // Content that never reached the disk must not take the base file's place.
    if (!ItsShadowFile.Sync()) {
      ItsShadowFile.Delete();
    } else if (!oldContent.IsOpen()) {
      // A first save: the name is taken only while it is free.
      if (ItsShadowFile.MoveToFree(ItsBaseFile)) {
        SyncFolders();
        IsReplaced = true;
        FileStep("replaced");
      } else {
        ItsShadowFile.Delete();
      }
    } else if (!oldContent.IsAt(ItsBaseFile)) {
      // Something else took the base's name since it was found: not ours to replace.
      ItsShadowFile.Delete();
    } else if (IsFsspAvail && TbExchangeFiles(ItsBaseFile, ItsShadowFile)) {
      SyncFolders();
      FileStep("replaced");
      // The shadow's name holds the old content now, a file nobody holds: removed as any
      // leftover is, or else by its name while that still holds it (a filesystem without
      // locks, a file the user made read-only).
      if (ItsShadowFile.RemoveLeftover() != FileItem::Leftover::Removed &&
          oldContent.IsAt(ItsShadowFile))
        ItsShadowFile.Delete();
      ShadowFolder->Sync();
      IsReplaced = true;
      FileStep("cleaned");
    } else if (oldContent.IsAt(ItsBaseFile) && ItsShadowFile.MoveTo(ItsBaseFile)) {
      // The exchange was refused: rename over the base, so that the name never goes
      // without a file.
      SyncFolders();
      IsReplaced = true;
      FileStep("replaced");
    } else {
      ItsShadowFile.Delete();
    }
  }
  Finish(StatusCleanedUp);
}

void ShadowFiler::Abort() {
  if (IsShadowAvail && Shadow.IsAt(ItsShadowFile)) ItsShadowFile.Delete();
  Finish(StatusAborted);
}

void ShadowFiler::Finish(int32_t status) {
  ItsBaseFile = FileItem();
  ItsShadowFile = FileItem();
  IsShadowAvail = false;
  IsFsspAvail = false;
  Shadow = platform::HeldFile();
  FoundBase = platform::HeldFile();
  ItsStatus = status;
}

#include "toolkit/ShadowFiler.h"

#include <cerrno>
#include <cstdio>

using platform::FileItem;
using platform::FileStep;
using platform::FileWriter;

ShadowFiler::ShadowFiler(const FileItem& base) {
  if (base.IsNone() || base.Directory()) return;
  ItsBaseFile = base;
  ShadowFolder = platform::TemporaryFolderFor(base);
  if (!ShadowFolder) {
    ItsStatus = StatusNoTempFolder;
    return;
  }
  if (!ChooseShadow(1)) {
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

bool ShadowFiler::ChooseShadow(int32_t first) {
  for (int32_t n = first; n <= LastShadowNumber; ++n) {
    // A taken name may be a leftover of an interrupted save or someone's link: skip it,
    // never read or reuse it.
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

FileItem ShadowFiler::RefShadowFile() const { return IsShadowAvail ? ItsShadowFile : ItsBaseFile; }

bool ShadowFiler::CreateFile(FileWriter& writer) {
  if (!IsShadowAvail) return writer.Open(ItsBaseFile, FileWriter::Mode::InPlace);
  for (;;) {
    if (writer.Open(ItsShadowFile, FileWriter::Mode::Exclusive)) return true;
    if (writer.OpenError() != EEXIST) return false;
    if (!ChooseShadow(ShadowNumber + 1)) {
      // Every name is taken: fall back as if none had been free from the start.
      IsFsspAvail = false;
      ItsStatus = StatusNoShadowName;
      return writer.Open(ItsBaseFile, FileWriter::Mode::InPlace);
    }
  }
}

bool ShadowFiler::TbExchangeFiles(const FileItem& a, const FileItem& b) {
  return a.ExchangeWith(b);
}

void ShadowFiler::CleanUp() {
  if (IsShadowAvail && ItsShadowFile.Exists()) {
    FileStep("replace");
    const platform::FolderRef& baseFolder = ItsBaseFile.Parent();
    // Content that never reached the disk must not take the base file's place.
    if (!ItsShadowFile.Sync()) {
      ItsShadowFile.Delete();
    } else if (ItsBaseFile.Exists() && IsFsspAvail && TbExchangeFiles(ItsBaseFile, ItsShadowFile)) {
      baseFolder->Sync();
      ShadowFolder->Sync();
      FileStep("replaced");
      ItsShadowFile.Delete();  // it holds the old content now
      ShadowFolder->Sync();
      FileStep("cleaned");
    } else if (ItsShadowFile.MoveTo(ItsBaseFile)) {
      // A first save, or the exchange was refused: rename over the base, so that the
      // name never goes without a file.
      baseFolder->Sync();
      ShadowFolder->Sync();
      FileStep("replaced");
    } else {
      ItsShadowFile.Delete();
    }
  }
  Finish(StatusCleanedUp);
}

void ShadowFiler::Abort() {
  if (IsShadowAvail && ItsShadowFile.Exists()) ItsShadowFile.Delete();
  Finish(StatusAborted);
}

void ShadowFiler::Finish(int32_t status) {
  ItsBaseFile = FileItem();
  ItsShadowFile = FileItem();
  IsShadowAvail = false;
  IsFsspAvail = false;
  ItsStatus = status;
}

#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Files.h"

// Replaces one file without ever leaving it half-written. The new content goes into a
// shadow file in a private folder beside the base file (or, where that folder cannot be
// used, beside the base itself); CleanUp then swaps the two files' contents in one step
// (or, where the filesystem refuses, renames the shadow over the base), so the base name
// always holds either the old content or the new. Only where no file at all can be made
// in the base's folder is an existing base written in place.
// One object serves one replacement: Constructor, CreateFile (write it), SetCodes,
// CleanUp. The shadow stays locked from its creation to the end, and every new filer
// first removes the shadows, and the temporary files of the base's codes and of copies
// of it, that dead saves left behind (those it can lock).
// Only the base as it was found is replaced: the file held open since then, while its
// name still holds it. A base found missing is made only while its name is free, so a
// file that appears there meanwhile is never replaced.
// CleanUp announces its milestones as file steps ("replace" once the shadow is written,
// "replaced" once the base name holds it, "cleaned" once the old content is gone).
class ShadowFiler {
 public:
  // ItsStatus values.
  static constexpr int32_t StatusNone = 0;           // given a folder (or nothing)
  static constexpr int32_t StatusShadowReady = 1;    // shadow chosen, exchange possible
  // Shadow chosen, but no exchange to try. Never arises here: whether the filesystem
  // takes the exchange is only known when CleanUp tries it.
  static constexpr int32_t StatusNoExchange = -1;
  // No shadow could be made anywhere, and no file at all in the base's folder: the base
  // is written directly (never a base that does not exist yet).
  static constexpr int32_t StatusNoTempFolder = -2;
  // Every shadow name is taken: nothing is written.
  static constexpr int32_t StatusNoShadowName = -3;
  static constexpr int32_t StatusCleanedUp = 2;
  static constexpr int32_t StatusAborted = 3;

  static constexpr int32_t ShadowNameBytes = 25;
  static constexpr int32_t LastShadowNumber = 900001;

  // `found` is the base as the caller found it, held open; none when the caller found
  // its name free.
  ShadowFiler(const platform::FileItem& base, platform::HeldFile found);
  // The base as found is the regular file under its name now, if any.
  explicit ShadowFiler(const platform::FileItem& base);
  virtual ~ShadowFiler() = default;
  ShadowFiler(const ShadowFiler&) = delete;
  ShadowFiler& operator=(const ShadowFiler&) = delete;

  virtual QString VersionInfo() const { return "2011-11-25,1"; }
  virtual platform::FileItem RefShadowFile() const;
  virtual bool RefShadowAvail() const { return IsShadowAvail; }
  virtual void CleanUp();
  virtual void Abort();
  virtual int32_t RefStatus() const { return ItsStatus; }
  // After CleanUp: whether the base name took the shadow's content.
  bool RefReplaced() const { return IsReplaced; }

  // Creates the file RefShadowFile names: the shadow exclusively (a name taken since
  // the constructor looked moves the shadow on to the next free number; a private
  // folder that fails moves it beside the base), or, as the last resort, the existing
  // base file in place. False when nothing can be created; then nothing has been touched.
  bool CreateFile(platform::FileWriter& writer);
  // Gives the written content its codes, so that the base has them once CleanUp has
  // run: the shadow's own attributes, or, on a filesystem without them, the codes beside
  // the base's name, written before the content first takes that name and never moved
  // or removed afterwards.
  bool SetCodes(std::string_view type, std::string_view creator);

  // The base name cut by whole UTF-8 characters to at most 25 bytes, then the number
  // in six digits.
  static std::string ShadowName(std::string_view baseName, int32_t number);
  // Whether `name` is one of those names (numbers 1 to LastShadowNumber).
  static bool IsShadowName(std::string_view baseName, std::string_view name);

 protected:
  virtual bool TbExchangeFiles(const platform::FileItem& a, const platform::FileItem& b);

  platform::FileItem ItsBaseFile;
  platform::FileItem ItsShadowFile;
  bool IsShadowAvail = false;
  int32_t ItsStatus = StatusNone;
  bool IsFsspAvail = false;

 private:
  // Picks the first free shadow name in ShadowFolder from `first` on; false when none
  // is left.
  bool ChooseShadow(int32_t first);
  // Moves the shadow beside the base; false when it is there already or no name is free.
  bool ChooseBesideTheBase();
  // Removes every shadow of this base in the folder, and every temporary file of its
  // codes or of a copy of it, that no living save holds.
  void RemoveLeftovers(const platform::FolderRef& folder) const;
  void SyncFolders() const;
  void Finish(int32_t status);

  platform::FolderRef ShadowFolder;
  int32_t ShadowNumber = 0;
  // The shadow this filer made, open and locked until the end.
  platform::HeldFile Shadow;
  // The base as it was found; not open when its name was free.
  platform::HeldFile FoundBase;
  bool IsReplaced = false;
};

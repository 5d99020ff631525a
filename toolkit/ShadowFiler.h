#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Files.h"

// Replaces one file without ever leaving it half-written. The new content goes into a
// shadow file in a private folder beside the base file; CleanUp then swaps the two
// files' contents in one step (or, where the filesystem refuses, renames the shadow
// over the base), so the base name always holds either the old content or the new.
// One object serves one replacement: Constructor, RefShadowFile (write it), CleanUp.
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
  static constexpr int32_t StatusNoTempFolder = -2;  // write the base directly
  static constexpr int32_t StatusNoShadowName = -3;  // write the base directly
  static constexpr int32_t StatusCleanedUp = 2;
  static constexpr int32_t StatusAborted = 3;

  static constexpr int32_t ShadowNameBytes = 25;
  static constexpr int32_t LastShadowNumber = 900001;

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

  // Creates the file RefShadowFile names: the shadow exclusively (a name taken since
  // the constructor looked moves the shadow on to the next free number), the base file
  // in place. False when it cannot be created; then nothing has been touched.
  bool CreateFile(platform::FileWriter& writer);

  // The base name cut by whole UTF-8 characters to at most 25 bytes, then the number
  // in six digits.
  static std::string ShadowName(std::string_view baseName, int32_t number);

 protected:
  virtual bool TbExchangeFiles(const platform::FileItem& a, const platform::FileItem& b);

  platform::FileItem ItsBaseFile;
  platform::FileItem ItsShadowFile;
  bool IsShadowAvail = false;
  int32_t ItsStatus = StatusNone;
  bool IsFsspAvail = false;

 private:
  // Picks the first free shadow name from `first` on; false when none is left.
  bool ChooseShadow(int32_t first);
  void Finish(int32_t status);

  platform::FolderRef ShadowFolder;
  int32_t ShadowNumber = 0;
};

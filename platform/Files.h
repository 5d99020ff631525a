#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class FileItem;

// An open folder. Everything done to its children goes through its descriptor
// (openat, renameat2, unlinkat), so a folder renamed or replaced behind our back
// cannot redirect a write elsewhere.
class Folder : public std::enable_shared_from_this<Folder> {
 public:
  // Takes ownership of an open directory descriptor.
  Folder(int fd, std::string path);
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  int Descriptor() const { return fd_; }
  const std::string& Path() const { return path_; }
  // A name with a slash, a NUL, "." or ".." gives an item that never exists.
  FileItem Child(std::string_view name) const;
  // Makes the folder's entries (a rename, a new or deleted name) durable.
  bool Sync() const;

 private:
  int fd_;
  std::string path_;
};

using FolderRef = std::shared_ptr<const Folder>;

// A name in a folder: a file that may or may not exist yet. A default item is none.
// Links are never followed: a link under the name exists, but is neither a folder
// nor a file with codes, and nothing is read or written through it.
class FileItem {
 public:
  FileItem() = default;
  FileItem(FolderRef folder, std::string name);

  bool IsNone() const { return !folder_; }
  explicit operator bool() const { return !IsNone(); }
  const std::string& Name() const { return name_; }
  const FolderRef& Parent() const { return folder_; }
  std::string Path() const;

  bool Exists() const;
  bool Directory() const;
  // The folder itself, opened; null when the item is not a real folder.
  FolderRef OpenFolder() const;

  // The four-character type and creator codes; empty when the item has none or is not
  // a regular file.
  std::string TypeCode() const;
  std::string CreatorCode() const;
  bool SetCodes(std::string_view type, std::string_view creator) const;

  // All bytes of a regular file; none when it cannot be opened or holds more than
  // `limit` bytes.
  std::optional<std::string> ReadAll(std::size_t limit) const;
  // Forces the file's content and attributes to disk.
  bool Sync() const;
  bool Delete() const;
  // Puts this file under dest's name in one step, replacing whatever is there.
  bool MoveTo(const FileItem& dest) const;
  // Swaps the contents of two existing files in one step; each keeps its name.
  // Fails where the filesystem refuses the exchange.
  bool ExchangeWith(const FileItem& other) const;

 private:
  FolderRef folder_;
  std::string name_;
};

// Writes a whole file. The bytes are gathered in memory and written by Close, which
// reports whether every byte reached the disk (the file is synced before it answers).
class FileWriter {
 public:
  enum class Mode {
    // A new file, mode 0600; fails when the name is taken by anything, links included.
    Exclusive,
    // The named file itself, created if missing. Space for the new content is claimed
    // before the old content is touched, so a full disk leaves the old bytes as they were.
    InPlace,
  };

  FileWriter() = default;
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool Open(const FileItem& item, Mode mode);
  // errno of the last failed Open (EEXIST: the name was taken).
  int OpenError() const { return openError_; }
  void Write(std::string_view bytes) { buffer_.append(bytes); }
  bool Close();

 private:
  int fd_ = -1;
  Mode mode_ = Mode::Exclusive;
  int openError_ = 0;
  std::string buffer_;
};

// The user's Preferences folder: $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config; made (0700) if missing. Null when it cannot be had.
FolderRef PreferencesFolder();

// The private folder for shadow files of items in `item`'s folder: a 0700 subfolder of
// it, made if missing. Null when it is a link, not a folder, not the user's own, open
// to others, or on another device.
FolderRef TemporaryFolderFor(const FileItem& item);

// The name of that subfolder.
inline constexpr std::string_view ShadowFolderName = ".shadow-files";

// Where the codes are kept: extended attributes, or, on a filesystem that has none,
// a hidden file beside the item named SidecarPrefix + name + SidecarSuffix.
inline constexpr const char* TypeAttribute = "user.type-code";
inline constexpr const char* CreatorAttribute = "user.creator-code";
inline constexpr std::string_view SidecarPrefix = ".";
inline constexpr std::string_view SidecarSuffix = ".codes";

// Test seam. Each file operation calls the hook with its step name ("create",
// "write", "sync", "codes", "xattr", "exchange", "rename", "delete") before it acts; a
// non-zero answer makes the operation fail with that errno ("xattr" answered ENOTSUP
// makes the filesystem look as if it had no extended attributes). Callers may announce
// steps of their own through FileStep. An empty function removes the hook.
void SetFileStepHookForTests(std::function<int(std::string_view step)> hook);
int FileStep(std::string_view step);

}  // namespace platform

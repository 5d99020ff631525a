#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileItem;

// The four-character type and creator codes of a file.
struct FileCodes {
  std::string type;
  std::string creator;
  bool operator==(const FileCodes&) const = default;
};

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
  // The names it holds, "." and ".." left out; empty when it cannot be listed.
  std::vector<std::string> Names() const;
  // Makes the folder's entries (a rename, a new or deleted name) durable.
  bool Sync() const;

 private:
  int fd_;
  std::string path_;
};

using FolderRef = std::shared_ptr<const Folder>;

// A file kept open for as long as the object lives: for the advisory lock it may hold
// (a lock of the open file, which lasts while any descriptor of it is open), and to
// tell whether a name still holds this very file.
class HeldFile {
 public:
  HeldFile() = default;
  HeldFile(int fd, bool locked) : fd_(fd), locked_(locked) {}
  ~HeldFile();
  HeldFile(HeldFile&& other) noexcept;
  HeldFile& operator=(HeldFile&& other) noexcept;
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  bool Locked() const { return locked_; }
  // Whether the item's name holds this file (a link under it does not).
  bool IsAt(const FileItem& item) const;
  // Whether both hold the same file.
  bool IsSameFileAs(const HeldFile& other) const;

 private:
  int fd_ = -1;
  bool locked_ = false;
};

// What a look at a name found. Absent only when the system answers that nothing is
// there (ENOENT); any other error leaves it Unknown.
enum class Presence { Absent, Present, Unknown };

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

  Presence Lookup() const;
  // A hint: whether the name is seen taken (an error reads as free). Never the ground to
  // take or replace a name.
  bool Exists() const;
  bool Directory() const;
  // The folder itself, opened; null when the item is not a real folder.
  FolderRef OpenFolder() const;
  // The regular file under the name, held open (unlocked) to recognise it later; none
  // when there is none.
  HeldFile Hold() const;

  // The type and creator codes; empty when the item has none, or is no file the program
  // can use: a lasting answer about it, its attributes or the codes kept beside it (we may
  // not read it; it is not a regular file: a socket, a FIFO, a link, a folder ...).
  // They are the file's extended attributes, so they go wherever the file goes. On a
  // filesystem without attributes they are kept in a hidden file beside the name
  // (SidecarPrefix + name + SidecarSuffix): there they belong to the name, and no move
  // or exchange of files ever moves them.
  // None when they could not be read because of an error that may pass (EIO, ENOMEM,
  // EINTR ...): whose file it is, is then not known.
  // `opened`, when given, receives the file whose codes were read, held open.
  std::optional<FileCodes> Codes(HeldFile* opened = nullptr) const;
  // Gives the file the codes. Codes kept beside the name are written only when they
  // differ, and then in one step (an exclusive temporary file renamed over them).
  bool SetCodes(std::string_view type, std::string_view creator) const;
  // The same for a file that is to take `destination`'s name: where the codes are kept
  // beside a name, they are written beside `destination`, before the file takes it.
  bool SetCodesFor(const FileItem& destination, std::string_view type,
                   std::string_view creator) const;

  // All bytes of a regular file; none when it cannot be opened or read (errno says why),
  // or holds more than `limit` bytes (errno EFBIG).
  std::optional<std::string> ReadAll(std::size_t limit) const;
  // Forces the file's content and attributes to disk.
  bool Sync() const;
  // Removes the name, and the codes kept beside it.
  bool Delete() const;
  // Puts this file under dest's name in one step, replacing whatever is there.
  bool MoveTo(const FileItem& dest) const;
  // Puts this file under dest's name only while that is free: fails with EEXIST when
  // anything is there, and never replaces it. Where the filesystem refuses a rename that
  // must not replace, a second link is made under dest's name (which never replaces
  // either) and this name removed; where it has no hard links either, the file is renamed
  // once the name is seen free, and only something made in the moment between can be
  // replaced.
  bool MoveToFree(const FileItem& dest) const;
  // Gives this file's content a second name, dest, while this one keeps it: another
  // link to the same file, or, where the filesystem has no hard links, a copy written
  // whole and synced under a temporary name in dest's folder (CopyTemporaryPrefix, this
  // file's name, CopyTemporaryMark and a few random characters; made exclusively and
  // locked while it lives), then given dest's name. Never replaces anything (fails with
  // EEXIST) and follows no link. A copy cut short (the program killed) stays under its
  // temporary name, never under dest's; this file still holds every byte.
  bool KeepCopyAs(const FileItem& dest) const;
  // Swaps the contents of two existing files in one step; each keeps its name.
  // Fails where the filesystem refuses the exchange.
  bool ExchangeWith(const FileItem& other) const;

  enum class Leftover {
    Removed,
    Kept,       // not a regular file of this user (a link, a FIFO, a folder ...), or gone
    InUse,      // a living writer holds its lock
    LocksFail,  // the filesystem refuses locks: no leftover here can be told from a living one
  };
  // Removes a file that an exclusive FileWriter left behind when its process died: a
  // regular file of this user whose lock can be taken at once, and only while the name
  // still holds the file that was locked. The file is never read; no link is followed
  // and nothing blocks (whatever is not a regular file is never even opened).
  Leftover RemoveLeftover() const;

 private:
  FolderRef folder_;
  std::string name_;
};

// Writes a whole file. The bytes are gathered in memory and written by Close, which
// reports whether every byte reached the disk (the file is synced before it answers).
class FileWriter {
 public:
  enum class Mode {
    // A new file, mode 0600; fails with EEXIST when the name is taken by anything, links
    // included. It is locked from Open for as long as it stays open (through the writer
    // or a HeldFile from Hold), so that RemoveLeftover leaves it alone; a file that a
    // remover took before it could be locked fails as a taken name.
    Exclusive,
    // An existing regular file itself: never created, refused when it has other links.
    // Space for the new content is claimed before the old content is touched, so a full
    // disk leaves the old bytes as they were.
    InPlace,
  };

  FileWriter() = default;
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool Open(const FileItem& item, Mode mode);
  // errno of the last failed Open (EEXIST: the name was taken).
  int OpenError() const { return openError_; }
  // The open file, kept open (and locked) beyond Close. None when nothing is open.
  HeldFile Hold() const;
  void Write(std::string_view bytes) { buffer_.append(bytes); }
  bool Close();

 private:
  int fd_ = -1;
  bool locked_ = false;
  Mode mode_ = Mode::Exclusive;
  int openError_ = 0;
  std::string buffer_;
};

// The user's Preferences folder: $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config; made (0700) if missing. Null when it cannot be had: no home folder, or an
// error making or opening it (which says nothing about the files in it).
FolderRef PreferencesFolder();

// The private folder for shadow files of items in `item`'s folder: a 0700 subfolder of
// it, made if missing; one of the user's own that others may reach is closed to them
// first. Null when it is a link, not a folder, someone else's, on another device, or
// cannot be closed.
FolderRef TemporaryFolderFor(const FileItem& item);

// The name of that subfolder.
inline constexpr std::string_view ShadowFolderName = ".shadow-files";

// Where the codes are kept: extended attributes, or, on a filesystem that has none,
// a hidden file beside the item named SidecarPrefix + name + SidecarSuffix (written
// through a temporary file of that name followed by SidecarTemporaryMark and a few
// random characters).
inline constexpr const char* TypeAttribute = "user.type-code";
inline constexpr const char* CreatorAttribute = "user.creator-code";
inline constexpr std::string_view SidecarPrefix = ".";
inline constexpr std::string_view SidecarSuffix = ".codes";
inline constexpr std::string_view SidecarTemporaryMark = "~";
// Whether `name` is such a temporary file of the codes kept beside `itemName`.
bool IsSidecarTemporaryName(std::string_view itemName, std::string_view name);

// The temporary name of a copy that KeepCopyAs writes: CopyTemporaryPrefix + the copied
// file's name + CopyTemporaryMark + a few random characters.
inline constexpr std::string_view CopyTemporaryPrefix = ".";
inline constexpr std::string_view CopyTemporaryMark = ".copy~";
// Whether `name` is such a temporary file of a copy of `itemName`.
bool IsCopyTemporaryName(std::string_view itemName, std::string_view name);

// Test seam at the system calls. Every call that changes or reads the disk asks the hook
// with its step name before it acts: "create" (a new file), "open" (an existing file
// for writing), "write", "allocate", "sync", "read", "xattr" (each attribute read or
// write), "codes read" (each read of codes kept beside a name), "stat" (each look at
// what a name holds), "exchange", "rename", "link", "delete", "lock", "mkdir" (each
// folder made, the Preferences folder and those on its way included), "open folder"
// (the Preferences folder's open, and the private folder's), "chmod"; "codes" once when
// a file is given its codes. A non-zero answer makes that call fail with that errno
// ("xattr" answered ENOTSUP makes the filesystem look as if it had no extended
// attributes, "exchange" answered EINVAL as if it had no exchange, "rename" answered
// EINVAL, where the rename must not replace anything, as if it refused that, "link"
// answered EPERM as if it had no hard links). Callers may announce steps of their own
// through FileStep. An empty function removes the hook.
void SetFileStepHookForTests(std::function<int(std::string_view step)> hook);
int FileStep(std::string_view step);

}  // namespace platform

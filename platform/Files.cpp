#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

std::function<int(std::string_view)>& StepHook() {
  static std::function<int(std::string_view)> hook;
  return hook;
}

// Fails the current operation with the errno a test asked for.
bool Faulted(std::string_view step) {
  const int error = FileStep(step);
  if (error == 0) return false;
  errno = error;
  return true;
}

bool ValidName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string SidecarName(const std::string& name) {
  return std::string(SidecarPrefix) + name + std::string(SidecarSuffix);
}

bool Unsupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

// The answers that mean "no such attribute here": the file has none, or the filesystem
// keeps none. Every other failure to read one is an error.
bool NoAttribute(int error) { return error == ENODATA || Unsupported(error); }

// Whether a failure to read a file (its bytes, its attributes, the codes kept beside it)
// is a lasting answer about the file itself: we may not read it, or it is no regular
// file (a socket, a device, a link, a folder ...; EINVAL is OpenRegular's word for
// these). Such a file is none the program can use. Every other error (EIO, ENOMEM,
// EMFILE, ENFILE, EINTR, EAGAIN, ESTALE, and whatever is not named here) may pass, and
// leaves it unknown what the file is.
bool IsLastingAnswer(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case ENXIO:
    case ENODEV:
    case ELOOP:
    case EISDIR:
    case ENOTDIR:
    case EINVAL:
    case ENAMETOOLONG:
    case EOVERFLOW:
      return true;
    default:
      return false;
  }
}

// The codes of a file whose codes could not be read: empty when nothing is there or it
// is a file we cannot use; none (unknown) after an error that may pass.
std::optional<FileCodes> CodesAfter(int error) {
  if (error == ENOENT || IsLastingAnswer(error)) return FileCodes{};
  return std::nullopt;
}

// The answers of a hard link that mean the filesystem makes none (FAT, some network
// and FUSE filesystems), or none more of this file.
bool LinksRefused(int error) {
  return error == EPERM || error == EMLINK || error == ENOSYS || Unsupported(error);
}

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  // Keeps errno: callers read it after the descriptor has gone.
  ~Descriptor() {
    const int error = errno;
    if (fd_ >= 0) ::close(fd_);
    errno = error;
  }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    Descriptor gone(std::exchange(fd_, other.release()));
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What is under a name, the name itself if a link.
bool StatName(int dirfd, const std::string& name, struct stat& st) {
  return !Faulted("stat") && ::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Whether the name (not followed if a link) holds the open file.
bool NameHolds(int dirfd, const std::string& name, int fd) {
  struct stat named {}, opened {};
  return StatName(dirfd, name, named) && ::fstat(fd, &opened) == 0 && SameFile(named, opened);
}

// Opens a regular file for reading without following a link, and without blocking on
// a FIFO or device planted under the name. When it fails, errno says why: ENOENT for
// nothing there, ELOOP for a link, EINVAL for anything else that is no regular file.
Descriptor OpenRegular(const FileItem& item) {
  if (item.IsNone()) {
    errno = EINVAL;
    return Descriptor();
  }
  Descriptor fd(::openat(item.Parent()->Descriptor(), item.Name().c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) return fd;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Descriptor();
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return Descriptor();
  }
  return fd;
}

bool WriteAll(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

// All bytes of a regular file; none with errno set when it cannot be read (as
// OpenRegular tells, or EFBIG for more than `limit` bytes).
std::optional<std::string> ReadBytes(const FileItem& item, std::size_t limit) {
  const Descriptor fd = OpenRegular(item);
  if (!fd) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::nullopt;
  if (static_cast<std::size_t>(st.st_size) > limit) {
    errno = EFBIG;
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      errno = EFBIG;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

Presence LookAt(int dirfd, const std::string& name) {
  struct stat st {};
  if (StatName(dirfd, name, st)) return Presence::Present;
  return errno == ENOENT ? Presence::Absent : Presence::Unknown;
}

bool Unlink(int dirfd, const std::string& name) {
  return !Faulted("delete") && ::unlinkat(dirfd, name.c_str(), 0) == 0;
}

// A lock of the open file rather than of the process (an OFD lock), so that closing
// another descriptor of the same file, as reading its codes does, never drops it.
// Answers 0 or the errno: EAGAIN or EACCES when someone else holds a lock on it.
int LockOpenFile(int fd, short type) {
  if (const int error = FileStep("lock")) return error;
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

bool HeldByAnother(int error) { return error == EAGAIN || error == EACCES; }

// A few characters that make a temporary name unlikely to be taken.
std::string RandomSuffix() {
  static constexpr char Alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<unsigned> counter{0};
  unsigned char random[8] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    const unsigned long long mix =
        (static_cast<unsigned long long>(::getpid()) << 20) ^ counter.fetch_add(1);
    for (std::size_t i = 0; i < sizeof random; ++i)
      random[i] = static_cast<unsigned char>(mix >> (8 * i));
  }
  std::string suffix;
  for (unsigned char byte : random) suffix.push_back(Alphabet[byte % (sizeof Alphabet - 1)]);
  return suffix;
}

// A new regular file under the item's name, mode 0600, made exclusively and locked
// from the start, so that RemoveLeftover leaves it alone while it lives (`locked` tells
// whether the filesystem took the lock: where it has none, nothing is ever removed and
// the file does without). None with `error` set when it cannot be made; EEXIST when the
// name was taken, also by a remover that took the new file before it could be locked.
Descriptor CreateExclusive(const FileItem& item, bool& locked, int& error) {
  if ((error = FileStep("create")) != 0) return Descriptor();
  const int dirfd = item.Parent()->Descriptor();
  Descriptor fd(::openat(dirfd, item.Name().c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) {
    error = errno;
    return fd;
  }
  // A file this open made is not left behind when it cannot be used after all.
  auto refuse = [&](int why) {
    if (NameHolds(dirfd, item.Name(), fd.get())) Unlink(dirfd, item.Name());
    error = why;
    return Descriptor();
  };
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return refuse(EINVAL);
  // The umask must not leave our own file unreadable to us.
  ::fchmod(fd.get(), 0600);
  const int lockError = LockOpenFile(fd.get(), F_WRLCK);
  if (HeldByAnother(lockError) || !NameHolds(dirfd, item.Name(), fd.get())) return refuse(EEXIST);
  locked = lockError == 0;
  return fd;
}

// A new temporary file in `folder` under `stem` and a few random characters, made by
// `create` (which answers 0 or the errno); a taken name is tried again under another.
// None, errno set, when no name could be had.
template <typename Create>
FileItem NewTemporary(const FolderRef& folder, const std::string& stem, Create create) {
  for (int attempt = 0;; ++attempt) {
    FileItem temporary = folder->Child(stem + RandomSuffix());
    const int error = temporary.IsNone() ? EINVAL : create(temporary);
    if (error == 0) return temporary;
    if (error != EEXIST || attempt == 20) {
      errno = error;
      return FileItem();
    }
  }
}

// Removes a temporary file this process made, whatever failed before: by its name while
// that is seen to hold the file, or else as any leftover once our own lock is let go.
void RemoveOwnTemporary(const FileItem& item, HeldFile& held) {
  if (held.IsAt(item) && Unlink(item.Parent()->Descriptor(), item.Name())) return;
  held = HeldFile();
  if (item.Exists()) item.RemoveLeftover();
}

// Codes kept in a hidden file beside the item, for filesystems without user
// attributes: the type and the creator, each on a line. Empty when the name has none
// (no such file, or one that holds no codes); none when it could not be read.
std::optional<FileCodes> ReadSidecar(const FileItem& item) {
  const auto text = Faulted("codes read")
                        ? std::nullopt
                        : ReadBytes(item.Parent()->Child(SidecarName(item.Name())), 256);
  if (!text) return errno == EFBIG ? FileCodes{} : CodesAfter(errno);
  const auto first = text->find('\n');
  if (first == std::string::npos) return FileCodes{};
  const auto second = text->find('\n', first + 1);
  if (second == std::string::npos) return FileCodes{};
  return FileCodes{text->substr(0, first), text->substr(first + 1, second - first - 1)};
}

// Gives the name its codes in one step: a temporary file, made exclusively under a
// name of its own and locked while it lives, renamed over the codes file. Codes that
// are already right are left alone, so a name's codes are written once and never go
// missing afterwards. A temporary file that a failure leaves is removed at once; one
// that a killed program leaves goes with the next save's leftovers.
bool WriteSidecar(const FileItem& item, std::string_view type, std::string_view creator) {
  const auto codes = ReadSidecar(item);
  if (codes && codes->type == type && codes->creator == creator) return true;
  const FolderRef& folder = item.Parent();
  const std::string name = SidecarName(item.Name());
  FileWriter writer;
  const FileItem temporary =
      NewTemporary(folder, name + std::string(SidecarTemporaryMark), [&](const FileItem& t) {
        return writer.Open(t, FileWriter::Mode::Exclusive) ? 0 : writer.OpenError();
      });
  if (temporary.IsNone()) return false;
  HeldFile held = writer.Hold();
  writer.Write(std::string(type) + "\n" + std::string(creator) + "\n");
  if (writer.Close() && held.IsAt(temporary) && !Faulted("rename") &&
      ::renameat(folder->Descriptor(), temporary.Name().c_str(), folder->Descriptor(),
                 name.c_str()) == 0)
    return folder->Sync();
  const int error = errno;
  RemoveOwnTemporary(temporary, held);
  errno = error;
  return false;
}

// An attribute's value; none with `error` set when it cannot be had. A value too long
// for the buffer is no code of four characters: it reads as the empty code.
std::optional<std::string> ReadAttribute(int fd, const char* name, int& error) {
  if ((error = FileStep("xattr")) != 0) return std::nullopt;
  char buffer[64];
  const ssize_t n = ::fgetxattr(fd, name, buffer, sizeof buffer);
  if (n < 0) {
    error = errno;
    if (error == ERANGE) return std::string();
    return std::nullopt;
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

bool WriteAttribute(int fd, const char* name, std::string_view value) {
  if (Faulted("xattr")) return false;
  const std::string bytes(value);
  return ::fsetxattr(fd, name, bytes.data(), bytes.size(), 0) == 0;
}

// A copy of `source`'s bytes under dest's name, never over anything there. Its bytes go
// to a temporary file beside it first, streamed (a damaged file may be large), synced,
// and only then given dest's name, so that a copy cut short never passes for a whole
// one. A temporary that cannot be completed is removed; one that a killed program left
// goes with the next save's leftovers.
bool CopyAs(const FileItem& source, const FileItem& dest) {
  const Descriptor in = OpenRegular(source);
  if (!in) return false;
  Descriptor out;
  bool locked = false;
  const FileItem temporary = NewTemporary(
      dest.Parent(), std::string(CopyTemporaryPrefix) + source.Name() + std::string(CopyTemporaryMark),
      [&](const FileItem& t) {
        int error = 0;
        out = CreateExclusive(t, locked, error);
        return error;
      });
  if (temporary.IsNone()) return false;
  HeldFile held(::fcntl(out.get(), F_DUPFD_CLOEXEC, 0), locked);
  bool copied = !Faulted("write");
  char buffer[65536];
  for (off_t offset = 0; copied;) {
    const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      copied = n == 0;
      break;
    }
    copied = WriteAll(out.get(), std::string_view(buffer, static_cast<std::size_t>(n)), offset);
    offset += n;
  }
  if (copied && !Faulted("sync") && ::fsync(out.get()) == 0 && held.IsAt(temporary) &&
      temporary.MoveToFree(dest))
    return true;
  const int error = errno;
  out = Descriptor();
  RemoveOwnTemporary(temporary, held);
  errno = error;
  return false;
}

}  // namespace

void SetFileStepHookForTests(std::function<int(std::string_view step)> hook) {
  StepHook() = std::move(hook);
}

int FileStep(std::string_view step) { return StepHook() ? StepHook()(step) : 0; }

namespace {
bool HasStem(std::string_view name, const std::string& stem) {
  return name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0;
}
}  // namespace

bool IsSidecarTemporaryName(std::string_view itemName, std::string_view name) {
  return HasStem(name, SidecarName(std::string(itemName)) + std::string(SidecarTemporaryMark));
}

bool IsCopyTemporaryName(std::string_view itemName, std::string_view name) {
  return HasStem(name, std::string(CopyTemporaryPrefix) + std::string(itemName) +
                           std::string(CopyTemporaryMark));
}

// ---- Folder

Folder::Folder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

Folder::~Folder() {
  if (fd_ >= 0) ::close(fd_);
}

FileItem Folder::Child(std::string_view name) const {
  if (!ValidName(name)) return FileItem();
  return FileItem(shared_from_this(), std::string(name));
}

std::vector<std::string> Folder::Names() const {
  std::vector<std::string> names;
  // A descriptor of its own: the listing moves its position.
  const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

bool Folder::Sync() const {
  if (Faulted("sync")) return false;
  return ::fsync(fd_) == 0;
}

// ---- HeldFile

HeldFile::~HeldFile() {
  if (fd_ >= 0) ::close(fd_);
}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), locked_(std::exchange(other.locked_, false)) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    locked_ = std::exchange(other.locked_, false);
  }
  return *this;
}

bool HeldFile::IsAt(const FileItem& item) const {
  return fd_ >= 0 && !item.IsNone() && NameHolds(item.Parent()->Descriptor(), item.Name(), fd_);
}

bool HeldFile::IsSameFileAs(const HeldFile& other) const {
  struct stat mine {}, theirs {};
  return fd_ >= 0 && other.fd_ >= 0 && ::fstat(fd_, &mine) == 0 &&
         ::fstat(other.fd_, &theirs) == 0 && SameFile(mine, theirs);
}

// ---- FileItem

FileItem::FileItem(FolderRef folder, std::string name)
    : folder_(ValidName(name) ? std::move(folder) : nullptr), name_(std::move(name)) {}

std::string FileItem::Path() const {
  if (IsNone()) return {};
  return folder_->Path() + "/" + name_;
}

Presence FileItem::Lookup() const {
  return IsNone() ? Presence::Absent : LookAt(folder_->Descriptor(), name_);
}

bool FileItem::Exists() const { return Lookup() == Presence::Present; }

bool FileItem::Directory() const {
  if (IsNone()) return false;
  struct stat st {};
  return StatName(folder_->Descriptor(), name_, st) && S_ISDIR(st.st_mode);
}

FolderRef FileItem::OpenFolder() const {
  if (IsNone()) return nullptr;
  const int fd = ::openat(folder_->Descriptor(), name_.c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_shared<const Folder>(fd, Path());
}

HeldFile FileItem::Hold() const {
  Descriptor fd = OpenRegular(*this);
  return fd ? HeldFile(fd.release(), false) : HeldFile();
}

std::optional<FileCodes> FileItem::Codes(HeldFile* opened) const {
  Descriptor fd = OpenRegular(*this);
  if (!fd) return CodesAfter(errno);
  int error = 0;
  const auto type = ReadAttribute(fd.get(), TypeAttribute, error);
  if (!type && !NoAttribute(error)) return CodesAfter(error);
  const auto creator = ReadAttribute(fd.get(), CreatorAttribute, error);
  if (!creator && !NoAttribute(error)) return CodesAfter(error);
  FileCodes codes{type.value_or(""), creator.value_or("")};
  if (!type || !creator) {
    // Codes this file has no attributes for may be kept beside its name.
    const auto beside = ReadSidecar(*this);
    if (!beside) return std::nullopt;
    if (!type) codes.type = beside->type;
    if (!creator) codes.creator = beside->creator;
  }
  if (opened) *opened = HeldFile(fd.release(), false);
  return codes;
}

bool FileItem::SetCodes(std::string_view type, std::string_view creator) const {
  return SetCodesFor(*this, type, creator);
}

bool FileItem::SetCodesFor(const FileItem& destination, std::string_view type,
                           std::string_view creator) const {
  if (IsNone() || destination.IsNone() || Faulted("codes")) return false;
  const Descriptor fd = OpenRegular(*this);
  if (!fd) return false;
  if (WriteAttribute(fd.get(), TypeAttribute, type) &&
      WriteAttribute(fd.get(), CreatorAttribute, creator))
    return true;
  if (!Unsupported(errno)) return false;
  return WriteSidecar(destination, type, creator);
}

std::optional<std::string> FileItem::ReadAll(std::size_t limit) const {
  if (Faulted("read")) return std::nullopt;
  return ReadBytes(*this, limit);
}

bool FileItem::Sync() const {
  const Descriptor fd = OpenRegular(*this);
  if (!fd || Faulted("sync")) return false;
  return ::fsync(fd.get()) == 0;
}

bool FileItem::Delete() const {
  if (IsNone() || !Unlink(folder_->Descriptor(), name_)) return false;
  const std::string sidecar = SidecarName(name_);
  if (LookAt(folder_->Descriptor(), sidecar) == Presence::Present)
    Unlink(folder_->Descriptor(), sidecar);
  return true;
}

bool FileItem::MoveTo(const FileItem& dest) const {
  if (IsNone() || dest.IsNone() || Faulted("rename")) return false;
  return ::renameat(folder_->Descriptor(), name_.c_str(), dest.folder_->Descriptor(),
                    dest.name_.c_str()) == 0;
}

bool FileItem::MoveToFree(const FileItem& dest) const {
  if (IsNone() || dest.IsNone()) {
    errno = EINVAL;
    return false;
  }
  const int dirfd = folder_->Descriptor(), destfd = dest.folder_->Descriptor();
  int error = FileStep("rename");
  if (error == 0)
    error = ::renameat2(dirfd, name_.c_str(), destfd, dest.name_.c_str(), RENAME_NOREPLACE) == 0
                ? 0
                : errno;
  if (error == 0) return true;
  // EINVAL (or no renameat2 at all): the filesystem takes no such rename (NFS, some FUSE).
  if (error != EINVAL && error != ENOSYS) {
    errno = error;
    return false;
  }
  // A second link never replaces anything either; this name then goes.
  error = FileStep("link");
  if (error == 0)
    error = ::linkat(dirfd, name_.c_str(), destfd, dest.name_.c_str(), 0) == 0 ? 0 : errno;
  if (error == 0) {
    Unlink(dirfd, name_);
    return true;
  }
  if (!LinksRefused(error)) {
    errno = error;
    return false;
  }
  // Neither: rather than never saving on such a filesystem, a plain rename once the name
  // is seen free.
  if (const Presence there = LookAt(destfd, dest.name_); there != Presence::Absent) {
    if (there == Presence::Present) errno = EEXIST;
    return false;
  }
  return !Faulted("rename") && ::renameat(dirfd, name_.c_str(), destfd, dest.name_.c_str()) == 0;
}

bool FileItem::KeepCopyAs(const FileItem& dest) const {
  if (IsNone() || dest.IsNone()) {
    errno = EINVAL;
    return false;
  }
  int error = FileStep("link");
  if (error == 0)
    error = ::linkat(folder_->Descriptor(), name_.c_str(), dest.folder_->Descriptor(),
                     dest.name_.c_str(), 0) == 0
                ? 0
                : errno;
  if (error == 0) return true;
  if (LinksRefused(error)) return CopyAs(*this, dest);
  errno = error;
  return false;
}

bool FileItem::ExchangeWith(const FileItem& other) const {
  if (IsNone() || other.IsNone() || Faulted("exchange")) return false;
  return ::renameat2(folder_->Descriptor(), name_.c_str(), other.folder_->Descriptor(),
                     other.name_.c_str(), RENAME_EXCHANGE) == 0;
}

FileItem::Leftover FileItem::RemoveLeftover() const {
  if (IsNone()) return Leftover::Kept;
  const int dirfd = folder_->Descriptor();
  // Looked at before it is opened: a link, a FIFO or a device is never opened at all.
  struct stat named {};
  if (!StatName(dirfd, name_, named) || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
    return Leftover::Kept;
  // For writing, as the exclusive lock needs (nothing is written), so that two removers
  // exclude each other as well.
  Descriptor fd(::openat(dirfd, name_.c_str(),
                         O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  if (!fd || ::fstat(fd.get(), &opened) != 0 || !SameFile(named, opened)) return Leftover::Kept;
  if (const int error = LockOpenFile(fd.get(), F_WRLCK))
    return HeldByAnother(error) ? Leftover::InUse : Leftover::LocksFail;
  // Another remover may have removed it, and a new file taken the name, since it was opened.
  if (!NameHolds(dirfd, name_, fd.get())) return Leftover::Kept;
  return Unlink(dirfd, name_) ? Leftover::Removed : Leftover::Kept;
}

// ---- FileWriter

FileWriter::~FileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileWriter::Open(const FileItem& item, Mode mode) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  locked_ = false;
  buffer_.clear();
  mode_ = mode;
  openError_ = 0;
  if (item.IsNone()) {
    openError_ = EINVAL;
    return false;
  }
  if (mode == Mode::Exclusive) {
    fd_ = CreateExclusive(item, locked_, openError_).release();
    return fd_ >= 0;
  }
  if (Faulted("open")) {
    openError_ = errno;
    return false;
  }
  Descriptor fd(::openat(item.Parent()->Descriptor(), item.Name().c_str(),
                         O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) {
    openError_ = errno;
    return false;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    openError_ = EINVAL;
    return false;
  }
  // Written through another name, the bytes would land in some other file as well.
  if (st.st_nlink != 1) {
    openError_ = EMLINK;
    return false;
  }
  fd_ = fd.release();
  return true;
}

HeldFile FileWriter::Hold() const {
  if (fd_ < 0) return {};
  const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  return fd < 0 ? HeldFile() : HeldFile(fd, locked_);
}

bool FileWriter::Close() {
  if (fd_ < 0) return false;
  Descriptor fd(std::exchange(fd_, -1));
  const std::string bytes = std::move(buffer_);
  buffer_.clear();
  if (Faulted("write")) return false;
  if (mode_ == Mode::InPlace && !bytes.empty()) {
    // Claim the space first: if the disk is full, the old content is still whole.
    if (Faulted("allocate") ||
        (::fallocate(fd.get(), 0, 0, static_cast<off_t>(bytes.size())) != 0 &&
         !Unsupported(errno) && errno != ENOSYS))
      return false;
  }
  if (!WriteAll(fd.get(), bytes, 0)) return false;
  if (mode_ == Mode::InPlace && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
    return false;
  if (Faulted("sync") || ::fsync(fd.get()) != 0) return false;
  return ::close(fd.release()) == 0;
}

// ---- Folders

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return pw->pw_dir;
  return {};
}

bool MakePath(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if ((Faulted("mkdir") || ::mkdir(prefix.c_str(), 0700) != 0) && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

FolderRef PreferencesFolder() {
  std::string path;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') {
    path = config;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return nullptr;
    path = home + "/.config";
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (!MakePath(path)) return nullptr;
  const int fd = Faulted("open folder") ? -1 : ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_shared<const Folder>(fd, path);
}

FolderRef TemporaryFolderFor(const FileItem& item) {
  if (item.IsNone()) return nullptr;
  const int parent = item.Parent()->Descriptor();
  const std::string name(ShadowFolderName);
  const bool made = !Faulted("mkdir") && ::mkdirat(parent, name.c_str(), 0700) == 0;
  if (!made && errno != EEXIST) return nullptr;
  if (Faulted("open folder")) return nullptr;
  Descriptor fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return nullptr;
  struct stat st {}, parentStat {};
  if (::fstat(fd.get(), &st) != 0 || ::fstat(parent, &parentStat) != 0) return nullptr;
  // Someone else's folder could hold a planted file under the next shadow name; another
  // device would make the exchange fail.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || st.st_dev != parentStat.st_dev)
    return nullptr;
  // Ours, but open to others (a backup tool or a hand loosened it; or the umask, when
  // just made): closed again rather than given up. What others left in it is never
  // read, and a leftover is removed only when it is the user's own.
  if ((st.st_mode & 07777) != 0700 &&
      (Faulted("chmod") || ::fchmod(fd.get(), 0700) != 0 || ::fstat(fd.get(), &st) != 0 ||
       (st.st_mode & 077) != 0))
    return nullptr;
  return std::make_shared<const Folder>(fd.release(), item.Parent()->Path() + "/" + name);
}

}  // namespace platform

#include "platform/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Opens a regular file for reading without following a link, and without blocking on
// a FIFO or device planted under the name.
Descriptor OpenRegular(const FileItem& item) {
  if (item.IsNone()) return Descriptor();
  Descriptor fd(::openat(item.Parent()->Descriptor(), item.Name().c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) return fd;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Descriptor();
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

bool LinkExistsAt(int dirfd, const std::string& name) {
  struct stat st {};
  return ::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Codes kept in a hidden file beside the item, for filesystems without user
// attributes: the type and the creator, each on a line.
std::optional<std::pair<std::string, std::string>> ReadSidecar(const FileItem& item) {
  const FileItem sidecar = item.Parent()->Child(SidecarName(item.Name()));
  const auto text = sidecar.ReadAll(256);
  if (!text) return std::nullopt;
  const auto first = text->find('\n');
  if (first == std::string::npos) return std::nullopt;
  const auto second = text->find('\n', first + 1);
  if (second == std::string::npos) return std::nullopt;
  return std::pair(text->substr(0, first), text->substr(first + 1, second - first - 1));
}

bool WriteSidecar(const FileItem& item, std::string_view type, std::string_view creator) {
  const int dirfd = item.Parent()->Descriptor();
  const std::string name = SidecarName(item.Name());
  const std::string temporary = name + "~";
  Descriptor fd(::openat(dirfd, temporary.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (!fd) return false;
  std::string text;
  text.append(type).append("\n").append(creator).append("\n");
  if (!WriteAll(fd.get(), text, 0) || ::fsync(fd.get()) != 0 ||
      ::renameat(dirfd, temporary.c_str(), dirfd, name.c_str()) != 0) {
    ::unlinkat(dirfd, temporary.c_str(), 0);
    return false;
  }
  return true;
}

std::optional<std::string> ReadAttribute(int fd, const char* name, bool& unsupported) {
  if (const int error = FileStep("xattr")) {
    unsupported = Unsupported(error);
    return std::nullopt;
  }
  char buffer[64];
  const ssize_t n = ::fgetxattr(fd, name, buffer, sizeof buffer);
  if (n < 0) {
    unsupported = Unsupported(errno);
    return std::nullopt;
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string Code(const FileItem& item, const char* attribute, bool type) {
  const Descriptor fd = OpenRegular(item);
  if (!fd) return {};
  bool unsupported = false;
  if (auto value = ReadAttribute(fd.get(), attribute, unsupported)) return *value;
  if (const auto codes = ReadSidecar(item)) return type ? codes->first : codes->second;
  return {};
}

// Puts the codes kept beside `a` under `b`'s name and `b`'s under `a`'s, ahead of a
// rename or an exchange of the files themselves, so that no name ever holds content
// without its codes; Undo puts them back when the files could not follow.
class SidecarSwap {
 public:
  SidecarSwap(const FileItem& a, const FileItem& b)
      : a_(a.Parent()->Descriptor()),
        b_(b.Parent()->Descriptor()),
        sa_(SidecarName(a.Name())),
        sb_(SidecarName(b.Name())),
        hasA_(LinkExistsAt(a_, sa_)),
        hasB_(LinkExistsAt(b_, sb_)) {}

  bool Do() {
    if (hasA_ && hasB_) {
      exchanged_ = ::renameat2(a_, sa_.c_str(), b_, sb_.c_str(), RENAME_EXCHANGE) == 0;
      // Where the exchange is refused, b's old codes give way to a's.
      return exchanged_ || ::renameat(a_, sa_.c_str(), b_, sb_.c_str()) == 0;
    }
    if (hasA_) return ::renameat(a_, sa_.c_str(), b_, sb_.c_str()) == 0;
    if (hasB_) return ::renameat(b_, sb_.c_str(), a_, sa_.c_str()) == 0;
    return true;
  }

  void Undo() {
    const int error = errno;
    if (exchanged_) ::renameat2(a_, sa_.c_str(), b_, sb_.c_str(), RENAME_EXCHANGE);
    else if (hasA_ && !hasB_) ::renameat(b_, sb_.c_str(), a_, sa_.c_str());
    else if (hasB_ && !hasA_) ::renameat(a_, sa_.c_str(), b_, sb_.c_str());
    errno = error;
  }

  // After a move: a's name holds b's old codes, or nothing.
  void DropFirst() { ::unlinkat(a_, sa_.c_str(), 0); }

 private:
  int a_, b_;
  std::string sa_, sb_;
  bool hasA_, hasB_;
  bool exchanged_ = false;
};

}  // namespace

void SetFileStepHookForTests(std::function<int(std::string_view step)> hook) {
  StepHook() = std::move(hook);
}

int FileStep(std::string_view step) { return StepHook() ? StepHook()(step) : 0; }

// ---- Folder

Folder::Folder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

Folder::~Folder() {
  if (fd_ >= 0) ::close(fd_);
}

FileItem Folder::Child(std::string_view name) const {
  if (!ValidName(name)) return FileItem();
  return FileItem(shared_from_this(), std::string(name));
}

bool Folder::Sync() const {
  if (Faulted("sync")) return false;
  return ::fsync(fd_) == 0;
}

// ---- FileItem

FileItem::FileItem(FolderRef folder, std::string name)
    : folder_(ValidName(name) ? std::move(folder) : nullptr), name_(std::move(name)) {}

std::string FileItem::Path() const {
  if (IsNone()) return {};
  return folder_->Path() + "/" + name_;
}

bool FileItem::Exists() const {
  return !IsNone() && LinkExistsAt(folder_->Descriptor(), name_);
}

bool FileItem::Directory() const {
  if (IsNone()) return false;
  struct stat st {};
  return ::fstatat(folder_->Descriptor(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISDIR(st.st_mode);
}

FolderRef FileItem::OpenFolder() const {
  if (IsNone()) return nullptr;
  const int fd = ::openat(folder_->Descriptor(), name_.c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_shared<const Folder>(fd, Path());
}

std::string FileItem::TypeCode() const { return Code(*this, TypeAttribute, true); }

std::string FileItem::CreatorCode() const { return Code(*this, CreatorAttribute, false); }

bool FileItem::SetCodes(std::string_view type, std::string_view creator) const {
  if (Faulted("codes")) return false;
  const Descriptor fd = OpenRegular(*this);
  if (!fd) return false;
  const int faked = FileStep("xattr");
  if (faked != 0 && !Unsupported(faked)) return false;
  if (faked == 0) {
    const std::string t(type), c(creator);
    if (::fsetxattr(fd.get(), TypeAttribute, t.data(), t.size(), 0) == 0 &&
        ::fsetxattr(fd.get(), CreatorAttribute, c.data(), c.size(), 0) == 0) {
      // An attribute wins over a sidecar, but a stale one would only confuse a reader.
      ::unlinkat(folder_->Descriptor(), SidecarName(name_).c_str(), 0);
      return true;
    }
    if (!Unsupported(errno)) return false;
  }
  return WriteSidecar(*this, type, creator);
}

std::optional<std::string> FileItem::ReadAll(std::size_t limit) const {
  const Descriptor fd = OpenRegular(*this);
  if (!fd) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || static_cast<std::size_t>(st.st_size) > limit)
    return std::nullopt;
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
    if (bytes.size() + static_cast<std::size_t>(n) > limit) return std::nullopt;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

bool FileItem::Sync() const {
  const Descriptor fd = OpenRegular(*this);
  if (!fd || Faulted("sync")) return false;
  return ::fsync(fd.get()) == 0;
}

bool FileItem::Delete() const {
  if (IsNone() || Faulted("delete")) return false;
  if (::unlinkat(folder_->Descriptor(), name_.c_str(), 0) != 0) return false;
  ::unlinkat(folder_->Descriptor(), SidecarName(name_).c_str(), 0);
  return true;
}

bool FileItem::MoveTo(const FileItem& dest) const {
  if (IsNone() || dest.IsNone()) return false;
  SidecarSwap codes(*this, dest);
  if (!codes.Do()) return false;
  if (Faulted("rename") || ::renameat(folder_->Descriptor(), name_.c_str(),
                                      dest.folder_->Descriptor(), dest.name_.c_str()) != 0) {
    codes.Undo();
    return false;
  }
  codes.DropFirst();
  return true;
}

bool FileItem::ExchangeWith(const FileItem& other) const {
  if (IsNone() || other.IsNone()) return false;
  SidecarSwap codes(*this, other);
  if (!codes.Do()) return false;
  if (Faulted("exchange") || ::renameat2(folder_->Descriptor(), name_.c_str(),
                                         other.folder_->Descriptor(), other.name_.c_str(),
                                         RENAME_EXCHANGE) != 0) {
    codes.Undo();
    return false;
  }
  return true;
}

// ---- FileWriter

FileWriter::~FileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileWriter::Open(const FileItem& item, Mode mode) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
  mode_ = mode;
  openError_ = 0;
  if (item.IsNone()) {
    openError_ = EINVAL;
    return false;
  }
  if (Faulted("create")) {
    openError_ = errno;
    return false;
  }
  const int flags = mode == Mode::Exclusive
                        ? O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC
                        : O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  Descriptor fd(::openat(item.Parent()->Descriptor(), item.Name().c_str(), flags, 0600));
  if (!fd) {
    openError_ = errno;
    return false;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    openError_ = EINVAL;
    return false;
  }
  // The umask must not leave our own file unreadable to us.
  if (mode == Mode::Exclusive) ::fchmod(fd.get(), 0600);
  fd_ = fd.release();
  return true;
}

bool FileWriter::Close() {
  if (fd_ < 0) return false;
  Descriptor fd(std::exchange(fd_, -1));
  const std::string bytes = std::move(buffer_);
  buffer_.clear();
  if (Faulted("write")) return false;
  if (mode_ == Mode::InPlace && !bytes.empty()) {
    // Claim the space first: if the disk is full, the old content is still whole.
    if (::fallocate(fd.get(), 0, 0, static_cast<off_t>(bytes.size())) != 0 &&
        !Unsupported(errno) && errno != ENOSYS)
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
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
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
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_shared<const Folder>(fd, path);
}

FolderRef TemporaryFolderFor(const FileItem& item) {
  if (item.IsNone()) return nullptr;
  const int parent = item.Parent()->Descriptor();
  const std::string name(ShadowFolderName);
  const bool made = ::mkdirat(parent, name.c_str(), 0700) == 0;
  if (!made && errno != EEXIST) return nullptr;
  Descriptor fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return nullptr;
  if (made) ::fchmod(fd.get(), 0700);
  struct stat st {}, parentStat {};
  if (::fstat(fd.get(), &st) != 0 || ::fstat(parent, &parentStat) != 0) return nullptr;
  // Someone else's folder, or one others may write to, could hold a planted file
  // under the next shadow name; another device would make the exchange fail.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0 ||
      st.st_dev != parentStat.st_dev)
    return nullptr;
  return std::make_shared<const Folder>(fd.release(), item.Parent()->Path() + "/" + name);
}

}  // namespace platform

/*
 * Gives each test a throwaway Preferences folder and imitates filesystems that lack user extended
 * attributes, file exchange or hard links. The constructor makes a unique folder under the
 * storage's root, points XDG_CONFIG_HOME at its config subfolder and installs the file-step hook;
 * the destructor removes the hook, restores the variable and deletes the tree. The helpers reach
 * the folder with plain system calls, keeping codes in attributes or in a sidecar file, as the
 * storage claims. HeldLock takes a non-blocking write lock on an open file description.
 */
#include "support/TempPreferencesFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/Files.h"

namespace {
void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string SidecarOf(const std::string& name) {
  return std::string(platform::SidecarPrefix) + name + std::string(platform::SidecarSuffix);
}
}  // namespace

std::vector<PreferencesStorage> AllPreferencesStorages() {
  std::vector<PreferencesStorage> all = {{"Disk", DiskRoot, true},
                                         {"DiskWithoutAttributes", DiskRoot, false},
                                         {"DiskLikeFat", DiskRoot, false, false, false}};
  // The tmpfs storages run only when /dev/shm is a directory this process may write to; otherwise
  // only the three disk storages run.
  struct stat st {};
  if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0) {
    all.push_back({"Tmpfs", "/dev/shm", true});
    all.push_back({"TmpfsWithoutAttributes", "/dev/shm", false});
    all.push_back({"TmpfsLikeFat", "/dev/shm", false, false, false});
  }
  return all;
}

HeldLock::HeldLock(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) return;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // F_OFD_SETLK does not wait, and a zeroed flock covers the whole file; held_ stays false when
  // the open fails or another open file description holds a conflicting lock.
  held_ = ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

HeldLock::~HeldLock() {
  if (fd_ >= 0) ::close(fd_);
}

TempPreferencesFolder::TempPreferencesFolder(PreferencesStorage storage)
    : storage_(std::move(storage)) {
  // lexically_normal keeps a trailing slash, so the loop strips it: a root of "/var/tmp/" gives
  // "/var/tmp/prefs-XXXXXX", which mkdtemp rewrites in place.
  std::string pattern = std::filesystem::absolute(storage_.root).lexically_normal().string();
  while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
  pattern += "/prefs-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed under " + storage_.root);
  top_ = pattern;
  path_ = top_ + "/config";
  ::mkdir(path_.c_str(), 0700);
  if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
  ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  // The hook captures this, so the destructor must clear it before the object goes away.
  platform::SetFileStepHookForTests([this](std::string_view step) {
    Steps.emplace_back(step);
    if (OnStep)
      if (const int error = OnStep(step)) return error;
    // The storage's own answers apply only after OnStep returned 0; any other step name succeeds
    // here.
    if (step == "xattr" && !storage_.attributes) return ENOTSUP;
    if (step == "exchange" && !storage_.exchange) return EINVAL;
    if (step == "link" && !storage_.links) return EPERM;
    return 0;
  });
}

TempPreferencesFolder::~TempPreferencesFolder() {
  platform::SetFileStepHookForTests({});
  if (saved_) ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
  namespace fs = std::filesystem;
  std::error_code error;
  ::chmod(top_.c_str(), 0700);
  for (auto it = fs::recursive_directory_iterator(top_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error)) ::chmod(it->path().c_str(), 0700);
  }
  fs::remove_all(top_, error);
}

void TempPreferencesFolder::Plant(const std::string& name, const std::string& bytes,
                                  const std::string& type, const std::string& creator) const {
  const std::string path = PathOf(name);
  WriteWhole(path, bytes);
  // With attributes the codes go into user.type-code and user.creator-code; without, into a
  // sidecar holding type and creator, each followed by a newline.
  if (storage_.attributes) {
    if (!type.empty()) ::setxattr(path.c_str(), "user.type-code", type.data(), type.size(), 0);
    if (!creator.empty())
      ::setxattr(path.c_str(), "user.creator-code", creator.data(), creator.size(), 0);
  } else if (!type.empty() || !creator.empty()) {
    WriteWhole(PathOf(SidecarOf(name)), type + "\n" + creator + "\n");
  }
}

std::optional<std::string> TempPreferencesFolder::Read(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::pair<std::string, std::string> TempPreferencesFolder::Codes(const std::string& name) const {
  if (storage_.attributes)
    return {Attribute(name, "user.type-code").value_or(""),
            Attribute(name, "user.creator-code").value_or("")};
  // A missing sidecar gives two empty codes. For "PREF\nQolt\n", first is 4 and second is 9,
  // giving PREF and Qolt; with no second newline, second is npos, the length wraps, and substr
  // takes the rest.
  const std::string sidecar = Read(SidecarOf(name)).value_or("");
  const auto first = sidecar.find('\n');
  if (first == std::string::npos) return {};
  const auto second = sidecar.find('\n', first + 1);
  return {sidecar.substr(0, first), sidecar.substr(first + 1, second - first - 1)};
}

std::optional<std::string> TempPreferencesFolder::Attribute(const std::string& name,
                                                            const std::string& attribute) const {
  char buffer[256];
  const ssize_t n = ::lgetxattr(PathOf(name).c_str(), attribute.c_str(), buffer, sizeof buffer);
  if (n < 0) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::vector<std::string> TempPreferencesFolder::Entries(const std::string& folder) const {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? path_.c_str() : PathOf(folder).c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

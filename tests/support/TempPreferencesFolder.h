#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Where a test keeps its Preferences folder, whether that filesystem seems to keep user
// extended attributes (when not, every attribute call of the file layer is told
// ENOTSUP and it must fall back to its own way of keeping the codes), whether it seems
// to offer the exchange of two files (when not, every exchange is told EINVAL, as NFS
// and FAT-like filesystems answer), and whether it seems to make hard links (when not,
// every link is told EPERM, as FAT-like filesystems answer).
struct PreferencesStorage {
  std::string name;
  std::string root;
  bool attributes;
  bool exchange = true;
  bool links = true;
};
inline void PrintTo(const PreferencesStorage& s, std::ostream* os) { *os << s.name; }
// Where the disk storages make their folders: /var/tmp, on disk and open to every user,
// so that a test may hand its folder to an unprivileged user wherever the tests were
// built (a build folder may lie in a home folder closed to others).
inline constexpr const char* DiskRoot = "/var/tmp";
// The real disk and tmpfs (/dev/shm, when there is one), each as it is, without
// attributes, and like FAT: without attributes, the exchange or hard links.
std::vector<PreferencesStorage> AllPreferencesStorages();

// A file held open and locked the way a living save holds its shadow (an advisory lock
// of the open file); the lock goes with the object.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path);
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Points XDG_CONFIG_HOME at a fresh folder for the life of the object, and puts the old
// value back afterwards; the folder is removed with everything in it, read-only parts
// included. It also owns the file-step hook while it lives: every step is recorded in
// Steps, OnStep may answer an errno to make a step fail (it is asked first, before the
// storage's own answers). Helpers read and plant files
// without going through the code under test.
class TempPreferencesFolder {
 public:
  explicit TempPreferencesFolder(PreferencesStorage storage = {"disk", DiskRoot, true});
  ~TempPreferencesFolder();
  TempPreferencesFolder(const TempPreferencesFolder&) = delete;
  TempPreferencesFolder& operator=(const TempPreferencesFolder&) = delete;

  std::function<int(std::string_view step)> OnStep;
  std::vector<std::string> Steps;

  // The Preferences folder (absolute); made by the constructor.
  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
  // The folder that holds the Preferences folder; also removed at the end.
  const std::string& Top() const { return top_; }
  bool Attributes() const { return storage_.attributes; }
  bool Exchange() const { return storage_.exchange; }
  bool Links() const { return storage_.links; }

  // Writes a file whole with its codes (as attributes, or the way the file layer keeps
  // them without); empty codes are left off.
  void Plant(const std::string& name, const std::string& bytes, const std::string& type = "PREF",
             const std::string& creator = "Qolt") const;
  std::optional<std::string> Read(const std::string& name) const;
  // The type and creator codes a file carries, wherever this storage keeps them.
  std::pair<std::string, std::string> Codes(const std::string& name) const;
  std::optional<std::string> Attribute(const std::string& name, const std::string& attribute) const;
  // The names in a folder below the Preferences folder ("" for itself), sorted.
  std::vector<std::string> Entries(const std::string& folder = "") const;

 private:
  PreferencesStorage storage_;
  std::string top_;
  std::string path_;
  std::optional<std::string> saved_;
};

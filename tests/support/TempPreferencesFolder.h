#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Where a test keeps its Preferences folder, and whether that filesystem seems to
// keep user extended attributes (when not, the file layer is told ENOTSUP and must
// fall back to its own way of keeping the codes).
struct PreferencesStorage {
  std::string name;
  std::string root;
  bool attributes;
};
inline void PrintTo(const PreferencesStorage& s, std::ostream* os) { *os << s.name; }
// The real disk (the working folder, under the build folder) and tmpfs (/dev/shm,
// when there is one), each with and without attributes.
std::vector<PreferencesStorage> AllPreferencesStorages();

// Points XDG_CONFIG_HOME at a fresh folder for the life of the object, and puts the old
// value back afterwards; the folder is removed with everything in it, read-only parts
// included. It also owns the file-step hook while it lives: every step is recorded in
// Steps, OnStep may answer an errno to make a step fail. Helpers read and plant files
// without going through the code under test.
class TempPreferencesFolder {
 public:
  explicit TempPreferencesFolder(PreferencesStorage storage = {"disk", ".", true});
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

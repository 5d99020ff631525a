#pragma once
#include <optional>
#include <string>
#include <vector>

// Points XDG_CONFIG_HOME at a fresh folder for the life of the object, and puts the old
// value back afterwards. The folder lives under `root` (the working folder by default,
// which is on the real disk under the build folder) and is removed with everything in
// it, read-only parts included. Helpers read and plant files without going through the
// code under test.
class TempPreferencesFolder {
 public:
  explicit TempPreferencesFolder(const std::string& root = ".");
  ~TempPreferencesFolder();
  TempPreferencesFolder(const TempPreferencesFolder&) = delete;
  TempPreferencesFolder& operator=(const TempPreferencesFolder&) = delete;

  // The Preferences folder (absolute); made by the constructor.
  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
  // The folder that holds the Preferences folder; also removed at the end.
  const std::string& Top() const { return top_; }

  // Writes a file whole; empty codes leave the attribute off.
  void Plant(const std::string& name, const std::string& bytes, const std::string& type = "PREF",
             const std::string& creator = "Qolt") const;
  std::optional<std::string> Read(const std::string& name) const;
  // A user attribute of a file, or none.
  std::optional<std::string> Attribute(const std::string& name, const std::string& attribute) const;
  // The names in a folder below the Preferences folder ("" for itself), sorted.
  std::vector<std::string> Entries(const std::string& folder = "") const;

 private:
  std::string top_;
  std::string path_;
  std::optional<std::string> saved_;
};

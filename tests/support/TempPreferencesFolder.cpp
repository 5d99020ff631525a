#include "support/TempPreferencesFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempPreferencesFolder::TempPreferencesFolder(const std::string& root) {
  std::string pattern = std::filesystem::absolute(root).lexically_normal().string();
  while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
  pattern += "/prefs-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed under " + root);
  top_ = pattern;
  path_ = top_ + "/config";
  ::mkdir(path_.c_str(), 0700);
  if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
  ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
}

TempPreferencesFolder::~TempPreferencesFolder() {
  if (saved_) ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
  std::error_code error;
  namespace fs = std::filesystem;
  for (auto it = fs::recursive_directory_iterator(top_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error))
      ::chmod(it->path().c_str(), 0700);
  }
  ::chmod(top_.c_str(), 0700);
  fs::remove_all(top_, error);
}

void TempPreferencesFolder::Plant(const std::string& name, const std::string& bytes,
                                  const std::string& type, const std::string& creator) const {
  const std::string path = PathOf(name);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  if (!type.empty()) ::setxattr(path.c_str(), "user.type-code", type.data(), type.size(), 0);
  if (!creator.empty())
    ::setxattr(path.c_str(), "user.creator-code", creator.data(), creator.size(), 0);
}

std::optional<std::string> TempPreferencesFolder::Read(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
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

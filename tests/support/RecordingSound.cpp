/*
 * Keeps one start log for every recording sound as a function-local static, and installs an opener
 * that wraps only existing files.
 */
#include "support/RecordingSound.h"

#include <QFileInfo>

std::vector<RecordingSound::Start>& RecordingSound::Log() {
  static std::vector<Start> log;
  return log;
}

std::vector<std::string> RecordingSound::Names() {
  std::vector<std::string> names;
  for (const auto& start : Log()) names.push_back(start.name);
  return names;
}

void RecordingSound::InstallAsOpener() {
  platform::SetSoundOpener([](const QString& path) -> std::unique_ptr<platform::Sound> {
    const QFileInfo file(path);
    // A path that is not a regular file opens no sound.
    if (!file.isFile()) return nullptr;
    return std::make_unique<RecordingSound>(file.completeBaseName().toStdString());
  });
}

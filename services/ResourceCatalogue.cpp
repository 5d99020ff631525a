/*
 * Loads sounds, pictures and cursors only when they are first asked for, from a folder named
 * "Resources" in the folder above the executable's folder. Each kind is cached in a file-scope
 * array indexed by its enum, and the accessors return pointers that the cache owns. ReleaseAtExit
 * frees the sounds and cursors. ForgetAllForTests empties every cache, so the next accessor call
 * opens its file again.
 */
#include "services/ResourceCatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <memory>

#include "platform/Executable.h"

namespace {

// Each enum value indexes the matching file table below, so the two orders must agree.
enum SoundId { kSoundVol, kSilence, kStep, kBeep, kEnd0, kEnd1, kSoundCount };
enum PictId {
  kIcon, kQuillmoor, kTargetSystem, kField, kCell, kResult, kPanel, kPlayer, kTurn,
  kButtonD, kButtonN, kButtonR, kButtonM, kPictCount
};
// In the order they are released at exit.
enum CursorId { kPlayer0, kPlayer1, kButton, kMacT, kMacU, kCursorCount };

constexpr std::array<const char*, kSoundCount> SoundFiles{
    "SoundVolSnd.wav", "SilenceSnd.wav", "StepSnd.wav",
    "BeepSnd.wav",     "End0Snd.wav",    "End1Snd.wav"};
constexpr std::array<const char*, kPictCount> PictFiles{
    "IconPict.png",    "QuillmoorPict.png", "TargetSystemPict.png", "FieldPict.png",
    "CellPict.png",    "ResultPict.png",    "PanelPict.png",        "PlayerPict.png",
    "TurnPict.png",    "ButtonPictD.png",   "ButtonPictN.png",      "ButtonPictR.png",
    "ButtonPictM.png"};
// Each number becomes a file name through CursorFileName; for example, 168 gives "Cursor168.png".
constexpr std::array<int, kCursorCount> CursorNumbers{168, 169, 170, 171, 172};

// The loaded flag tells "not yet tried" apart from "tried and got nothing".
struct SoundCache {
  std::unique_ptr<platform::Sound> permaSound;
  bool loaded = false;
};

std::array<SoundCache, kSoundCount> sounds;
std::array<std::unique_ptr<platform::Picture>, kPictCount> pictures;
std::array<std::unique_ptr<platform::MouseCursor>, kCursorCount> cursors;

// When the folder is unknown, this returns an empty path, and the loaders leave the slot null.
QString ResourceFile(const QString& name) {
  const QString folder = ResourceCatalogue::ResourcesFolder();
  return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

platform::Sound* LoadSound(SoundId id) {
  SoundCache& cache = sounds[id];
  if (!cache.loaded) {
    // The flag is set before the open, so a missing file stays null without another attempt until
    // ForgetAllForTests.
    cache.loaded = true;
    const QString path = ResourceFile(SoundFiles[id]);
    if (!path.isEmpty()) cache.permaSound = platform::Sound::Open(path);
  }
  return cache.permaSound.get();
}

platform::Picture* LoadPicture(PictId id) {
  auto& pic = pictures[id];
  // Unlike a sound, a picture that failed to load is tried again on every call.
  if (!pic) {
    const QString path = ResourceFile(PictFiles[id]);
    if (!path.isEmpty()) pic = platform::Picture::Open(path);
  }
  return pic.get();
}

platform::MouseCursor* LoadCursor(CursorId id) {
  auto& cursor = cursors[id];
  if (!cursor) {
    // The cursor's file name comes from its number rather than from a fixed table.
    const QString path = ResourceFile(ResourceCatalogue::CursorFileName(CursorNumbers[id]));
    if (!path.isEmpty()) cursor = platform::MouseCursor::Open(path);
  }
  return cursor.get();
}

}  // namespace

// Each accessor returns null when its file could not be opened, so callers must check the result.
platform::Sound* SoundVolSnd() { return LoadSound(kSoundVol); }
platform::Sound* SilenceSnd() { return LoadSound(kSilence); }
platform::Sound* StepSnd() { return LoadSound(kStep); }
platform::Sound* BeepSnd() { return LoadSound(kBeep); }
platform::Sound* End0Snd() { return LoadSound(kEnd0); }
platform::Sound* End1Snd() { return LoadSound(kEnd1); }

platform::Picture* IconPict() { return LoadPicture(kIcon); }
platform::Picture* QuillmoorPict() { return LoadPicture(kQuillmoor); }
platform::Picture* TargetSystemPict() { return LoadPicture(kTargetSystem); }
platform::Picture* FieldPict() { return LoadPicture(kField); }
platform::Picture* CellPict() { return LoadPicture(kCell); }
platform::Picture* ResultPict() { return LoadPicture(kResult); }
platform::Picture* PanelPict() { return LoadPicture(kPanel); }
platform::Picture* PlayerPict() { return LoadPicture(kPlayer); }
platform::Picture* TurnPict() { return LoadPicture(kTurn); }
platform::Picture* ButtonPictD() { return LoadPicture(kButtonD); }
platform::Picture* ButtonPictN() { return LoadPicture(kButtonN); }
platform::Picture* ButtonPictR() { return LoadPicture(kButtonR); }
platform::Picture* ButtonPictM() { return LoadPicture(kButtonM); }

platform::MouseCursor* Player0Cursor() { return LoadCursor(kPlayer0); }
platform::MouseCursor* Player1Cursor() { return LoadCursor(kPlayer1); }
platform::MouseCursor* ButtonCursor() { return LoadCursor(kButton); }
platform::MouseCursor* PlayerMacTCursor() { return LoadCursor(kMacT); }
platform::MouseCursor* PlayerMacUCursor() { return LoadCursor(kMacU); }

namespace ResourceCatalogue {

QString ResourcesFolder() {
  const QString executable = platform::ExecutableFile();
  // With no executable path, the folder is empty, and every later load gives null.
  if (executable.isEmpty()) return QString();
  // Plain path arithmetic: the folder is named whether or not it exists, and a missing
  // one shows up as missing files.
  const QString programFolder = QFileInfo(executable).absolutePath();
  // For example, the executable /a/b/bin/game gives the program folder /a/b/bin, the folder above
  // it /a/b, and the result /a/b/Resources.
  const QString top = QFileInfo(programFolder).absolutePath();
  return QDir(top).filePath("Resources");
}

QString CursorFileName(int number) { return QString("Cursor%1.png").arg(number); }

void ReleaseAtExit() {
  // After this, the sound and cursor pointers handed out earlier no longer point to live objects.
  for (auto& cache : sounds) cache.permaSound.reset();
  for (auto& cursor : cursors) cursor.reset();
}

void ForgetAllForTests() {
  // Resetting the whole entry clears the loaded flag as well, so the sound is opened again next
  // time.
  for (auto& cache : sounds) cache = SoundCache{};
  for (auto& pic : pictures) pic.reset();
  for (auto& cursor : cursors) cursor.reset();
}

}  // namespace ResourceCatalogue

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>

#include "Generator.h"
#include "Palette.h"

// asset_generator <ResourcesFolder>: writes every picture, sound and cursor of the
// program into the folder. Run by the build; exits non-zero when a file cannot be
// written, so a broken build shows at once rather than as missing pictures.

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(bytes);
  return file.commit();
}

bool WritePng(const QString& path, const QImage& image) {
  QImageWriter writer(path, "png");
  return writer.write(image);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: asset_generator <ResourcesFolder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(folder.path())) {
    std::fprintf(stderr, "asset_generator: cannot make %s\n", argv[1]);
    return 1;
  }
  if (!QFontDatabase::families().contains(palette::FontFamily))
    std::fprintf(stderr, "asset_generator: font %s is missing; texts use a fallback\n",
                 qPrintable(palette::FontFamily));

  bool ok = true;
  auto report = [&](const QString& file, bool written) {
    if (!written) {
      std::fprintf(stderr, "asset_generator: cannot write %s\n", qPrintable(file));
      ok = false;
    }
  };
  for (const auto& picture : MakePictures())
    report(picture.file, WritePng(folder.filePath(picture.file), picture.image));
  for (const auto& sound : MakeSounds())
    report(sound.file, WriteBytes(folder.filePath(sound.file), sound.wav));
  for (auto cursor : MakeCursors()) {
    // The hot spot travels in the PNG's text chunks, where the cursor loader reads it.
    cursor.image.setText("HotSpotX", QString::number(cursor.hotSpot.x()));
    cursor.image.setText("HotSpotY", QString::number(cursor.hotSpot.y()));
    const QString file = QString("Cursor%1.png").arg(cursor.number);
    report(file, WritePng(folder.filePath(file), cursor.image));
  }
  return ok ? 0 : 1;
}

#pragma once
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

// The parts of the asset generator: each returns one asset in memory; main writes
// them into the Resources folder under the names the catalogue looks for.

struct GeneratedPicture {
  QString file;  // "CellPict.png"
  QImage image;
};

struct GeneratedSound {
  QString file;  // "StepSnd.wav"
  QByteArray wav;
};

struct GeneratedCursor {
  int number;  // 168 .. 172
  QImage image;
  QPoint hotSpot;
};

std::vector<GeneratedPicture> MakePictures();
std::vector<GeneratedSound> MakeSounds();
std::vector<GeneratedCursor> MakeCursors();

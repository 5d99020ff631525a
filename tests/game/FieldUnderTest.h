#pragma once
#include <QImage>

#include "game/GameField.h"
#include "platform/Picture.h"

// A field whose protected state a test or a benchmark may read and set. Header-only
// and adds nothing to the field's work, so the benchmarks measure the field itself.
class FieldUnderTest : public GameField {
 public:
  using GameField::ClearField;
  using GameField::CurrentX;
  using GameField::CurrentY;
  using GameField::GamePhase;
  using GameField::GamePlayer;
  using GameField::GameResult;
  using GameField::GameSubPhase;
  using GameField::GameTurn;
  using GameField::ItsCellArrey;
  using GameField::ItsPlayerMac;
  using GameField::MakeField;
  using GameField::PaintCell;
  using GameField::PaintOffscreen;
  using GameField::TouchFlag;

  // Opened as the main window opens it, with its 8-bit offscreen picture, so that
  // ticks draw what they change.
  void OpenWithBuffer() {
    resize(432, 272);
    Created = [](OffscreenCanvas& canvas) { canvas.CreateOffscreen(8, true); };
    Open();
  }
  // What the offscreen picture holds, as 32-bit RGB; only once there is one.
  QImage Shown() const {
    return RefOffscreenPicture()->Image().convertToFormat(QImage::Format_RGB32);
  }
};

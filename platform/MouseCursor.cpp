#include "platform/MouseCursor.h"

#include <QImage>
#include <QPixmap>

namespace platform {

std::unique_ptr<MouseCursor> MouseCursor::Open(const QString& path) {
  QImage image;
  if (!image.load(path)) return nullptr;
  bool okX = false, okY = false;
  int hotX = image.text("HotSpotX").toInt(&okX);
  int hotY = image.text("HotSpotY").toInt(&okY);
  if (!okX) hotX = -1;
  if (!okY) hotY = -1;
  return std::make_unique<MouseCursor>(QCursor(QPixmap::fromImage(image), hotX, hotY));
}

}  // namespace platform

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
  // A hot spot off the picture is taken as the centre, which Qt asks for with -1.
  if (!okX || hotX < 0 || hotX >= image.width()) hotX = -1;
  if (!okY || hotY < 0 || hotY >= image.height()) hotY = -1;
  return std::make_unique<MouseCursor>(QCursor(QPixmap::fromImage(image), hotX, hotY));
}

}  // namespace platform

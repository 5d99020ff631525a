#pragma once
#include <QCursor>
#include <QString>
#include <memory>

namespace platform {

// A mouse cursor: a picture with a hot spot. The hot spot is read from the PNG text
// keys "HotSpotX" and "HotSpotY" (the picture's centre when absent).
class MouseCursor {
 public:
  explicit MouseCursor(const QCursor& cursor) : cursor_(cursor) {}
  static std::unique_ptr<MouseCursor> Open(const QString& path);
  const QCursor& Cursor() const { return cursor_; }

 private:
  QCursor cursor_;
};

}  // namespace platform

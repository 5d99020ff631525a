#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Canvas.h"
#include "platform/Picture.h"

// A canvas whose whole image lives in an offscreen picture. Subclasses draw into
// OffscreenGraphics whenever their state changes; the paint event only copies the
// picture to the screen (scaled when the buffer has a fixed size of its own).
class OffscreenCanvas : public platform::Canvas {
 public:
  explicit OffscreenCanvas(QWidget* parent = nullptr);
  ~OffscreenCanvas() override;

  // Raised when the control opens, after Initialize: the window makes the buffer.
  std::function<void(OffscreenCanvas& sender)> Created;

  void CreateOffscreen(int32_t depth, bool oldRenderer);
  void DisposeOffscreen();
  QString VersionInfo() const { return "2012-05-03,1"; }
  bool RefOffscreenAvail() const { return IsOffscreenAveil; }
  int32_t GetMouseLocalX() const;
  int32_t GetMouseLocalY() const;
  int32_t ScaledPosX(int32_t x) const;
  int32_t ScaledPosY(int32_t y) const;
  bool IsPointIn(int32_t x, int32_t y) const;

  // The buffer, for whoever must look at what was drawn.
  const platform::Picture* RefOffscreenPicture() const { return OffscreenPicture.get(); }

 protected:
  void Event_Open() override;
  void Event_Paint(platform::Graphics& g) override;

  virtual void PaintOffscreen() {}
  void RefreshPicture(bool now);
  virtual void Initialize() {}
  virtual void OffscreenCreated() {}
  virtual void OffscreenDisposed() {}
  void PaintCanvas(platform::Graphics& g);

  std::unique_ptr<platform::Picture> OffscreenPicture;
  platform::Graphics* OffscreenGraphics = nullptr;
  int32_t ItsWidth = 0;
  int32_t ItsHeight = 0;
  int32_t ItsDepth = 0;
  bool IsOffscreenAveil = false;
  int32_t ItsFixedWidth = 0;
  int32_t ItsFixedHeight = 0;
};

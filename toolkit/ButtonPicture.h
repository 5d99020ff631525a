#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Picture.h"

// A group of push buttons drawn from pictures into one composite picture, with the
// mouse tracking of a press on them. The host canvas forwards its mouse events in its
// own coordinates and paints the composite at the fixed offset. Buttons are numbered
// from 0 in adding order; each mouse operation answers a button number or -1.
// The pictures are borrowed: they must outlive the buttons (the catalogue's do).
class ButtonPicture {
 public:
  ButtonPicture(const platform::Picture* base, int32_t offsetX, int32_t offsetY, int32_t depth,
                bool oldRenderer);
  ~ButtonPicture();
  ButtonPicture(const ButtonPicture&) = delete;
  ButtonPicture& operator=(const ButtonPicture&) = delete;

  const platform::Picture* GetPicture();
  QString VersionInfo() const { return "2012-05-23,1"; }
  void AddButton(const platform::Picture* normal, const platform::Picture* pushed,
                 const platform::Picture* mask);
  int32_t MouseDown(int32_t x, int32_t y);
  int32_t MouseUp(int32_t x, int32_t y);
  int32_t MouseMove(int32_t x, int32_t y);
  void ButtonEnable(int32_t i);
  void ButtonDisable(int32_t i);
  bool RefUpdated() const { return IsPictureUpdated; }
  void PaintButton(platform::Graphics& g);

 protected:
  int32_t MouseTest(int32_t x, int32_t y) const;
  void MakePicture(int32_t pushed);

  const platform::Picture* ItsBasePicture = nullptr;
  std::vector<const platform::Picture*> ItsPushedPicture;
  std::vector<std::unique_ptr<platform::Picture>> ItsMask;
  int32_t NumberOfButtons = 0;
  std::unique_ptr<platform::Picture> ItsPicture;
  platform::Graphics* ItsGraphics = nullptr;
  int32_t ItsWidth = 0;
  int32_t ItsHeight = 0;
  int32_t ItsDepth = 32;
  int32_t CurrentButton = -1;
  std::vector<bool> ButtonEnabled;
  bool MouseOnButton = false;
  std::vector<const platform::Picture*> ItsNormalPicture;
  bool IsPictureUpdated = false;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  int32_t CurrentPosition = -1;
  bool CurrentMouse = false;
};

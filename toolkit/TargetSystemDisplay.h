#pragma once
#include <QString>
#include <functional>

#include "platform/Canvas.h"
#include "platform/Picture.h"

// The 16 × 8 badge of the system the program is built for, cut from a larger
// picture. The picture comes through BadgePicture, asked on every paint, so that a
// catalogue above this layer can supply (and keep retrying) it; the About window
// connects it to TargetSystemPict. No picture, no badge.
class TargetSystemDisplay : public platform::Canvas {
 public:
  explicit TargetSystemDisplay(QWidget* parent = nullptr);

  std::function<const platform::Picture*()> BadgePicture;

  virtual QString VersionInfo() const { return "2011-12-22,1"; }

  static constexpr int BadgeLeft = 0;
  static constexpr int BadgeTop = 32;
  static constexpr int BadgeWidth = 16;
  static constexpr int BadgeHeight = 8;

 protected:
  void Event_Paint(platform::Graphics& g) override;
};

#include "toolkit/TargetSystemDisplay.h"

TargetSystemDisplay::TargetSystemDisplay(QWidget* parent) : platform::Canvas(parent) {}

void TargetSystemDisplay::Event_Paint(platform::Graphics& g) {
  const platform::Picture* picture = BadgePicture ? BadgePicture() : nullptr;
  // One to one into the top left corner; the rest of the control is left alone.
  g.DrawPicture(picture, 0, 0, BadgeWidth, BadgeHeight, BadgeLeft, BadgeTop, BadgeWidth,
                BadgeHeight);
}

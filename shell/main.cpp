#include <QApplication>
#include <QLinearGradient>

#include "platform/Sound.h"
#include "shell/services/ResourceCatalogue.h"
#include "toolkit/OffscreenCanvas.h"

namespace {
// Shown until the main window exists: an offscreen canvas painted once.
class PreviewCanvas : public OffscreenCanvas {
 protected:
  void PaintOffscreen() override {
    QPainter& p = OffscreenGraphics->Painter();
    QLinearGradient sky(0, 0, 0, ItsHeight);
    sky.setColorAt(0, QColor(200, 60, 60));
    sky.setColorAt(1, QColor(60, 90, 200));
    p.fillRect(0, 0, ItsWidth, ItsHeight, sky);
    OffscreenGraphics->SetForeColor(Qt::white);
    OffscreenGraphics->SetTextSize(32);
    OffscreenGraphics->DrawString("もくせな", 150, 150);
  }
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("もくせな");
  window.setFixedSize(432, 302);
  PreviewCanvas canvas;
  canvas.setParent(&window);
  canvas.setGeometry(0, 0, 432, 302);
  canvas.Created = [](OffscreenCanvas& c) { c.CreateOffscreen(8, true); };
  canvas.Open();
  window.show();
  const int result = app.exec();
  ResourceCatalogue::ReleaseAtExit();
  platform::ShutdownSounds();
  return result;
}

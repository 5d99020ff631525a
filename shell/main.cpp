#include <QApplication>
#include <exception>
#include <memory>

#include "platform/EndProcess.h"
#include "shell/Appl.h"

namespace {
// An error that leaves an event handler ends that handler only; the program goes on.
class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
      return false;
    }
  }
};
}  // namespace

int main(int argc, char** argv) {
  // The windows show the program's own menu bar. Without this, making it asks the
  // session bus for a global menu, and a bus that never answers stops the start for good.
  QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  GuardedApplication qapp(argc, argv);
  int result = 1;
  std::unique_ptr<Appl> app;
  try {
    app = StartUp();
    result = app->Run();
  } catch (const std::exception&) {
    result = 1;  // an error during start-up, or one that left the event loop itself
  }
  EndRun(std::move(app));
  // Everything is written: the process ends here, while the QApplication still lives.
  platform::EndProcess(result);
}

#pragma once

namespace platform {

// The application object over the running QApplication: one per run, opened before
// the event loop and closed after it.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* Instance();

  void Open();
  void Close();
  // Runs the event loop until the program quits; answers its exit code.
  int Run();
  void Quit();

  bool AutoQuit() const { return autoQuit_; }
  void SetAutoQuit(bool on);

 protected:
  virtual void Event_Open() {}
  virtual void Event_Close() {}

 private:
  bool autoQuit_ = false;
  bool opened_ = false;
};

}  // namespace platform

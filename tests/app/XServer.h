#pragma once
#include <string>

// A private X server (Xvfb) for starting the real program on a real display, as a
// desktop would, and a look at the windows it shows. Xlib is loaded at run time, so
// the test program links nothing of X.
class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", or empty when the server could not be started or reached.
  const std::string& DisplayName() const { return display_; }
  // Whether a top-level window whose class is `windowClass` is viewable.
  bool Shows(const std::string& windowClass) const;

 private:
  int pid_ = -1;
  std::string display_;
  void* library_ = nullptr;
  void* connection_ = nullptr;
};

/*
 * Starts Xvfb as a child process, learns its display number through a pipe, then loads libX11 at
 * run time and opens one connection that lasts as long as the object. Shows uses that connection
 * to list the root window's children and looks for one that is viewable and has the given class.
 * Each call builds a fresh Xlib table from the loaded library. The destructor closes the
 * connection first, then unloads the library, then stops the server.
 */
#include "XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>

namespace {

// The few Xlib calls the look at the windows needs, found at run time.
struct Xlib {
  decltype(&XOpenDisplay) OpenDisplay = nullptr;
  decltype(&XCloseDisplay) CloseDisplay = nullptr;
  decltype(&XDefaultRootWindow) RootOf = nullptr;
  decltype(&XQueryTree) QueryTree = nullptr;
  decltype(&XGetWindowAttributes) GetWindowAttributes = nullptr;
  decltype(&XGetClassHint) GetClassHint = nullptr;
  decltype(&XFree) Free = nullptr;
  decltype(&XSetErrorHandler) SetErrorHandler = nullptr;

  // The lookups are chained with &&, so the first missing symbol skips the rest and complete stays
  // false; every user checks complete before calling through the table.
  explicit Xlib(void* library) {
    auto find = [library](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
      return function != nullptr;
    };
    complete = find(OpenDisplay, "XOpenDisplay") && find(CloseDisplay, "XCloseDisplay") &&
               find(RootOf, "XDefaultRootWindow") && find(QueryTree, "XQueryTree") &&
               find(GetWindowAttributes, "XGetWindowAttributes") &&
               find(GetClassHint, "XGetClassHint") && find(Free, "XFree") &&
               find(SetErrorHandler, "XSetErrorHandler");
  }
  bool complete = false;
};

// A window that goes away while it is looked at is no reason to end the test program.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XServer::XServer() {
  int ready[2];
  // Each failure returns early and leaves display_ empty, which DisplayName reports as a server
  // not started or not reached.
  if (::pipe(ready) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(ready[0]);
    // With -displayfd, Xvfb picks a free display number itself and writes it, ended by a newline,
    // to this inherited descriptor.
    const std::string fd = std::to_string(ready[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
             "1024x768x24", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  // The server writes its display number once it accepts clients.
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  // Reads one byte at a time, waiting at most 10 s for each; a newline, end of file (the child
  // exited), a timeout or a failed fork ends the number. For example, "1\n" gives "1" and the
  // display ":1".
  while (pid_ > 0 && ::poll(&wait, 1, 10000) == 1) {
    char c;
    if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  ::close(ready[0]);
  if (number.empty()) return;

  library_ = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!library_) return;
  const Xlib x(library_);
  if (!x.complete) return;
  // Installed before the connection opens, so that an error on any later request, such as a child
  // vanishing between QueryTree and GetWindowAttributes, goes to IgnoreErrors.
  x.SetErrorHandler(IgnoreErrors);
  connection_ = x.OpenDisplay((":" + number).c_str());
  if (connection_) display_ = ":" + number;
}

XServer::~XServer() {
  // Builds the table from library_ while it is still loaded, which is why this comes before
  // dlclose.
  if (connection_) Xlib(library_).CloseDisplay(static_cast<Display*>(connection_));
  if (library_) ::dlclose(library_);
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool XServer::Shows(const std::string& windowClass) const {
  if (!connection_) return false;
  const Xlib x(library_);
  auto* display = static_cast<Display*>(connection_);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // Asking the root for its tree gives only top-level windows, the ones a program's main window
  // appears as.
  if (!x.QueryTree(display, x.RootOf(display), &root, &parent, &children, &count))
    return false;
  bool shown = false;
  for (unsigned i = 0; i < count && !shown; ++i) {
    XWindowAttributes attributes{};
    XClassHint hint{};
    if (!x.GetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable || !x.GetClassHint(display, children[i], &hint))
      continue;
    shown = hint.res_class && windowClass == hint.res_class;
    // Both hint strings and the children array are Xlib allocations, so each is freed with XFree,
    // including when the class does not match.
    if (hint.res_name) x.Free(hint.res_name);
    if (hint.res_class) x.Free(hint.res_class);
  }
  if (children) x.Free(children);
  return shown;
}

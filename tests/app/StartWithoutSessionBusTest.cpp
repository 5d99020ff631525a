// The real program, started the way a desktop starts it, on a private X server, with no
// session bus to talk to: every start must bring up its window. A start whose window
// has not appeared within 30 seconds counts as hung. This detects hangs; it measures
// nothing.
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "XServer.h"
#include "support/GeneratedResources.h"

namespace {

constexpr auto HangAfter = std::chrono::seconds(30);
const std::string WindowClass = "mokusena";

// A session bus that takes connections and never says a word: a client that waits for
// its answer waits for good.
class SilentBus {
 public:
  explicit SilentBus(const std::string& path) : path_(path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    listening_ = fd_ >= 0 &&
                 ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, SOMAXCONN) == 0;
  }
  ~SilentBus() {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(path_.c_str());
  }
  bool Listening() const { return listening_; }
  std::string Address() const { return "unix:path=" + path_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool listening_ = false;
};

struct Start {
  bool shown = false;
  std::string failure;
};

// Starts the program, waits for its window, and ends it.
Start StartOnce(const XServer& x, const std::string& program, const std::string& config,
                const std::string& busAddress, const std::string& accessibilityBus) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("DISPLAY", x.DisplayName().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str(), 1);
    if (accessibilityBus.empty()) ::unsetenv("AT_SPI_BUS_ADDRESS");
    else ::setenv("AT_SPI_BUS_ADDRESS", accessibilityBus.c_str(), 1);
    // The platform a desktop gives it, not the test's offscreen one; no desktop's theme.
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("XDG_CURRENT_DESKTOP");
    ::unsetenv("SESSION_MANAGER");
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Start start;
  if (pid < 0) {
    start.failure = "could not fork";
    return start;
  }
  const auto deadline = std::chrono::steady_clock::now() + HangAfter;
  while (!start.shown) {
    if (x.Shows(WindowClass)) {
      start.shown = true;
      break;
    }
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      start.failure = "the program ended before its window showed (status " + std::to_string(status) + ")";
      return start;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      start.failure = "hung: no window after 30 s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // The server takes the window down once the connection is gone; the next start must
  // not be credited with this one's window.
  const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (x.Shows(WindowClass) && std::chrono::steady_clock::now() < gone)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return start;
}

TEST(StartWithoutSessionBus, TheWindowShowsEveryTime) {
  const QString resources = GeneratedResourcesFolder();
  ASSERT_FALSE(resources.isEmpty()) << "run through ctest, which names the Resources folder";
  const std::string program =
      std::filesystem::path(resources.toStdString()).parent_path().string() + "/bin/mokusena";
  ASSERT_EQ(::access(program.c_str(), X_OK), 0) << program << " is not built";
  const XServer x;
  ASSERT_FALSE(x.DisplayName().empty()) << "no private X server (the package xvfb)";

  struct Folder {
    std::string path = (std::filesystem::temp_directory_path() / "start-XXXXXX").string();
    ~Folder() {
      std::error_code error;
      std::filesystem::remove_all(path, error);
    }
  } top;
  ASSERT_NE(::mkdtemp(top.path.data()), nullptr);
  const std::string config = top.path + "/config";
  const SilentBus silent(top.path + "/bus");
  ASSERT_TRUE(silent.Listening());

  // A bus that never answers makes a start that waits for it hang every time, where a
  // missing one fails at once. Qt's accessibility bridge waits for a session bus as
  // well, unless its own bus is named: named here (pointing at nothing), so that this
  // run sees what the program itself asks of the session bus.
  struct {
    const char* what;
    std::string address;
    std::string accessibilityBus;
    int starts;
  } runs[] = {
      {"a session bus address that points at nothing", "unix:path=/nonexistent", "", 50},
      {"a session bus that never answers", silent.Address(), "unix:path=/nonexistent", 10},
  };
  for (const auto& run : runs) {
    for (int i = 1; i <= run.starts; ++i) {
      const Start start = StartOnce(x, program, config, run.address, run.accessibilityBus);
      ASSERT_TRUE(start.shown) << run.what << ", start " << i << ": " << start.failure;
    }
  }
}

}  // namespace

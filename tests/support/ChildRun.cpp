/*
 * Starts this same test program again as a child process that runs only one suite's disabled
 * tests, told by an environment variable that it is the child, and judges how that child ended. As
 * its last step the child prints a steady-clock time (PrintExitBegins), and the parent subtracts
 * it from its own clock once the child has ended (ExitSeconds). With the teardown marker set, the
 * child's main registers notices that print if Qt's application object or the static destructors
 * are torn down (MarkTeardownInChildren), and the parent looks for them (TeardownRan). RunChild
 * runs one child and waits for it; RunChildren keeps up to atOnce children running inside a local
 * event loop.
 */
#include "support/ChildRun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {
// The child prints this prefix, then the time in nanoseconds, then a newline; ExitSeconds looks
// for exactly this text.
constexpr char ExitBegins[] = "exit begins at ";
constexpr char TeardownMarker[] = "MOKUSENA_MARK_TEARDOWN";
constexpr char ApplicationTornDown[] = "[teardown] the application object was destroyed\n";
constexpr char StaticsTornDown[] = "[teardown] the static destructors ran\n";

// The monotonic clock is the same in every process of the machine.
long long NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Straight to the descriptor: stdio may already be torn down.
void Say(const char* text) { [[maybe_unused]] auto written = ::write(STDOUT_FILENO, text, std::strlen(text)); }
}  // namespace

void StartChildRun(QProcess& child, const QString& childSuite, const char* marker, const QString& value,
                   QProcessEnvironment env) {
  env.insert(marker, value);
  // Any value here makes the child's MarkTeardownInChildren register its notices.
  env.insert(TeardownMarker, "1");
  env.insert("ASAN_OPTIONS", "detect_leaks=0");
  child.setProcessEnvironment(env);
  // Merged channels, so readAll returns what the child wrote to both stdout and stderr, gtest's
  // summary and the teardown notices included.
  child.setProcessChannelMode(QProcess::MergedChannels);
  // The filter "Suite.*" selects the suite, and the second flag lets its disabled tests run, which
  // the filter alone does not do.
  child.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=%1.*").arg(childSuite), "--gtest_also_run_disabled_tests"});
}

QByteArray RunChild(const QString& childSuite, const char* marker, const QString& value, QProcessEnvironment env) {
  QProcess child;
  StartChildRun(child, childSuite, marker, value, std::move(env));
  // Waits up to 60 s for the child to start and 120 s for it to end; a child that does not end is
  // killed, and its output is still read for the failure messages.
  if (!child.waitForStarted(60000)) {
    ADD_FAILURE() << "the child did not start";
    return {};
  }
  const bool ended = child.waitForFinished(120000);
  if (!ended) child.kill();
  const QByteArray output = child.readAll();
  EXPECT_TRUE(ended) << "the child hung:\n" << output.toStdString();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  EXPECT_FALSE(TeardownRan(output)) << output.toStdString();
  return output;
}

bool ChildExit::Clean(double promptExit) const {
  // A child that never printed its time has seconds −1, so it is never clean.
  return !hung && !crashed && code == 0 && seconds >= 0 && seconds <= promptExit && !TeardownRan(output);
}

std::vector<ChildExit> RunChildren(const QString& childSuite, const char* marker, int runs, int atOnce,
                                   std::chrono::seconds deadline, const std::function<QString(int run)>& value) {
  std::vector<ChildExit> exits;
  QEventLoop loop;
  int started = 0;
  int running = 0;
  // Starts children in run order until atOnce are running or all runs have started; each finished
  // child calls it again, so a free slot is filled at once.
  std::function<void()> startMore = [&] {
    while (running < atOnce && started < runs) {
      const int run = started++;
      auto* child = new QProcess(&loop);
      // Shared between the timer's slot and the finished slot, so a kill at the deadline can be
      // told apart from a crash.
      auto hung = std::make_shared<bool>(false);
      // Parented to the child so it goes with it; it is started only once the child has started,
      // so the deadline counts from the child's start.
      auto* timer = new QTimer(child);
      timer->setSingleShot(true);
      QObject::connect(timer, &QTimer::timeout, child, [child, hung] {
        *hung = true;
        child->kill();
      });
      // The slot uses the locals by reference, which holds because loop.exec returns only after
      // the last child ends. A child killed at its deadline also ends with CrashExit, so crashed
      // is set only when it did not hang.
      QObject::connect(child, &QProcess::finished, &loop, [&, child, run, hung](int code, QProcess::ExitStatus status) {
        const QByteArray output = child->readAll();
        exits.push_back({run, *hung, !*hung && status == QProcess::CrashExit, code, ExitSeconds(output), output});
        child->deleteLater();
        --running;
        startMore();
        // This runs after startMore has refilled the slots, so running is 0 only when no run is
        // left to start.
        if (running == 0) loop.quit();
      });
      ++running;
      StartChildRun(*child, childSuite, marker, value(run));
      // A child that did not start has its signals disconnected so that no later finished signal
      // records it again, and it is recorded with code −1 and seconds −1.
      if (!child->waitForStarted(60000)) {
        child->disconnect();
        exits.push_back({run, false, false, -1, -1, "it did not start"});
        --running;
        continue;
      }
      timer->start(deadline);
    }
  };
  startMore();
  // The loop is entered only when a child is running; if every start failed, nothing would ever
  // call quit.
  if (running > 0) loop.exec();
  return exits;
}

void PrintExitBegins() {
  std::printf("%s%lld\n", ExitBegins, NowNanoseconds());
  // Flushed at once, so the line is written out before the exit that follows it.
  std::fflush(stdout);
}

double ExitSeconds(const QByteArray& output) {
  const qsizetype at = output.indexOf(ExitBegins);
  if (at < 0) return -1;
  // sizeof counts the terminating zero, hence the −1: the prefix is 15 characters, so for "exit
  // begins at 123\n" found at index a, the number starts at a + 15 and mid gives "123".
  const qsizetype from = at + qsizetype(sizeof ExitBegins) - 1;
  const long long begun = output.mid(from, output.indexOf('\n', from) - from).toLongLong();
  // Nanoseconds on the shared monotonic clock, divided by 1e9 to give seconds.
  return (NowNanoseconds() - begun) / 1e9;
}

bool TeardownRan(const QByteArray& output) {
  return output.contains(ApplicationTornDown) || output.contains(StaticsTornDown);
}

void MarkTeardownInChildren() {
  // Only a child started by StartChildRun has the marker, so an ordinary run prints nothing.
  if (qEnvironmentVariableIsEmpty(TeardownMarker)) return;
  // A routine added with qAddPostRoutine runs when the QCoreApplication object is destroyed, and
  // an atexit handler runs during a normal exit, together with the static destructors.
  qAddPostRoutine([] { Say(ApplicationTornDown); });
  std::atexit([] { Say(StaticsTornDown); });
}

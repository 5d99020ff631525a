#pragma once
// What is final for a process (stopping the audio thread, the exit itself) is tested in
// a child: this same test program, started again to run only some disabled tests.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

// Starts `child` as this test program running only the disabled tests of `childSuite`,
// in `env` plus `marker` set to `value`, which tells those tests that they are the
// child. The child's leaks go unchecked: samples still loading when the audio thread
// stops are left to the exit, inside Qt. The child tells on its output if the
// libraries' teardown runs at its exit (TeardownRan), which no exit may do.
void StartChildRun(QProcess& child, const QString& childSuite, const char* marker, const QString& value,
                   QProcessEnvironment env = QProcessEnvironment::systemEnvironment());

// Runs such a child to its end, killing it if it hangs, and checks that it ended by
// itself, with status 0, its one test passed, without the libraries' teardown.
// Answers its output.
QByteArray RunChild(const QString& childSuite, const char* marker, const QString& value,
                    QProcessEnvironment env = QProcessEnvironment::systemEnvironment());

// How one of many children ended.
struct ChildExit {
  int run = 0;
  bool hung = false;     // still running at its deadline, and killed
  bool crashed = false;  // ended by a signal
  int code = -1;
  double seconds = -1;  // from its PrintExitBegins to its end; negative when it never got there
  QByteArray output;
  // Ended by itself with status 0, promptly (within `promptExit` of its last step) and
  // without the libraries' teardown.
  bool Clean(double promptExit) const;
};

// Runs `runs` children of `childSuite`, `atOnce` at a time, the marker of run i set to
// value(i); a child still running `deadline` after its start is killed as hung.
std::vector<ChildExit> RunChildren(const QString& childSuite, const char* marker, int runs, int atOnce,
                                   std::chrono::seconds deadline, const std::function<QString(int run)>& value);

// In the child, as its last step: notes the time, for ExitSeconds.
void PrintExitBegins();

// In the parent, once the child has ended, from the child's output: the seconds from
// its PrintExitBegins to now; negative when it never got there.
double ExitSeconds(const QByteArray& output);

// Whether a child's output shows that the teardown of the libraries ran at its exit:
// Qt's application object was destroyed, or the static destructors ran.
bool TeardownRan(const QByteArray& output);

// In the test program's main: when it runs as a child, marks the teardown so that
// TeardownRan sees it.
void MarkTeardownInChildren();

#pragma once
// What is final for a process (stopping the audio thread, the exit itself) is tested in
// a child: this same test program, started again to run only some disabled tests.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// Starts `child` as this test program running only the disabled tests of `childSuite`,
// in `env` plus `marker` set to `value`, which tells those tests that they are the
// child. The child's leaks go unchecked: samples still loading when the audio thread
// stops are left to the exit, inside Qt.
void StartChildRun(QProcess& child, const QString& childSuite, const char* marker, const QString& value,
                   QProcessEnvironment env = QProcessEnvironment::systemEnvironment());

// Runs such a child to its end, killing it if it hangs, and checks that it ended by
// itself, with status 0, its one test passed. Answers its output.
QByteArray RunChild(const QString& childSuite, const char* marker, const QString& value,
                    QProcessEnvironment env = QProcessEnvironment::systemEnvironment());

// In the child, as its last step: notes the time, for ExitSeconds.
void PrintExitBegins();

// In the parent, once the child has ended, from the child's output: the seconds from
// its PrintExitBegins to now; negative when it never got there.
double ExitSeconds(const QByteArray& output);

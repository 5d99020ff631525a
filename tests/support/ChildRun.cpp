#include "support/ChildRun.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

namespace {
constexpr char ExitBegins[] = "exit begins at ";

// The monotonic clock is the same in every process of the machine.
long long NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

void StartChildRun(QProcess& child, const QString& childSuite, const char* marker, const QString& value,
                   QProcessEnvironment env) {
  env.insert(marker, value);
  env.insert("ASAN_OPTIONS", "detect_leaks=0");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=%1.*").arg(childSuite), "--gtest_also_run_disabled_tests"});
}

void PrintExitBegins() {
  std::printf("%s%lld\n", ExitBegins, NowNanoseconds());
  std::fflush(stdout);
}

double ExitSeconds(const QByteArray& output) {
  const qsizetype at = output.indexOf(ExitBegins);
  if (at < 0) return -1;
  const qsizetype from = at + qsizetype(sizeof ExitBegins) - 1;
  const long long begun = output.mid(from, output.indexOf('\n', from) - from).toLongLong();
  return (NowNanoseconds() - begun) / 1e9;
}

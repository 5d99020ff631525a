#include "support/ChildRun.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <utility>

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

QByteArray RunChild(const QString& childSuite, const char* marker, const QString& value, QProcessEnvironment env) {
  QProcess child;
  StartChildRun(child, childSuite, marker, value, std::move(env));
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
  return output;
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

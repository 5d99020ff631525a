/*
 * Reports the program's path, unless a test has set a non-empty override, which then takes
 * precedence.
 */
#include "platform/Executable.h"

#include <QCoreApplication>

namespace platform {
namespace {
// A function-local static, so it is made on first use.
QString& TestPath() {
  static QString path;
  return path;
}
}  // namespace

QString ExecutableFile() {
  if (!TestPath().isEmpty()) return TestPath();
  return QCoreApplication::applicationFilePath();
}

void SetExecutableFileForTests(const QString& path) { TestPath() = path; }

}  // namespace platform

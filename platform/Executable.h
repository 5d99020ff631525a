#pragma once
#include <QString>

namespace platform {

// The absolute path of the running program.
QString ExecutableFile();

// Tests place the program elsewhere (so that its Resources folder is one they
// control); an empty path restores the real one.
void SetExecutableFileForTests(const QString& path);

}  // namespace platform

/*
 * Reads the Resources folder path ctest passes in the environment and, when set, places the
 * executable in the sibling bin folder.
 */
#include "support/GeneratedResources.h"

#include <QDir>

#include "platform/Executable.h"

QString GeneratedResourcesFolder() { return qEnvironmentVariable("MOKUSENA_TEST_RESOURCES"); }

bool UseGeneratedResources() {
  const QString resources = GeneratedResourcesFolder();
  if (resources.isEmpty()) return false;
  platform::SetExecutableFileForTests(QDir(resources).filePath("../bin/mokusena"));
  return true;
}

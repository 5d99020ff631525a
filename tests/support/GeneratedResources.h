#pragma once
#include <QString>

// The Resources folder that the build generated, as ctest names it (empty when the
// test program was started some other way).
QString GeneratedResourcesFolder();

// Places the program beside that folder, so the catalogue reads the generated assets.
// False when the folder is not known.
bool UseGeneratedResources();

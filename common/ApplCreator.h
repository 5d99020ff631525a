#pragma once

// The creator code on every file the program writes, the settings and the records: a
// file without it is someone else's and is left alone, so files already written keep
// theirs only while this stays as it is. Header-only, and includes nothing of the
// project, so the roster and the shell may both use it.
inline constexpr const char* ApplCreator = "Qolt";

#pragma once

namespace platform {

// The last step of main, and of every test program and benchmark that plays sounds:
// once everything the program keeps is written, and while the QApplication still lives.
// Stops the audio thread (one held up in the audio system is given a second, then
// left), flushes the output and ends the process with `status`, without the
// libraries' teardown at exit: Qt Multimedia's can deadlock on a sample still loading,
// and free what a held-up audio thread is still using. A sanitizer build checks for
// leaks here, as a normal exit would.
[[noreturn]] void EndProcess(int status);

}  // namespace platform

/*
 * Stops sounds, flushes every C stream, checks for leaks under AddressSanitizer, then exits at
 * once.
 */
#include "platform/EndProcess.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Sound.h"

#if defined(__SANITIZE_ADDRESS__)
#define MOKUSENA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOKUSENA_LEAK_CHECK 1
#endif
#endif
#if MOKUSENA_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

void EndProcess(int status) {
  ShutdownSounds();
  // Flushed here because _Exit skips the normal flush of open streams.
  std::fflush(nullptr);
#if MOKUSENA_LEAK_CHECK
  __lsan_do_leak_check();
#endif
  std::_Exit(status);
}

}  // namespace platform

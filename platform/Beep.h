#pragma once
#include <functional>

namespace platform {

// The system alert sound.
void SystemBeep();

// Tests watch the beeps; an empty function restores the real one.
void SetSystemBeepHandler(std::function<void()> handler);

}  // namespace platform

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "platform/Sound.h"
#include "toolkit/SoundPlayer.h"

// Counts the calls of the global operator new made on the current thread while a
// counter is alive. The replacement forwards to the next operator new in the process
// (the sanitizer's or the C++ library's), so every delete still matches its new.
namespace {
thread_local long* allocationCount = nullptr;

void* ForwardNew(std::size_t size, const char* symbol) {
  using New = void* (*)(std::size_t);
  static New plainNew = reinterpret_cast<New>(dlsym(RTLD_NEXT, "_Znwm"));
  static New arrayNew = reinterpret_cast<New>(dlsym(RTLD_NEXT, "_Znam"));
  New next = symbol[0] == 'p' ? plainNew : arrayNew;
  if (!next) std::abort();
  if (allocationCount) ++*allocationCount;
  return next(size);
}

class AllocationCounter {
 public:
  AllocationCounter() { allocationCount = &count_; }
  ~AllocationCounter() { allocationCount = nullptr; }
  long Count() const { return count_; }

 private:
  long count_ = 0;
};

class SilentSound : public platform::Sound {
 public:
  void Play() override { ++plays; }
  long plays = 0;
};

void* volatile escape;
}  // namespace

void* operator new(std::size_t size) { return ForwardNew(size, "plain"); }
void* operator new[](std::size_t size) { return ForwardNew(size, "array"); }

TEST(SoundPlayerAllocation, TheCounterSeesAnAllocation) {
  AllocationCounter counter;
  auto p = std::make_unique<int>(7);
  escape = p.get();
  EXPECT_EQ(counter.Count(), 1);
}

TEST(SoundPlayerAllocation, PushQueueAndPlayQueueAllocateNothingAfterConstruction) {
  SoundPlayer player;
  SilentSound sounds[17];
  SilentSound silence;
  player.SetSacrifice(&silence, 0);
  long played = 0;
  {
    AllocationCounter counter;
    for (bool priorityMode : {false, true}) {
      player.SetPriorityMode(priorityMode);
      for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 17; ++i) player.PushQueue(&sounds[i], 1 + (i * 7 + round) % 9);
        for (int tick = 0; tick < 4; ++tick) player.PlayQueue();
      }
    }
    EXPECT_EQ(counter.Count(), 0);
  }
  for (const SilentSound& s : sounds) played += s.plays;
  EXPECT_GT(played, 0);
  EXPECT_GT(silence.plays, 0);
}

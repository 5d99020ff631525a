#include "platform/Sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <mutex>
#include <thread>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace platform {

Sound::~Sound() = default;

namespace {

// QSoundEffect::play on the event-loop thread can take tens of milliseconds with a
// real audio server, so every effect lives on one audio thread. The event loop hands
// it requests through a preallocated list and an eventfd: no event is posted and,
// in the steady state, nothing is allocated per play.
struct Effect {
  QString path;
  // Touched only on the audio thread. The effects that hold a QSoundEffect are linked,
  // so that the thread can destroy every one of them as it ends.
  QSoundEffect* effect = nullptr;
  Effect* previous = nullptr;
  Effect* next = nullptr;
};

// Set by tests only; zero, and so skipped, in the program.
std::atomic<std::chrono::microseconds::rep> delayPerRequest{0};
std::atomic<std::chrono::milliseconds::rep> delayAtEnd{0};

template <typename Duration>
void Delay(const std::atomic<typename Duration::rep>& delay) {
  if (const auto d = delay.load(std::memory_order_relaxed); d > 0) std::this_thread::sleep_for(Duration(d));
}

struct Request {
  enum Kind { Create, Play, Destroy } kind;
  Effect* target;
  int volume;
};

class AudioThread {
 public:
  // Made on first use; never deleted, since a stuck audio thread may outlive the exit.
  static AudioThread* Get() {
    if (!instance_ && QCoreApplication::instance()) {
      instance_ = new AudioThread;
      qAddPostRoutine([] { ShutdownSounds(); });
    }
    return instance_;
  }
  static AudioThread* Existing() { return instance_; }

  bool Post(Request request) {
    bool wake;
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return false;
      // A stalled audio thread must not make the list grow (and allocate) on every
      // tick: plays beyond its capacity are dropped. Creations and destructions are
      // rare and never dropped, so no effect leaks.
      if (request.kind == Request::Play && pending_.size() >= pending_.capacity()) return false;
      // The thread is woken once per batch: the sounds of one tick cost one system call.
      wake = pending_.empty();
      pending_.push_back(request);
    }
    if (wake) {
      const uint64_t one = 1;
      [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
    }
    return true;
  }

  // Answers whether the thread has ended.
  bool Stop() {
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return finished_;
      stopped_ = true;
    }
    // Work still queued is dropped (only destructions run), so the thread ends after
    // the one audio call it is in and the destruction of the effects still alive.
    abandon_ = true;
    thread_.quit();
    // A stuck audio server must not hold up the exit.
    finished_ = thread_.wait(1000);
    return finished_;
  }

  // After Stop: whether the thread really ended, and with it every QSoundEffect; a stuck
  // one may still use its effects.
  bool Finished() const { return finished_; }

 private:
  AudioThread() {
    pending_.reserve(256);
    working_.reserve(256);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_.setObjectName("audio");
    // Both run on the audio thread itself.
    QObject::connect(&thread_, &QThread::started, [this] {
      notifier_ = new QSocketNotifier(wakeFd_, QSocketNotifier::Read);
      QObject::connect(notifier_, &QSocketNotifier::activated, [this] { Drain(); });
    });
    QObject::connect(&thread_, &QThread::finished, [this] {
      Delay<std::chrono::milliseconds>(delayAtEnd);
      Drain();
      // No QSoundEffect outlives the thread: none is left for another thread to delete,
      // nor for the audio library's teardown at exit.
      while (live_) {
        Delay<std::chrono::microseconds>(delayPerRequest);
        Effect* e = live_;
        Unlink(e);
        delete e->effect;
        e->effect = nullptr;
      }
      delete notifier_;
      notifier_ = nullptr;
    });
    thread_.start();
  }

  void Drain() {
    uint64_t count;
    [[maybe_unused]] auto readBytes = ::read(wakeFd_, &count, sizeof count);
    {
      std::lock_guard lock(mutex_);
      working_.swap(pending_);
    }
    for (const Request& r : working_) {
      if (abandon_ && r.kind != Request::Destroy) continue;
      Delay<std::chrono::microseconds>(delayPerRequest);
      switch (r.kind) {
        case Request::Create:
          r.target->effect = new QSoundEffect;
          r.target->effect->setSource(QUrl::fromLocalFile(r.target->path));
          Link(r.target);
          break;
        case Request::Play:
          if (r.target->effect) {
            r.target->effect->setVolume(r.volume / 100.0);
            r.target->effect->play();
          }
          break;
        case Request::Destroy:
          if (r.target->effect) Unlink(r.target);
          delete r.target->effect;
          delete r.target;
          break;
      }
    }
    working_.clear();
  }

  void Link(Effect* e) {
    e->next = live_;
    if (live_) live_->previous = e;
    live_ = e;
  }
  void Unlink(Effect* e) {
    (e->previous ? e->previous->next : live_) = e->next;
    if (e->next) e->next->previous = e->previous;
    e->previous = e->next = nullptr;
  }

  QThread thread_;
  std::mutex mutex_;
  std::vector<Request> pending_;
  std::vector<Request> working_;
  QSocketNotifier* notifier_ = nullptr;
  Effect* live_ = nullptr;  // the audio thread's own
  int wakeFd_ = -1;
  bool stopped_ = false;
  bool finished_ = false;
  std::atomic<bool> abandon_{false};
  static inline AudioThread* instance_ = nullptr;
};

class EffectSound : public Sound {
 public:
  explicit EffectSound(const QString& path) : effect_(new Effect{path}) {
    if (!Audio() || !Audio()->Post({Request::Create, effect_, 0})) inert_ = true;
  }
  ~EffectSound() override {
    AudioThread* audio = AudioThread::Existing();
    if (!inert_ && audio && audio->Post({Request::Destroy, effect_, 0})) return;
    // The audio thread has ended and destroyed the QSoundEffect as it did (deleting one
    // here could wait on Qt's sample loader for good); but a thread that did not end in
    // time may still be using it, and then it is left alone.
    if (audio && !audio->Finished() && !inert_) return;
    delete effect_;
  }
  void Play() override {
    if (!inert_ && Audio()) Audio()->Post({Request::Play, effect_, volume_});
  }

 private:
  static AudioThread* Audio() { return AudioThread::Get(); }
  Effect* effect_;
  bool inert_ = false;
};

bool LooksLikeWav(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(12);
  return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

std::function<std::unique_ptr<Sound>(const QString&)>& Opener() {
  static std::function<std::unique_ptr<Sound>(const QString&)> opener;
  return opener;
}

}  // namespace

std::unique_ptr<Sound> Sound::Open(const QString& path) {
  if (auto& opener = Opener()) return opener(path);
  if (!LooksLikeWav(path)) return nullptr;
  return std::make_unique<EffectSound>(path);
}

void SetSoundOpener(std::function<std::unique_ptr<Sound>(const QString& path)> opener) {
  Opener() = std::move(opener);
}

void SlowAudioThreadForTests(std::chrono::microseconds perRequest, std::chrono::milliseconds atEnd) {
  delayPerRequest = perRequest.count();
  delayAtEnd = atEnd.count();
}

bool ShutdownSounds() {
  AudioThread* audio = AudioThread::Existing();
  return !audio || audio->Stop();
}

}  // namespace platform

// Open-file-description locks, tried once or waited for with a timeout.
//
// The timed wait is a blocking lock request (F_OFD_SETLKW) that a timer
// interrupts: the kernel hands the lock over the moment its holder lets go,
// so a node never sleeps past a freed lock, and it holds nothing while it
// waits. The timer fires every few tens of milliseconds rather than once at
// the end, so that a tick lost just before the request blocks, or a
// termination signal taken by another thread, costs one tick, not the wait.
#include "platform/locks.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/program_end.h"

namespace vorlan::platform {

namespace {

constexpr int kTickMs = 50;

flock Region(short type, int32_t start, int32_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  fl.l_pid = 0;  // required for open-file-description locks
  return fl;
}

// A file open only for reading (a drop file, a read-only dictionary) can
// hold only a shared lock; it still keeps out every writer.
short ExclusiveTypeFor(int handle) {
  const int flags = ::fcntl(handle, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
}

LockResult AnswerFor(int err) {
  switch (err) {
    case EACCES:
    case EAGAIN:
    case EINTR:
    case EDEADLK:
    case ENOLCK:     // a network file system's lock manager is busy
    case ETIMEDOUT:  // or did not answer in time
      return LockResult::Refused;
    default:
      return LockResult::Unsupported;
  }
}

// One request for the lock `fl` describes, without waiting.
LockResult TryLock(int handle, struct flock fl) {
  if (::fcntl(handle, F_OFD_SETLK, &fl) == 0) return LockResult::Granted;
  return AnswerFor(errno);
}

LockResult Lock(int handle, short type, int32_t start, int32_t length) {
  if (type == F_WRLCK) type = ExclusiveTypeFor(handle);
  return TryLock(handle, Region(type, start, length));
}

int TimerSignal() {
  return SIGRTMIN + 1;
}

extern "C" void OnLockTimer(int) {}

int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

timespec Span(int64_t ms) {
  return {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
}

// A timer that interrupts this thread's blocking calls every tick while it
// lives; without one (timer_create refused) the wait falls back to short sleeps.
class TickTimer {
 public:
  TickTimer() {
    struct sigaction sa {};
    sa.sa_handler = OnLockTimer;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: the tick must interrupt the request
    ::sigaction(TimerSignal(), &sa, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, TimerSignal());
    ::pthread_sigmask(SIG_UNBLOCK, &set, &old_mask_);

    sigevent ev{};
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = TimerSignal();
    ev._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
    if (::timer_create(CLOCK_MONOTONIC, &ev, &timer_) != 0) return;
    itimerspec its{Span(kTickMs), Span(kTickMs)};
    armed_ = ::timer_settime(timer_, 0, &its, nullptr) == 0;
    if (!armed_) ::timer_delete(timer_);
  }
  ~TickTimer() {
    if (armed_) ::timer_delete(timer_);
    ::pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;
  bool Armed() const { return armed_; }

 private:
  timer_t timer_{};
  bool armed_ = false;
  sigset_t old_mask_{};
};

}  // namespace

int DosCode(LockResult result) {
  switch (result) {
    case LockResult::Granted:
      return 0;
    case LockResult::Refused:
      return 33;
    case LockResult::Unsupported:
      break;
  }
  return 1;
}

LockResult LockRegion(int handle, int32_t start, int32_t length) {
  return Lock(handle, F_WRLCK, start, length);
}

LockResult UnlockRegion(int handle, int32_t start, int32_t length) {
  return Lock(handle, F_UNLCK, start, length);
}

LockResult LockRegionWithin(int handle, int32_t start, int32_t length, int timeout_ms) {
  // The access mode of an open file never changes: the lock's type is looked
  // up once for every try of the wait.
  struct flock fl = Region(ExclusiveTypeFor(handle), start, length);
  LockResult answer = TryLock(handle, fl);
  if (answer == LockResult::Granted || timeout_ms <= 0) return answer;
  const int64_t deadline = MonotonicMs() + timeout_ms;
  {
    TickTimer timer;
    bool blocking = timer.Armed();
    for (int64_t now = MonotonicMs(); now < deadline && !EndRequested(); now = MonotonicMs()) {
      if (blocking) {
        if (::fcntl(handle, F_OFD_SETLKW, &fl) == 0) return LockResult::Granted;
        if (errno == EINTR) continue;
        // A blocking request that fails at once would only fail again:
        // try once a tick for the rest of the wait.
        answer = AnswerFor(errno);
        blocking = false;
        continue;
      }
      timespec pause = Span(std::min<int64_t>(kTickMs, deadline - now));
      ::nanosleep(&pause, nullptr);
      answer = TryLock(handle, fl);
      if (answer == LockResult::Granted) return answer;
    }
  }
  CheckEndRequested();
  return answer;
}

}  // namespace vorlan::platform

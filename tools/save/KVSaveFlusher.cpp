#include "tools/save/KVSaveFlusher.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace Korvane::Tools::KVSaveFlusher {
namespace {

using Clock = std::chrono::steady_clock;

bool SyncPath(const std::string& path, bool folder, std::string& error) {
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) {
    if (errno == ENOENT) return true;  // deleted meanwhile: nothing left to sync
    error = "cannot sync " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: a file system that cannot sync
  if (!ok) error = "cannot sync " + path + ": " + std::strerror(errno);
  ::close(fd);
  return ok;
}

// Distinct file names, in the order first noted; `count` of `names` are in use, the rest keep
// their room for later rounds.
struct Names {
  std::vector<std::string> names;
  std::size_t count = 0;

  void Add(const std::string& path) {
    for (std::size_t i = 0; i < count; ++i)
      if (names[i] == path) return;
    if (count < names.size())
      names[count].assign(path);
    else
      names.push_back(path);
    ++count;
  }
};

class Flusher {
 public:
  Flusher() {
    pthread_atfork([] { Get().BeforeFork(); }, [] { Get().AfterForkInParent(); },
                   [] { Get().AfterForkInChild(); });
  }
  ~Flusher() {
    {
      std::lock_guard lock(_mutex);
      _stop = true;
    }
    _wake.notify_all();
    if (_worker && _worker->joinable()) _worker->join();
    delete _worker;
    Flush();
  }

  static Flusher& Get() {
    static Flusher flusher;
    return flusher;
  }

  void SetEnabled(bool enabled) {
    if (!enabled) Flush();
    std::lock_guard lock(_mutex);
    _enabled = enabled;
  }
  bool IsEnabled() {
    std::lock_guard lock(_mutex);
    return _enabled;
  }

  void Note(const std::string& path) {
    bool wake = false;
    bool inline_ = false;
    {
      std::lock_guard lock(_mutex);
      if (!_enabled || _stop) return;
      // Only the first note of a round wakes the worker; later ones wait for the same flush, so a
      // save costs no context switch.
      wake = _pending.count == 0;
      _pending.Add(path);
      if (_worker == nullptr && !_noWorker) {
        try {
          _worker = new std::thread([this] { Run(); });
        } catch (const std::system_error&) {
          // No thread to be had (a process at its limit, a runtime without threads): the writer
          // syncs its own files instead, slower but just as safe.
          _noWorker = true;
        }
      }
      inline_ = _noWorker;
    }
    if (inline_) {
      Flush();
    } else if (wake) {
      _wake.notify_one();
    }
  }

  bool Flush() {
    std::lock_guard flushing(_flushing);
    {
      std::lock_guard lock(_mutex);
      std::swap(_syncing, _pending);
      _pending.count = 0;
    }
    return Sync(_syncing);
  }

  std::string TakeError() {
    std::lock_guard lock(_mutex);
    std::string error;
    error.swap(_error);
    return error;
  }

  long Count() {
    std::lock_guard lock(_mutex);
    return _count;
  }

 private:
  void Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
      _wake.wait(lock, [this] { return _stop || _pending.count > 0; });
      if (_stop) return;
      // At most one flush per period: the writes of the next two seconds share it.
      _wake.wait_until(lock,
                       _lastFlush + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(FlushPeriod)),
                       [this] { return _stop; });
      if (_stop) return;
      lock.unlock();
      {
        std::lock_guard flushing(_flushing);
        {
          std::lock_guard again(_mutex);
          std::swap(_syncing, _pending);
          _pending.count = 0;
        }
        Sync(_syncing);
      }
      lock.lock();
      _lastFlush = Clock::now();
      ++_count;
    }
  }

  // Files first, then each folder once, so the renames that made them live are durable too.
  bool Sync(const Names& names) {
    if (names.count == 0) return true;
    std::set<std::string> folders;
    bool ok = true;
    std::string error;
    for (std::size_t i = 0; i < names.count; ++i) {
      const std::string& file = names.names[i];
      ok &= SyncPath(file, false, error);
      std::string folder = std::filesystem::path(file).parent_path().string();
      folders.insert(folder.empty() ? "." : folder);
    }
    for (const std::string& folder : folders) ok &= SyncPath(folder, true, error);
    if (!ok) {
      std::lock_guard lock(_mutex);
      if (_error.empty()) _error = error;
    }
    return ok;
  }

  // A child of fork() has none of the parent's threads: both locks are taken across the fork so the
  // child's copies are consistent, and the child forgets the parent's worker (it cannot be joined).
  void BeforeFork() {
    _flushing.lock();
    _mutex.lock();
  }
  void AfterForkInParent() {
    _mutex.unlock();
    _flushing.unlock();
  }
  void AfterForkInChild() {
    _worker = nullptr;  // leaked on purpose: the thread object names a thread of the parent
    _pending.count = 0;
    _mutex.unlock();
    _flushing.unlock();
  }

  std::mutex _flushing;  // held while syncing, by the worker or FlushNow
  std::mutex _mutex;     // guards everything below
  std::condition_variable _wake;
  // Names noted since the last flush, and the ones a flush is syncing (guarded by _flushing). The
  // two swap at every flush and keep their strings, so noting a name allocates nothing once the
  // game's few save names have been seen.
  Names _pending;
  Names _syncing;
  std::thread* _worker = nullptr;
  Clock::time_point _lastFlush{};
  std::string _error;
  long _count = 0;
  bool _enabled = false;
  bool _stop = false;
  bool _noWorker = false;  // no thread could be started: Note syncs on the caller
};

std::atomic<void (*)()> g_syncHook{nullptr};

}  // namespace

void SetSyncHook(void (*hook)()) {
  g_syncHook.store(hook);
}

void SetEnabled(bool enabled) {
  Flusher::Get().SetEnabled(enabled);
}
bool IsEnabled() {
  return Flusher::Get().IsEnabled();
}
void Note(const std::string& path) {
  if (auto* hook = g_syncHook.load()) {
    hook();
    return;
  }
  Flusher::Get().Note(path);
}
bool FlushNow() {
  return Flusher::Get().Flush();
}
std::string TakeError() {
  return Flusher::Get().TakeError();
}
long FlushCount() {
  return Flusher::Get().Count();
}

}  // namespace Korvane::Tools::KVSaveFlusher

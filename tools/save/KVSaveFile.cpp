#include "tools/save/KVSaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/log/Log.h"
#include "tools/save/KVSaveFlusher.h"

namespace Korvane::Tools::KVSaveFile {
namespace {

constexpr std::string_view Tag = "[KVSaveLoadManager] ";
// Names tried by MoveAside before it gives up: far more than any folder of saves collects.
constexpr int MaxAsideNames = 1000;

// The C libraries without renameat2 (the web's among them) say so as a kernel without it would,
// and the callers fall back.
#if defined(RENAME_EXCHANGE) && defined(RENAME_NOREPLACE)
int Rename2(const char* from, const char* to, unsigned flags) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}
#else
constexpr unsigned RENAME_NOREPLACE = 1, RENAME_EXCHANGE = 2;
int Rename2(const char*, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}
#endif

// Without an atomic exchange, swap's new content goes live by a plain (atomic) rename, and the
// previous content is kept in swap by other means: a second name made first where the file
// system has hard links (so the live name always holds a whole version), else moved aside for the
// moment between two renames (file systems without links, such as the browser's, are ones that
// no other process sees in between).
bool ReplaceKeepingPrevious(const std::string& swap, const std::string& path) {
  const std::string previous = swap + ".previous";
  ::unlink(previous.c_str());
  const bool linked = ::link(path.c_str(), previous.c_str()) == 0;
  if (!linked && errno == ENOENT) return ::rename(swap.c_str(), path.c_str()) == 0;  // the first save
  if (!linked && ::rename(path.c_str(), previous.c_str()) != 0)
    return ::rename(swap.c_str(), path.c_str()) == 0;
  if (::rename(swap.c_str(), path.c_str()) != 0) {
    const int error = errno;
    if (!linked) ::rename(previous.c_str(), path.c_str());
    errno = error;
    return false;
  }
  ::rename(previous.c_str(), swap.c_str());
  return true;
}

StepHook stepHook = nullptr;
void Step() {
  if (stepHook != nullptr) stepHook();
}

std::string Describe(const char* action, const std::string& path, int error) {
  return std::string(action) + " " + path + ": " + std::strerror(error);
}

std::string KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

class Fd {
 public:
  explicit Fd(int fd) : _fd(fd) {}
  ~Fd() {
    if (_fd >= 0) ::close(_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return _fd; }
  // Closes now and reports the error close may give.
  int Close() {
    const int result = ::close(_fd);
    _fd = -1;
    return result;
  }

 private:
  int _fd;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    Step();
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool Fail(WriteError& error, const char* action, const std::string& path, int code) {
  error.code = code;
  error.message = Describe(action, path, code);
  return false;
}

// The companion is the game's own file: whatever else sits at its name is put out of the way.
bool ReplaceStrangeCompanion(const std::string& swap, WriteError& error) {
  struct stat st {};
  if (::lstat(swap.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
  if (S_ISDIR(st.st_mode)) {
    // A folder may hold someone's files: moved aside, never deleted.
    std::string why;
    const std::string kept = MoveAside(swap, ".unreadable", why);
    if (kept.empty()) {
      error.code = EISDIR;
      error.message = "cannot move the folder " + swap + " out of the way: " + why;
      return false;
    }
    Platform::Log::Warning(std::string(Tag) + "The companion file " + swap + " was a folder; moved it to " +
                           kept);
    return true;
  }
  Step();
  if (::unlink(swap.c_str()) != 0) return Fail(error, "cannot replace", swap, errno);
  Platform::Log::Warning(std::string(Tag) + "The companion file " + swap + " was " + KindOf(st.st_mode) +
                         "; replaced it");
  return true;
}

// A live name held by something other than a regular file is kept aside like an unreadable save.
bool MoveStrangeLiveName(const std::string& path, WriteError& error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
  std::string why;
  const std::string kept = MoveAside(path, ".unreadable", why);
  if (kept.empty()) {
    error.code = EEXIST;
    error.message = "cannot move " + path + " (" + KindOf(st.st_mode) + ") out of the way: " + why;
    return false;
  }
  Platform::Log::Warning(std::string(Tag) + "The save name " + path + " was " + KindOf(st.st_mode) +
                         ", not a file; moved it to " + kept);
  return true;
}

int OpenCompanion(const std::string& swap) {
  // O_TRUNC is avoided on purpose: the swap file is overwritten in place and cut only if it was longer.
  Step();
  return ::open(swap.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
}

}  // namespace

ReadResult Read(const std::string& path, std::size_t maxSize) {
  ReadResult result;
  // Never follows a link and never waits: a FIFO opens at once and is refused by its type below.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (fd.Get() < 0) {
    const int code = errno;
    if (code == ENOENT || code == ENOTDIR) return result;
    result.status = ReadResult::Status::Failed;
    struct stat st {};
    if (code == ELOOP || code == ENXIO || code == EISDIR) {
      result.notRegular = true;
      const bool known = ::lstat(path.c_str(), &st) == 0;
      result.error = path + " is " + (known ? KindOf(st.st_mode) : std::string("not a regular file")) +
                     ", not a save file";
      return result;
    }
    result.error = Describe("cannot open", path, code);
    return result;
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) {
    result.status = ReadResult::Status::Failed;
    result.error = Describe("cannot read", path, errno);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.status = ReadResult::Status::Failed;
    result.notRegular = true;
    result.error = path + " is " + KindOf(st.st_mode) + ", not a save file";
    return result;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
    result.status = ReadResult::Status::Failed;
    result.error = path + " is too large (" + std::to_string(st.st_size) + " bytes, the largest read is " +
                   std::to_string(maxSize) + ")";
    return result;
  }
  result.bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  for (;;) {
    if (done == result.bytes.size()) {
      if (result.bytes.size() > maxSize) break;
      result.bytes.resize(std::min(maxSize + 1, result.bytes.size() + 4096));  // the file grew meanwhile
    }
    const ssize_t n = ::read(fd.Get(), result.bytes.data() + done, result.bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = ReadResult::Status::Failed;
      result.error = Describe("cannot read", path, errno);
      result.bytes.clear();
      return result;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > maxSize) {
    result.status = ReadResult::Status::Failed;
    result.error = path + " is too large (it grew past " + std::to_string(maxSize) + " bytes while read)";
    result.bytes.clear();
    return result;
  }
  result.bytes.resize(done);
  result.status = ReadResult::Status::Read;
  return result;
}

std::string MoveAside(const std::string& path, std::string_view suffix, std::string& error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) error = Describe("cannot look at", path, errno);
    return {};
  }
  for (int n = 0; n < MaxAsideNames; ++n) {
    std::string kept = path + std::string(suffix);
    if (n > 0) kept += "." + std::to_string(n);
    // RENAME_NOREPLACE: an earlier copy (or a folder of that name) is never replaced.
    Step();
    if (Rename2(path.c_str(), kept.c_str(), RENAME_NOREPLACE) == 0) return kept;
    if (errno == EEXIST || errno == ENOTEMPTY || errno == EISDIR || errno == ENOTDIR) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system without RENAME_NOREPLACE: check first, then rename (good enough for a fallback).
      struct stat taken {};
      if (::lstat(kept.c_str(), &taken) == 0) continue;
      Step();
      if (::rename(path.c_str(), kept.c_str()) == 0) return kept;
    }
    error = Describe("cannot rename", path, errno);
    return {};
  }
  error = "every name from " + path + std::string(suffix) + " to ." + std::to_string(MaxAsideNames - 1) +
          " is taken";
  return {};
}

bool Write(const std::string& path, std::span<const std::uint8_t> bytes, WriteError& error) {
  // Kept between writes, so a save allocates nothing for its companion's name (never destroyed:
  // a save made while the program exits still has it).
  thread_local std::string& swap = *new std::string;
  swap.assign(path).append(SwapSuffix);
  int raw = OpenCompanion(swap);
  if (raw < 0 && errno == ENOENT) {
    std::error_code ec;
    Step();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
      error.code = ec.value();
      error.message = "cannot create the folder of " + path + ": " + ec.message();
      return false;
    }
    raw = OpenCompanion(swap);
  }
  if (raw < 0 && (errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == ETXTBSY)) {
    if (!ReplaceStrangeCompanion(swap, error)) return false;
    raw = OpenCompanion(swap);
  }
  if (raw < 0) return Fail(error, "cannot create", swap, errno);
  Fd fd(raw);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return Fail(error, "cannot write", swap, errno);
  if (!S_ISREG(st.st_mode)) {
    // A FIFO or device opened without waiting: never written through.
    fd.Close();
    if (!ReplaceStrangeCompanion(swap, error)) return false;
    return Write(path, bytes, error);
  }
  if (!WriteAll(fd.Get(), bytes)) return Fail(error, "cannot write", swap, errno);
  if (static_cast<std::uint64_t>(st.st_size) > bytes.size()) {
    Step();
    if (::ftruncate(fd.Get(), static_cast<off_t>(bytes.size())) != 0)
      return Fail(error, "cannot write", swap, errno);
  }
  Step();
  if (fd.Close() != 0) return Fail(error, "cannot write", swap, errno);
  if (!MoveStrangeLiveName(path, error)) return false;
  // The one step that makes the new content live: atomic, and the old content stays in the swap file.
  Step();
  if (Rename2(swap.c_str(), path.c_str(), RENAME_EXCHANGE) == 0) {
    KVSaveFlusher::Note(path);
    return true;
  }
  if (errno == ENOENT) {
    // No live file yet: a plain rename is just as atomic.
    Step();
    if (::rename(swap.c_str(), path.c_str()) == 0) {
      KVSaveFlusher::Note(path);
      return true;
    }
  } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
    Step();
    if (ReplaceKeepingPrevious(swap, path)) {
      KVSaveFlusher::Note(path);
      return true;
    }
  }
  return Fail(error, "cannot replace", path, errno);
}

bool RestoreCompanion(const std::string& path, std::string& error) {
  const std::string swap = path + std::string(SwapSuffix);
  Step();
  if (Rename2(swap.c_str(), path.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EINVAL || errno == ENOSYS) {
    struct stat taken {};
    if (::lstat(path.c_str(), &taken) != 0) {
      Step();
      if (::rename(swap.c_str(), path.c_str()) == 0) return true;
    } else {
      errno = EEXIST;
    }
  }
  error = Describe("cannot restore", swap, errno);
  return false;
}

void SetStepHook(StepHook hook) {
  stepHook = hook;
}

bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
  WriteError detail;
  const bool ok = Write(path, bytes, detail);
  if (!ok) error = detail.message;
  return ok;
}

bool PatchableFile::Open(const std::string& path, WriteError& error) {
  Close();
  const int raw = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (raw < 0) return Fail(error, "cannot open", path, errno);
  struct stat st {};
  if (::fstat(raw, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(raw);
    return Fail(error, "cannot patch", path, EINVAL);
  }
  _fd = raw;
  _path = path;
  return true;
}

bool PatchableFile::Patch(std::size_t offset, std::span<const std::uint8_t> bytes, WriteError& error) {
  if (_fd < 0) return Fail(error, "cannot patch", _path, EBADF);
  if (bytes.empty()) return true;
  if (offset / PatchPage != (offset + bytes.size() - 1) / PatchPage)
    return Fail(error, "cannot patch", _path, EINVAL);
  for (;;) {
    Step();
    const ssize_t n = ::pwrite(_fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n == static_cast<ssize_t>(bytes.size())) return true;
    if (n < 0 && errno == EINTR) continue;
    return Fail(error, "cannot patch", _path, n < 0 ? errno : EIO);
  }
}

void PatchableFile::NoteWritten() const {
  if (_fd >= 0) KVSaveFlusher::Note(_path);
}

void PatchableFile::Close() {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
}

}  // namespace Korvane::Tools::KVSaveFile

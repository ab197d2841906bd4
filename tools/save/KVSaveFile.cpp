#include "tools/save/KVSaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Korvane::Tools::KVSaveFile {
namespace {

std::string Describe(const char* action, const std::string& path, int error) {
  return std::string(action) + " " + path + ": " + std::strerror(error);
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

}  // namespace

ReadResult Read(const std::string& path) {
  ReadResult result;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return result;
    result.status = ReadResult::Status::Failed;
    result.error = Describe("cannot open", path, errno);
    return result;
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    result.status = ReadResult::Status::Failed;
    result.error = path + " is not a regular file";
    return result;
  }
  if (static_cast<std::uint64_t>(st.st_size) > MaxSaveSize) {
    result.status = ReadResult::Status::Failed;
    result.error = path + " is too large to be a save file (" + std::to_string(st.st_size) + " bytes)";
    return result;
  }
  result.bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  for (;;) {
    if (done == result.bytes.size()) {
      if (result.bytes.size() >= MaxSaveSize) break;
      result.bytes.resize(std::min(MaxSaveSize, result.bytes.size() + 4096));  // the file grew meanwhile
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
  result.bytes.resize(done);
  result.status = ReadResult::Status::Read;
  return result;
}

bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
  const std::string swap = path + std::string(SwapSuffix);
  // O_TRUNC is avoided on purpose: the swap file is overwritten in place and cut only if it was longer.
  int raw = ::open(swap.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (raw < 0 && errno == ENOENT) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
      error = "cannot create the folder of " + path + ": " + ec.message();
      return false;
    }
    raw = ::open(swap.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  }
  if (raw < 0) {
    error = Describe("cannot create", swap, errno);
    return false;
  }
  Fd fd(raw);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !WriteAll(fd.Get(), bytes) ||
      (static_cast<std::uint64_t>(st.st_size) > bytes.size() &&
       ::ftruncate(fd.Get(), static_cast<off_t>(bytes.size())) != 0)) {
    error = Describe("cannot write", swap, errno);
    return false;
  }
  if (fd.Close() != 0) {
    error = Describe("cannot write", swap, errno);
    return false;
  }
  // The one step that makes the new content live: atomic, and the old content stays in the swap file.
  if (::renameat2(AT_FDCWD, swap.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) return true;
  // No live file yet, or a file system without exchange: a plain rename is just as atomic.
  if (errno == ENOENT || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
    if (::rename(swap.c_str(), path.c_str()) == 0) return true;
  }
  error = Describe("cannot replace", path, errno);
  return false;
}

}  // namespace Korvane::Tools::KVSaveFile

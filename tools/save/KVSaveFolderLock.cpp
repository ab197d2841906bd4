/*
 * Takes and gives up an exclusive flock on a directory through a descriptor that the object owns.
 * Acquire makes the folder, opens it and locks it, and stores the descriptor only after all three
 * succeed, so a non-negative _fd means the lock is held. Moving hands the descriptor over and
 * leaves -1 behind.
 */
#include "tools/save/KVSaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Korvane::Tools {

KVSaveFolderLock::~KVSaveFolderLock() {
  Release();
}

KVSaveFolderLock::KVSaveFolderLock(KVSaveFolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _folder(std::move(other._folder)) {}

KVSaveFolderLock& KVSaveFolderLock::operator=(KVSaveFolderLock&& other) noexcept {
  if (this != &other) {
    // Without this, the descriptor held so far would stay open and locked with nothing left to
    // close it.
    Release();
    _fd = std::exchange(other._fd, -1);
    _folder = std::move(other._folder);
  }
  return *this;
}

KVSaveFolderLock::Result KVSaveFolderLock::Acquire(const std::string& folder, std::string& error) {
  Release();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the save folder " + folder + ": " + ec.message();
    return Result::Failed;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the save folder " + folder + ": " + std::strerror(errno);
    return Result::Failed;
  }
  // flock belongs to the opening, not the process, so a second handle in this process gets InUse
  // too.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Copied at once, since close may change errno.
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) {
      error = "the save folder " + folder + " is in use by another Zentrovan";
      return Result::InUse;
    }
    error = "cannot lock the save folder " + folder + ": " + std::strerror(code);
    return Result::Failed;
  }
  _fd = fd;
  _folder = folder;
  return Result::Locked;
}

void KVSaveFolderLock::Release() {
  if (_fd >= 0) {
    ::flock(_fd, LOCK_UN);
    ::close(_fd);
  }
  _fd = -1;
}

}  // namespace Korvane::Tools

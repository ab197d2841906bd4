/*
 * Opens the path first and then judges the open descriptor, so the type, size and bytes belong to
 * one file even if the path is replaced meanwhile. The size from fstat only sets the first buffer;
 * the loop reads to end of file and the cap is checked again afterwards.
 */
#include "platform/device/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace Platform::RegularFile {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

}  // namespace

bool Read(const std::string& path, std::size_t maxSize, std::string& out, std::string& error) {
  // O_NONBLOCK keeps the open from waiting for a FIFO's writer; O_NOCTTY keeps a terminal from
  // becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + " is " + KindOf(st.st_mode) + ", not a file";
    return false;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
    error = path + " is too large (" + std::to_string(st.st_size) + " bytes, the largest read is " +
            std::to_string(maxSize) + ")";
    return false;
  }
  out.assign(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  for (;;) {
    if (done == out.size()) {
      // One byte past the cap settles it: with maxSize 10 and 10 bytes read, the buffer grows to
      // 11, and an eleventh byte ends the loop with done over the cap.
      if (out.size() > maxSize) break;
      out.resize(std::min(maxSize + 1, out.size() + 4096));  // the file grew meanwhile
    }
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = path + ": " + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > maxSize) {
    error = path + " is too large (it grew past " + std::to_string(maxSize) + " bytes while read)";
    return false;
  }
  // Cuts the zero bytes left by the end-of-file probe or by a file that shrank.
  out.resize(done);
  return true;
}

}  // namespace Platform::RegularFile

#include "play/SummaryJson.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

namespace Play {

bool WriteSummaryJson(const std::string& path, const nlohmann::json& summary, std::string& error) {
  const std::string text = summary.dump(2) + "\n";
  // Only a regular file is replaced, or a new name written: a device, FIFO, folder or link found at
  // the name stays as it is.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = path + " is not a regular file; it is left as it is";
    return false;
  }
  // Beside the target, so the rename never crosses file systems; created exclusively, so a name
  // planted there (a link above all) is never written through.
  std::string temporary;
  int fd = -1;
  for (int n = 0; n < 100 && fd < 0; ++n) {
    temporary = path + ".tmp." + std::to_string(::getpid()) + (n > 0 ? "." + std::to_string(n) : "");
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot create " + temporary + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write " + temporary + ": " + std::strerror(n < 0 ? errno : EIO);
      ::close(fd);
      ::unlink(temporary.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    error = "cannot write " + temporary + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

int FinishWithSummary(const std::string& path, const nlohmann::json& summary) {
  if (path.empty()) return 0;
  std::string error;
  if (!WriteSummaryJson(path, summary, error)) {
    std::fprintf(stderr, "zentrovan: the summary was not written: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace Play

#include "play/SummaryJson.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace Play {

bool WriteSummaryJson(const std::string& path, const nlohmann::json& summary, std::string& error) {
  const std::string text = summary.dump(2) + "\n";
  // Beside the target, so the rename never crosses file systems; the pid keeps two runs apart.
  const std::string temporary = path + ".tmp." + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot create " + temporary + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const int savedErrno = errno;
  if (std::fclose(file) != 0 || !written) {
    error = "cannot write " + temporary + ": " + std::strerror(written ? errno : savedErrno);
    std::remove(temporary.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    error = "cannot replace " + path + ": " + ec.message();
    std::remove(temporary.c_str());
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

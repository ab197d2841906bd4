#pragma once
// Runs a shell command as a player or a script would, for tests of the built executables.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace TestSupport {

struct CommandResult {
  int code;            // the exit status, or -1 when it did not exit normally
  std::string output;  // standard output and standard error, interleaved
};

/// Runs `command` through the shell and waits for it, keeping everything it printed.
inline CommandResult RunCommand(const std::string& command) {
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  std::string out;
  char buf[512];
  while (p != nullptr && fgets(buf, sizeof buf, p) != nullptr) out += buf;
  const int status = p != nullptr ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace TestSupport

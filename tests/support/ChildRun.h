#pragma once
// Test helper: starts a built executable as a child process whose pid the test knows before it runs
// (it waits on a pipe until released), its output going to a file, so a test can plant files named
// after the pid or send it signals.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

class ChildRun {
 public:
  /// Forks the child, which waits for Release() before it becomes `program` with `args`.
  ChildRun(const std::string& program, const std::vector<std::string>& args,
           const std::filesystem::path& output)
      : _output(output) {
    int gate[2];
    if (::pipe(gate) != 0) return;
    _pid = ::fork();
    if (_pid == 0) {
      ::close(gate[1]);
      char go = 0;
      if (::read(gate[0], &go, 1) != 1) ::_exit(126);
      const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(out, 2);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(gate[0]);
    _gate = gate[1];
  }
  ~ChildRun() {
    if (_pid > 0 && !_waited) {
      ::kill(_pid, SIGKILL);
      Wait();
    }
  }
  ChildRun(const ChildRun&) = delete;
  ChildRun& operator=(const ChildRun&) = delete;

  pid_t Pid() const { return _pid; }
  void Release() {
    if (_gate < 0) return;
    const char go = 1;
    [[maybe_unused]] ssize_t n = ::write(_gate, &go, 1);
    ::close(_gate);
    _gate = -1;
  }
  /// Waits (up to `seconds`) until the output holds `text`.
  bool WaitForOutput(const std::string& text, double seconds = 30.0) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::string Output() const {
    std::ifstream in(_output);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// The exit status, or -1 when it did not exit by itself.
  int Wait() {
    int status = 0;
    if (_pid <= 0 || ::waitpid(_pid, &status, 0) != _pid) return -1;
    _waited = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::filesystem::path _output;
  pid_t _pid = -1;
  int _gate = -1;
  bool _waited = false;
};

}  // namespace TestSupport

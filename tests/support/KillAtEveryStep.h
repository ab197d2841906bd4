#pragma once
// Test helper: runs an action in a forked child that is killed (SIGKILL) just before its n-th call that
// changes a file, for n = 1, 2, ... until the action finishes; after each kill the parent checks what a
// restarted game would read. The steps are those KVSaveFile marks through its step hook.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "tools/save/KVSaveFile.h"

namespace TestSupport {

namespace detail {
inline int stepsLeft = 0;
inline void CountStep() {
  if (--stepsLeft == 0) ::raise(SIGKILL);
}
}  // namespace detail

/// `prepare` lays out the files, `act` is the child's work (true when it went as expected), `check`
/// looks at the files after a kill at step n. Returns the number of steps the action took.
inline int KillAtEveryStep(const std::function<void()>& prepare, const std::function<bool()>& act,
                           const std::function<void(int step)>& check) {
  for (int step = 1; step < 1000; ++step) {
    prepare();
    if (::testing::Test::HasFatalFailure()) return 0;
    const pid_t child = ::fork();
    if (child < 0) {
      ADD_FAILURE() << "fork failed";
      return 0;
    }
    if (child == 0) {
      detail::stepsLeft = step;
      Korvane::Tools::KVSaveFile::SetStepHook(&detail::CountStep);
      ::_exit(act() ? 0 : 3);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
      ADD_FAILURE() << "waitpid failed";
      return 0;
    }
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << "the action went wrong without a kill";
      return step - 1;
    }
    check(step);
    if (::testing::Test::HasFatalFailure()) return step;
  }
  ADD_FAILURE() << "the action never finished";
  return 0;
}

}  // namespace TestSupport

#include "play/StopSignals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace Play::StopSignals {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void Note(int signal) {
  if (received == signal) {
    // Asked twice: the run is stuck winding down, so the default action ends it.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  received = signal;
}

}  // namespace

void Catch() {
  struct sigaction action {};
  action.sa_handler = &Note;
  sigemptyset(&action.sa_mask);
  // Restarted calls: a signal in the middle of a save's write must not fail the write.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int Received() {
  return received;
}

const char* NameOf(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

void Reset() {
  received = 0;
}

}  // namespace Play::StopSignals

#pragma once
// StopSignals: SIGINT, SIGTERM and SIGHUP asking a headless run to stop. While caught, a signal only
// notes itself; the run finishes the frame it is in, saves, prints its summary (and --summary-json),
// cleans up after itself, and exits with 128 + the signal's number, as a shell reports a process the
// signal ended. A second signal of the same kind while the run winds down ends it at once.

namespace Play::StopSignals {

/// Catches the three signals from now on (idempotent).
void Catch();
/// The signal that asked the run to stop, or 0.
int Received();
/// "SIGTERM", "SIGINT" or "SIGHUP" for a caught signal's number.
const char* NameOf(int signal);
/// Forgets a received signal (tests).
void Reset();

}  // namespace Play::StopSignals

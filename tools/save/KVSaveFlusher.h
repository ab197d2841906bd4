#pragma once
// Syncs freshly written save files to the device in the background, so a power cut loses at most the
// last couple of seconds of progress. Writes only note their names here (a set insert under a lock);
// one worker thread syncs the noted files and their folders at most once every FlushPeriod seconds of
// real time, off the frame's critical path. Quitting syncs whatever is still noted, on the caller.
//
// Off until enabled (the game enables it); when off, Note does nothing. Safe across fork(): a child
// starts with nothing noted and a worker of its own on its first note.

#include <string>

namespace Korvane::Tools::KVSaveFlusher {

/// Seconds of real time between two background flushes, at least.
inline constexpr double FlushPeriod = 2.0;

/// Turns the background flush on or off. Turning it off syncs what is noted first.
void SetEnabled(bool enabled);
bool IsEnabled();

/// Where the platform keeps files in a store of its own that it persists on request (the browser's),
/// the hook takes the worker's place: every noted write calls it, enabled or not, and no thread is
/// started. Null (the default) for the background flush.
void SetSyncHook(void (*hook)());

/// Remembers a file just written (its folder too) for the next flush. Cheap; any thread.
void Note(const std::string& path);

/// Syncs everything noted now, on the calling thread, after a background flush in progress. True
/// when every sync succeeded (or there was nothing to sync).
bool FlushNow();

/// The first failure of a flush since the last call ("cannot sync PATH: reason"), empty if none.
std::string TakeError();

/// Background flushes done so far (for tests and benchmarks).
long FlushCount();

}  // namespace Korvane::Tools::KVSaveFlusher

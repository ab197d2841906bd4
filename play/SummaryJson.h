#pragma once
// The --summary-json file: a run's summary as one JSON object, written atomically (a temporary
// file beside it, created exclusively, then a rename), so a reader never sees half a summary. Only a
// regular file or a new name is written.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Play {

/// Writes `summary` to `path` (pretty-printed, one object). False with `error` set on failure; the
/// file at `path` then keeps whatever it held before.
bool WriteSummaryJson(const std::string& path, const nlohmann::json& summary, std::string& error);
/// The end of a run: writes `summary` when `path` is not empty. Returns the run's exit status: 1
/// (with the reason on stderr) when the file could not be written, 0 otherwise.
int FinishWithSummary(const std::string& path, const nlohmann::json& summary);

}  // namespace Play

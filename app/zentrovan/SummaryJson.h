#pragma once
// The --summary-json file: a run's summary as one JSON object, written atomically (a temporary
// file beside it, then a rename), so a reader never sees half a summary.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Zentrovan {

/// Writes `summary` to `path` (pretty-printed, one object). False with `error` set on failure; the
/// file at `path` then keeps whatever it held before.
bool WriteSummaryJson(const std::string& path, const nlohmann::json& summary, std::string& error);

}  // namespace Zentrovan

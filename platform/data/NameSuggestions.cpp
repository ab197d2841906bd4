/*
 * Ranks known names by how few edits separate them from a mistyped one, and words the result for a
 * message. DidYouMean asks Closest for the nearest candidates, which Closest scores with Distance,
 * and JoinNames puts them into a phrase. No state is kept between calls.
 */
#include "platform/data/NameSuggestions.h"

#include <algorithm>
#include <cctype>

namespace Platform::NameSuggestions {

namespace {
// The unsigned char step matters: std::tolower is undefined for negative values, which bytes above
// 127 may be.
char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
}  // namespace

std::size_t Distance(std::string_view a, std::string_view b) {
  // Optimal string alignment over three rows: names are short, so this stays tiny.
  const std::size_t n = b.size();
  // Rows for the letters i-2, i-1 and i of a; the oldest serves the swap case.
  std::vector<std::size_t> before(n + 1), previous(n + 1), current(n + 1);
  for (std::size_t j = 0; j <= n; ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= n; ++j) {
      const std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // A swap of neighbours costs one edit, not two: "Spede" is 1 away from "Speed".
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // The two swaps rotate the rows, so the finished row ends up in previous, which the return
    // reads.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[n];
}

std::vector<std::string> Closest(std::string_view name, const std::vector<std::string>& candidates,
                                 std::size_t count) {
  // A third of the name's letters may be wrong (at least two): "Sped" finds "Speed", "Foo" finds nothing.
  const std::size_t limit = std::max<std::size_t>(2, name.size() / 3);
  std::vector<std::pair<std::size_t, std::size_t>> scored;  // distance, candidate index
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // An exact match is no typo, but "speed" still suggests "Speed" at distance 0.
    if (candidates[i] == name) continue;
    const std::size_t d = Distance(name, candidates[i]);
    if (d <= limit) scored.emplace_back(d, i);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> out;
  // Repeated candidates do not use up count.
  for (std::size_t k = 0; k < scored.size() && out.size() < count; ++k) {
    const std::string& c = candidates[scored[k].second];
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates) {
  auto closest = Closest(name, candidates);
  if (closest.empty()) return {};
  return " (did you mean " + JoinNames(closest, " or ") + "?)";
}

std::string JoinNames(const std::vector<std::string>& names, std::string_view lastSeparator) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? std::string(lastSeparator) : std::string(", ");
    out += names[i];
  }
  return out;
}

}  // namespace Platform::NameSuggestions

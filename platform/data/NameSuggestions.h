#pragma once
// NameSuggestions: the known names closest to a mistyped one, for messages that name the fix
// ("unknown field (did you mean WalkSpeed?)").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::NameSuggestions {

/// The edit distance between a and b (insertions, deletions, substitutions and swaps of two
/// neighbouring letters), ignoring letter case.
std::size_t Distance(std::string_view a, std::string_view b);
/// Up to `count` candidates close enough to name to be a likely typo of it, closest first (ties in
/// candidate order).
std::vector<std::string> Closest(std::string_view name, const std::vector<std::string>& candidates,
                                 std::size_t count = 3);
/// " (did you mean A or B?)" for the closest candidates, or empty when none is close.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates);
/// "A, B and C".
std::string JoinNames(const std::vector<std::string>& names, std::string_view lastSeparator = " and ");

}  // namespace Platform::NameSuggestions

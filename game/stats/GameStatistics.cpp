/*
 * Keeps the play counters, shows them as text and moves them to and from JSON. Load reads through
 * FromJson, which replaces bad values with usable ones, while Save writes the text built by
 * WriteText. ToJson, FromJson and WriteText each spell out the same keys, so a new counter has to
 * be added to all three.
 */
#include "game/stats/GameStatistics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "game/detail/NumberText.h"
#include "play/GameOwnFile.h"

namespace {

// Reads a counter as zero or more; a missing key or a value that is not a number gives 0. The
// unsigned test must come first, because is_number_integer is true for unsigned values too, and
// one above INT64_MAX could then turn negative and end as 0 instead of the maximum.
std::int64_t Count(const nlohmann::json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || !it->is_number()) return 0;
  if (it->is_number_unsigned())
    return static_cast<std::int64_t>(std::min<std::uint64_t>(it->get<std::uint64_t>(), INT64_MAX));
  if (it->is_number_integer()) return std::max<std::int64_t>(it->get<std::int64_t>(), 0);
  const double value = it->get<double>();
  // The bound lies just under 2^63, about 9.223e18, so the cast cannot overflow. NaN fails both
  // comparisons and gives 0, as does a float beyond the bound.
  return value > 0.0 && value < 9.2e18 ? static_cast<std::int64_t>(value) : 0;
}

}  // namespace

void GameStatistics::Add(std::int64_t& count, std::int64_t amount) {
  // The builtin stores the wrapped sum even when it overflows, so that is replaced by the nearer
  // limit. Overflow needs both numbers to have the same sign, so the sign of amount tells which
  // limit.
  if (__builtin_add_overflow(count, amount, &count)) count = amount < 0 ? INT64_MIN : INT64_MAX;
}

// Fractions are cut off and negative times count as 0. 59.9 gives "59 s", 125 gives "2 min 05 s",
// and 3725 gives "1 h 02 min", its last 5 seconds dropped.
std::string GameStatistics::DescribeDuration(double seconds) {
  const auto total = static_cast<std::int64_t>(std::max(seconds, 0.0));
  char text[64];
  if (total < 60) {
    std::snprintf(text, sizeof(text), "%lld s", static_cast<long long>(total));
  } else if (total < 3600) {
    std::snprintf(text, sizeof(text), "%lld min %02lld s", static_cast<long long>(total / 60),
                  static_cast<long long>(total % 60));
  } else {
    std::snprintf(text, sizeof(text), "%lld h %02lld min", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60));
  }
  return text;
}

std::string GameStatistics::Describe() const {
  using GameDetail::ShortNumber;
  // The purchases are held by position: 0 balls, 1 speed, 2 merges. The JSON methods rely on the
  // same order.
  return "Time played  " + DescribeDuration(secondsPlayed) + "\nBlocks broken  " + ShortNumber(blocksBroken) +
         "\nPictures completed  " + ShortNumber(picturesCompleted) + "\nHighest ball  " +
         ShortNumber(highestBall) + "\nTotal earned  $" + ShortNumber(totalEarned) + "\nBalls bought  " +
         ShortNumber(purchases[0]) + "\nSpeed upgrades  " + ShortNumber(purchases[1]) + "\nMerges  " +
         ShortNumber(purchases[2]);
}

nlohmann::json GameStatistics::ToJson() const {
  return {{"secondsPlayed", secondsPlayed},
          {"blocksBroken", blocksBroken},
          {"picturesCompleted", picturesCompleted},
          {"highestBall", highestBall},
          {"totalEarned", totalEarned},
          {"addBallPurchases", purchases[0]},
          {"speedPurchases", purchases[1]},
          {"mergePurchases", purchases[2]}};
}

GameStatistics GameStatistics::FromJson(const nlohmann::json& json) {
  GameStatistics s;
  // The "null" that WriteText puts for a time that is not finite is no number, so it reads back as
  // the default.
  if (const auto it = json.find("secondsPlayed"); it != json.end() && it->is_number()) {
    const double seconds = it->get<double>();
    s.secondsPlayed = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
  }
  s.blocksBroken = Count(json, "blocksBroken");
  s.picturesCompleted = Count(json, "picturesCompleted");
  s.highestBall = Count(json, "highestBall");
  s.totalEarned = Count(json, "totalEarned");
  s.purchases = {Count(json, "addBallPurchases"), Count(json, "speedPurchases"),
                 Count(json, "mergePurchases")};
  return s;
}

GameStatistics GameStatistics::Load() {
  std::optional<nlohmann::json> json = GameOwnFile::Read(FileName);
  return json ? FromJson(*json) : GameStatistics{};
}

void GameStatistics::WriteText(std::string& out) const {
  // The keys in the order a JSON object dumps them (sorted); the seconds as the JSON library
  // writes a double (its shortest round-trip form, "null" when not finite).
  auto number = [&out](std::int64_t value) {
    // The longest value, INT64_MIN, takes 20 characters, so to_chars always has room and its error
    // code needs no check.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  };
  // assign drops the old text but normally keeps the string's capacity, so a buffer used again
  // seldom allocates.
  out.assign("{\"addBallPurchases\":");
  number(purchases[0]);
  out.append(",\"blocksBroken\":");
  number(blocksBroken);
  out.append(",\"highestBall\":");
  number(highestBall);
  out.append(",\"mergePurchases\":");
  number(purchases[2]);
  out.append(",\"picturesCompleted\":");
  number(picturesCompleted);
  out.append(",\"secondsPlayed\":");
  if (std::isfinite(secondsPlayed)) {
    // This to_chars sits in the JSON library's internal namespace, so check it when the library is
    // updated. It must be given a finite value, hence the test above.
    std::array<char, 64> digits;
    out.append(digits.data(),
               nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), secondsPlayed));
  } else {
    out.append("null");
  }
  out.append(",\"speedPurchases\":");
  number(purchases[1]);
  out.append(",\"totalEarned\":");
  number(totalEarned);
  out.push_back('}');
}

bool GameStatistics::Save() const {
  std::string buffer;
  return Save(buffer);
}

// Whatever the buffer held is overwritten. A caller that saves often can pass the same one each
// time.
bool GameStatistics::Save(std::string& buffer) const {
  WriteText(buffer);
  return GameOwnFile::WriteText(FileName, buffer);
}

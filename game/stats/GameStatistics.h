#pragma once
// GameStatistics: what the player has done over every run, kept in a file of the game's own
// ("ZentrovanStatistics") beside the save records and shown by the statistics panel.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

struct GameStatistics {
  static constexpr std::string_view FileName = "ZentrovanStatistics";

  /// Real seconds the game has been running.
  double secondsPlayed = 0.0;
  std::int64_t blocksBroken = 0;
  std::int64_t picturesCompleted = 0;
  /// The highest ball number seen in play.
  std::int64_t highestBall = 0;
  /// Currency earned by hits, before anything was spent.
  std::int64_t totalEarned = 0;
  /// Purchases by UpgradeType: add ball, speed, merge.
  std::array<std::int64_t, 3> purchases{};

  /// Adds `amount` (not negative) to a count, held at the 64-bit limit: a count near it stays there
  /// instead of turning negative.
  static void Add(std::int64_t& count, std::int64_t amount);

  /// One line per figure, as the statistics panel shows them ("Time played  1 h 05 min").
  std::string Describe() const;
  /// "42 s", "3 min 20 s", "1 h 05 min".
  static std::string DescribeDuration(double seconds);

  nlohmann::json ToJson() const;
  /// Replaces `out` with ToJson() as compact JSON, byte for byte, written without building a JSON
  /// tree (the game saves it during play; `out` keeps its room between saves).
  void WriteText(std::string& out) const;
  /// Missing or ill-typed figures start at zero; negative ones are taken as zero.
  static GameStatistics FromJson(const nlohmann::json& json);
  /// The stored statistics, or zeros when the file is missing or unreadable (logged).
  static GameStatistics Load();
  /// Writes the file atomically; false (logged) when it cannot.
  bool Save() const;
  /// As Save, composing the text in `buffer` (reused by callers that save often).
  bool Save(std::string& buffer) const;

  friend bool operator==(const GameStatistics&, const GameStatistics&) = default;
};

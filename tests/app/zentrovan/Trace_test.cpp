// --trace FILE: what the kit's characters did, as a Chrome trace-event file.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace {

TEST(ZentrovanTrace, AnArenaRunTracesTheWalkerPatrollingChasingAndAttacking) {
  TestSupport::TempDataDir data;
  const auto file = data.Path() / "arena.trace.json";
  const auto r = TestSupport::RunCommand(std::string(ZV_BINARY_DIR) +
                                         "/app/zentrovan --scene arena --headless --seconds 20 --autoplay "
                                         "--seed 1 --progress 0 --trace " +
                                         file.string());
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream in(file);
  const nlohmann::json trace = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(trace.is_object() && trace["traceEvents"].is_array()) << "not a trace-event file";

  // Track names are gathered in a pass of their own, so the second pass can look up any event's
  // track wherever its naming event stands in the file.
  std::map<std::int64_t, std::string> tracks;
  for (const auto& e : trace["traceEvents"]) {
    ASSERT_TRUE(e.contains("ph") && e.contains("pid")) << e.dump();
    // Phase "M" marks metadata in the trace-event format; a thread_name entry ties a tid to a
    // readable name.
    if (e["ph"] == "M" && e["name"] == "thread_name") tracks[e["tid"]] = e["args"]["name"];
  }
  // The walker's transitions in time order, each with the decision that fired it.
  std::vector<std::string> walker;
  // Starts below zero so that a first transition at time 0 passes the order check.
  std::int64_t last = -1;
  int weaponChanges = 0, damage = 0, deaths = 0;
  for (const auto& e : trace["traceEvents"]) {
    if (e["ph"] == "M") continue;
    ASSERT_TRUE(e.contains("ts") && e.contains("tid")) << e.dump();
    const std::string cat = e.value("cat", "");
    if (cat == "weapon.state") ++weaponChanges;
    // Every health event not named "death" counts as damage.
    if (cat == "health") (e["name"] == "death" ? deaths : damage)++;
    // A tid that was never named looks up as an empty string, so its events are skipped as well.
    if (cat != "ai.transition" || tracks[e["tid"]].find("Walker") == std::string::npos) continue;
    // Equal times are accepted, since two transitions can carry the same timestamp.
    EXPECT_GE(e["ts"].get<std::int64_t>(), last);
    last = e["ts"];
    walker.push_back(e["args"]["to"].get<std::string>());
    // Every transition but a brain's start (a walker of a later wave starts too) names its decision.
    if (!e["args"].value("from", "").empty()) {
      EXPECT_TRUE(e["args"].contains("decision")) << e.dump();
    }
  }
  // This must stop the test on a shorter list, because the slice below reads three elements from
  // the start.
  ASSERT_GE(walker.size(), 3u) << r.output;
  EXPECT_EQ((std::vector<std::string>(walker.begin(), walker.begin() + 3)),
            (std::vector<std::string>{"Patrol", "Chase", "Attack"}));
  EXPECT_GT(weaponChanges, 0);
  EXPECT_GT(damage, 0);
  EXPECT_GT(deaths, 0);
}

}  // namespace

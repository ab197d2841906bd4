// `zentrovan --list-components`: the catalogue of every component type, and docs/COMPONENTS.md, which
// must be what the build generates.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/RunCommand.h"

namespace {

// Runs the built game with --list-components and checks its Markdown, JSON and plain text output.
// The Markdown must equal the committed document as a whole, while the JSON is parsed and searched
// with two small lookups, one for a component type and one for a field within it. The entries
// looked up cover differently shaped fields, from a number with a range to a list of records.
const std::string Game = std::string(ZV_BINARY_DIR) + "/app/zentrovan";

TEST(ListComponents, TheCommittedCatalogueIsWhatTheBuildGenerates) {
  const auto generated = TestSupport::RunCommand(Game + " --list-components --markdown");
  ASSERT_EQ(generated.code, 0) << generated.output;
  const std::filesystem::path committed =
      std::filesystem::path(ZV_ASSETS_DIR).parent_path() / "docs" / "COMPONENTS.md";
  std::ifstream in(committed);
  std::stringstream text;
  text << in.rdbuf();
  // A document that cannot be opened leaves the text empty and so fails here too. Comparing inside
  // EXPECT_TRUE keeps both long texts out of the failure message.
  EXPECT_TRUE(text.str() == generated.output)
      << committed << " is out of date with the components' field descriptions; regenerate it with\n"
      << "    build/dev/app/zentrovan --list-components --markdown > docs/COMPONENTS.md";
}

TEST(ListComponents, TheJsonFormHoldsEveryKitTypeWithItsFields) {
  const auto listed = TestSupport::RunCommand(Game + " --list-components --json");
  ASSERT_EQ(listed.code, 0) << listed.output;
  const nlohmann::json catalogue = nlohmann::json::parse(listed.output);
  auto type = [&](const std::string& name) {
    for (const auto& t : catalogue)
      if (t["type"] == name) return t;
    return nlohmann::json();
  };
  auto field = [](const nlohmann::json& t, const std::string& name) {
    // A type that was not found arrives as null, and indexing a const null throws, so a missing
    // type fails the test.
    for (const auto& f : t["fields"])
      if (f["name"] == name) return f;
    return nlohmann::json();
  };
  const auto projectile = type("Projectile");
  ASSERT_FALSE(projectile.is_null());
  EXPECT_EQ(projectile["folder"], "engine/weapons");
  const auto speed = field(projectile, "Speed");
  EXPECT_EQ(speed["type"], "float");
  EXPECT_EQ(speed["default"], 200);
  EXPECT_EQ(speed["unit"], "tenths of a unit per second");
  EXPECT_EQ(speed["range"]["min"], 0);

  const auto patrol = type("AIActionPatrol");
  EXPECT_EQ(field(patrol, "ObstaclesLayermask")["type"], "layer mask");
  bool needsWalker = false;
  for (const auto& n : patrol["needs"])
    needsWalker |= n["add"].get<std::string>().find("CharacterMovement") != std::string::npos;
  EXPECT_TRUE(needsWalker);

  // The brain's states are listed down to their transitions' fields.
  const auto states = field(type("AIBrain"), "States");
  EXPECT_EQ(states["type"], "list of record");
  bool transitions = false;
  for (const auto& f : states["fields"]) transitions |= f["name"] == "Transitions" && f.contains("fields");
  EXPECT_TRUE(transitions);
  // The two strings form a JSON array, so their order counts; the outer parentheses keep the comma
  // from splitting the macro's arguments.
  EXPECT_EQ(field(type("Character"), "CharacterType")["values"], (nlohmann::json{"Player", "AI"}));

  // The plain text form names the same.
  const auto text = TestSupport::RunCommand(Game + " --list-components");
  // Same default and lower limit as checked in the JSON above, with min 0 worded as "0 or more".
  EXPECT_NE(text.output.find("Speed (float, default 200; 0 or more; tenths of a unit per second)"),
            std::string::npos);
}

}  // namespace

// Arena scene and template files changed by a mod fail loudly: each change that would leave a round
// unplayable, or a character that cannot be hit, moved or defeated, is a load error naming the file
// and the field, and the arena does not start on it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "arena/ArenaSession.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "support/TempDataDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Every component of `type` in a scene's objects or a template's tree.
void ForEachComponent(json& node, const std::string& type, const std::function<void(json&)>& change) {
  // Changes every match, at any depth, so a caller that wants only one keeps its own flag. An
  // array is handed on item by item; an object is tested first and then searched under the three
  // list keys, which means the walk sees whatever the change did to those lists.
  if (node.is_array()) {
    for (json& item : node) ForEachComponent(item, type, change);
    return;
  }
  // Numbers, strings and null end the recursion here.
  if (!node.is_object()) return;
  if (node.value("type", "") == type) change(node);
  for (const char* key : {"objects", "components", "children"})
    if (node.contains(key)) ForEachComponent(node[key], type, change);
}

// The first object that has a component of `type`.
json& FirstObjectWith(json& node, const std::string& type) {
  // Points into the caller's tree, so an edit through the returned reference changes the file's
  // JSON itself.
  json* found = nullptr;
  // Held in a std::function so that the lambda can call itself by name.
  std::function<void(json&)> walk = [&](json& n) {
    // Ends the search after the first hit. An object's own components are looked at before its
    // children, so a parent wins over a child with the same component.
    if (found != nullptr) return;
    if (n.is_array()) {
      for (json& item : n) walk(item);
      return;
    }
    if (!n.is_object()) return;
    if (n.contains("components"))
      for (const json& c : n["components"])
        if (c.value("type", "") == type) found = &n;
    for (const char* key : {"objects", "children"})
      if (n.contains(key)) walk(n[key]);
  };
  walk(node);
  EXPECT_NE(found, nullptr) << "no object with a " << type;
  return *found;
}

// One row of the table below: a single edit to one shipped file and the message it must produce.
// The defaults let most rows stop after the error text.
struct Mod {
  const char* what;
  const char* file;  // under the assets folder
  std::function<void(json&)> change;
  const char* error;              // a part of the load error
  const char* errorIn = nullptr;  // the file the error names, when not the one changed
  bool warning = false;           // the file loads, with a warning
};

// Each row gets its own copy of the shipped assets, has one file edited there, starts a session on
// the copy and searches the captured log for the expected message.
TEST(ArenaMods, EachUnplayableChangeIsALoadErrorOrAWarningNamingFileAndField) {
  // The returned function holds its own copy of the change, because the lambda passed in is a
  // temporary that is gone by the time the row is applied.
  auto referee = [](const std::function<void(json&)>& change) {
    return [change](json& scene) { ForEachComponent(scene, "ArenaReferee", change); };
  };
  auto component = [](const char* type, const std::function<void(json&)>& change) {
    return [type, change](json& file) { ForEachComponent(file, type, change); };
  };
  // Drops one component, from the first object that has it, and leaves the rest of the object in
  // place. This makes a template that still reads as JSON but lacks a part the round needs.
  auto without = [](const char* type) {
    return [type](json& file) {
      json& object = FirstObjectWith(file, type);
      auto& list = object["components"];
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->value("type", "") == type) {
          // Erasing invalidates the iterator, so the loop must end here and not step on.
          list.erase(it);
          break;
        }
    };
  };
  const Mod mods[] = {
      {"an enemy without a template", "scenes/arena.json",
       referee([](json& r) { r["Waves"][0]["Enemies"][0].erase("Template"); }),
       "Waves[0].Enemies[0].Template: missing"},
      {"no waves", "scenes/arena.json", referee([](json& r) { r["Waves"] = json::array(); }),
       "Waves: empty: the round could never be won"},
      {"an empty wave", "scenes/arena.json",
       referee([](json& r) { r["Waves"][1]["Enemies"] = json::array(); }),
       "Waves[1].Enemies: empty: the wave could never be cleared"},
      {"ten thousand enemies", "scenes/arena.json", referee([](json& r) {
         // Copied by value, since the next line replaces the array it is taken from.
         const json one = r["Waves"][0]["Enemies"][0];
         r["Waves"][0]["Enemies"] = json::array();
         // The expected message counts all waves together: these 10000 plus 10 in the later waves
         // make 10010. Changing the size of a later wave in the shipped scene therefore changes
         // the number to expect.
         for (int i = 0; i < 10000; ++i) r["Waves"][0]["Enemies"].push_back(one);
       }),
       "Waves: 10010 enemies are out of range (the largest is 1000)"},
      {"a walker without Health", "templates/ArenaWalker.json", without("Health"),
       "Waves[0].Enemies[0].Template: 'ArenaWalker' has no Health", "scenes/arena.json"},
      {"a player without Character", "templates/ArenaPlayer.json", without("Character"),
       "PlayerTemplate: 'ArenaPlayer' has no Character", "scenes/arena.json"},
      {"a mover of radius 0", "templates/ArenaWalker.json",
       component("CharacterMover", [](json& c) { c["radius"] = 0; }),
       "radius: 0 is out of range (it must be above 0)"},
      {"a mover of height -1", "templates/ArenaWalker.json",
       component("CharacterMover", [](json& c) { c["height"] = -1; }), "height: -1 is out of range"},
      {"a box of size -1", "scenes/arena.json",
       [](json& scene) {
         // The walk visits every box in the scene; the flag limits the edit to the first one.
         bool done = false;
         ForEachComponent(scene, "BoxShape", [&](json& c) {
           if (!done) c["size"] = {-1, 1, 1};
           done = true;
         });
       },
       "size[0]: -1 is out of range (it must be above 0)"},
      {"an object of scale 0", "scenes/arena.json",
       [](json& scene) {
         // Scale belongs to the object and not to its shape component, so the object is looked up
         // here. One zero axis out of three is enough for the error.
         FirstObjectWith(scene, "BoxShape")["scale"] = {0, 1, 1};
       },
       "the object's scale [0, 1, 1] has a zero component"},
      {"a pool of a million bullets", "templates/ArenaBlaster.json",
       component("KVSimpleObjectPooler", [](json& c) { c["PoolSize"] = 1000000; }),
       "PoolSize: 1000000 is out of range (it must be from 0 to 10000)"},
      {"a pool of -5 bullets", "templates/ArenaBlaster.json",
       component("KVSimpleObjectPooler", [](json& c) { c["PoolSize"] = -5; }),
       "PoolSize: -5 is out of range"},
      {"an unkillable walker", "templates/ArenaWalker.json",
       component("Health", [](json& c) { c["InitialHealth"] = -5; }), "InitialHealth: -5 is out of range"},
      {"hit points past the 32-bit range", "templates/ArenaWalker.json",
       component("Health", [](json& c) { c["InitialHealth"] = 2147483648LL; }),
       "InitialHealth: 2147483648 is out of range"},
      {"a sword that heals", "templates/ArenaSword.json",
       component("MeleeWeapon", [](json& c) { c["DamageCaused"] = -2147483648LL; }),
       "DamageCaused: -2147483648 is out of range"},
      {"a walk speed past a float", "templates/ArenaWalker.json",
       component("CharacterMovement", [](json& c) { c["WalkSpeed"] = 1e308; }),
       "WalkSpeed: 1e+308 is out of range"},
      {"a brain with no states", "templates/ArenaWalker.json",
       component("AIBrain", [](json& c) { c["States"] = json::array(); }),
       "].States: empty: the brain has no state to be in and does nothing", nullptr, true},
      {"a state without a name", "templates/ArenaWalker.json",
       component("AIBrain", [](json& c) { c["States"][1]["StateName"] = ""; }),
       "].States[1].StateName: empty: every state needs a name"},
      {"two states of one name", "templates/ArenaWalker.json",
       component("AIBrain", [](json& c) { c["States"][1]["StateName"] = c["States"][0]["StateName"]; }),
       "is also the name of States[0]"},
  };
  // Only ever copied from; the edits go to the copy under the temporary folder.
  const fs::path shipped = Platform::AssetLibrary::DefaultRoot();
  for (const Mod& mod : mods) {
    SCOPED_TRACE(mod.what);
    // Made anew for each row, so no edit carries over into the next one.
    TestSupport::TempDataDir data;
    const fs::path assets = data.Path() / "assets";
    fs::copy(shipped, assets, fs::copy_options::recursive);
    {
      std::ifstream in(assets / mod.file);
      json file = json::parse(in);
      mod.change(file);
      // The output stream is a temporary, so the file is flushed and closed at the end of this
      // statement, before the session below reads it.
      std::ofstream(assets / mod.file, std::ios::trunc) << file.dump(1);
    }
    // Has to exist before the session, whose constructor does the loading and logs the problems.
    Platform::LogCapture log;
    ArenaSession::Options options;
    options.seed = 1;
    options.assetsDir = assets;
    ArenaSession arena(options);
    // A row marked as a warning must load, and any other row must not.
    EXPECT_EQ(arena.IsLoaded(), mod.warning);
    // Only entries of this one level are compared, so an error row is not satisfied by a warning
    // with the same text.
    const Platform::LogLevel level = mod.warning ? Platform::LogLevel::Warning : Platform::LogLevel::Error;
    bool found = false;
    std::string errors;
    for (const auto& entry : log.Entries()) {
      if (entry.level != level) continue;
      errors += entry.message + "\n";
      // The message has to begin with the file's path and a colon, then contain the expected text
      // further on. For the walker without Health that start is "scenes/arena.json: ", because the
      // scene's reference is reported and not the edited template.
      const std::string file = std::string(mod.errorIn != nullptr ? mod.errorIn : mod.file) + ": ";
      // Once true it stays true, so other messages of the same level may come before or after the
      // expected one.
      found =
          found || (entry.message.rfind(file, 0) == 0 && entry.message.find(mod.error) != std::string::npos);
    }
    EXPECT_TRUE(found) << "expected \"" << mod.error << "\" among:\n" << errors;
  }
}

}  // namespace

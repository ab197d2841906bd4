// A game frame in steady play (balls hitting blocks, points counted, the records, the picture's
// progress and the statistics saved) allocates nothing on the game's thread once warmed up. The
// operators below count this binary's allocations while a test asks them to.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "game/Game.h"
#include "game/support/GameWorld.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "tools/save/KVSaveLoadManager.h"
#include "tools/save/KVSaveLoadManagerMethods.h"

namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
}  // namespace

// The address sanitizer keeps its own operators (and the test is skipped there).
#if !defined(__SANITIZE_ADDRESS__)
namespace {

void* Allocate(std::size_t size) {
  if (t_counting) ++t_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

// The replaced operators pair malloc with free; GCC cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#endif

namespace {

// This thread's allocations over `frames` frames. The test's log capture keeps every line it is
// given, so the game's own logging is left out of what is measured.
long AllocationsOver(Platform::Engine& engine, int frames) {
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  t_allocations = 0;
  t_counting = true;
  engine.RunFrames(frames);
  t_counting = false;
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Information);
  return t_allocations;
}

// In each of the four save formats.
TEST(SteadyFrame, HitsAndSavesAllocateNothingOnceWarmedUp) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under the address sanitizer routine frames are not kept, on purpose";
#endif
  using Korvane::Tools::KVSaveLoadManager;
  using Korvane::Tools::KVSaveLoadManagerMethods;
  // The other tests save in the default format, whatever happens here.
  struct DefaultMethodAfter {
    ~DefaultMethodAfter() {
      KVSaveLoadManager::saveLoadMethod =
          Korvane::Tools::CreateSaveLoadMethod(KVSaveLoadManagerMethods::Binary);
    }
  } restore;
  for (KVSaveLoadManagerMethods method :
       {KVSaveLoadManagerMethods::Binary, KVSaveLoadManagerMethods::Json,
        KVSaveLoadManagerMethods::JsonEncrypted, KVSaveLoadManagerMethods::BinaryEncrypted}) {
    SCOPED_TRACE(std::string(Korvane::Tools::MethodName(method)));
    KVSaveLoadManager::saveLoadMethod = Korvane::Tools::CreateSaveLoadMethod(method);
    GameTest::GameWorld world;
    world.Seed([](GameDataStore& s) {
      // Blocks of 20 hit points: the frames measured hit blocks without breaking any.
      s.LevelData.ArtLevel = 9;
      s.LevelData.ballNumbers.Clear();
      for (int i = 0; i < 48; ++i) s.LevelData.ballNumbers.Add(2);
    });
    ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
    world.RunSeconds(5.0f);
    Game::Handles game = Game::Find();
    const std::int32_t currencyBefore = game.data->PlayerData.currency;
    const std::int32_t blocksBefore = game.level->BlocksLeft();
    const long writesBefore = game.data->Writes().files;

    const long allocations = AllocationsOver(world.engine, 180);

    EXPECT_GT(game.data->PlayerData.currency, currencyBefore) << "blocks were hit";
    EXPECT_GT(game.data->Writes().files, writesBefore) << "records were saved";
    EXPECT_EQ(game.level->BlocksLeft(), blocksBefore) << "no block broke";
    EXPECT_EQ(allocations, 0);
  }
}

// Blocks of 2 hit points break as they are hit: their deaths (feedback, the level's count, the
// physics removal and the engine's deferred destruction) allocate nothing either.
TEST(SteadyFrame, BlockDeathsAllocateNothingOnceWarmedUp) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under the address sanitizer routine frames are not kept, on purpose";
#endif
  GameTest::GameWorld world;
  world.Seed([](GameDataStore& s) {
    s.LevelData.ArtLevel = 0;
    s.LevelData.ballNumbers.Clear();
    for (int i = 0; i < 48; ++i) s.LevelData.ballNumbers.Add(2);
  });
  ASSERT_NE(Game::Load(world.engine, ZV_ASSETS_DIR), nullptr) << world.LogText();
  world.RunSeconds(5.0f);
  Game::Handles game = Game::Find();
  const std::int32_t blocksBefore = game.level->BlocksLeft();

  const long allocations = AllocationsOver(world.engine, 180);

  const std::int32_t blocksAfter = game.level->BlocksLeft();
  EXPECT_LT(blocksAfter, blocksBefore) << "blocks broke";
  EXPECT_GT(blocksAfter, 0) << "the picture stayed unfinished (a new one would load)";
  EXPECT_EQ(allocations, 0);
}

}  // namespace

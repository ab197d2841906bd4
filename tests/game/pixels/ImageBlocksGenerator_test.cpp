/*
 * Builds pictures out of blocks, by direct call and through game events, and checks where the
 * blocks sit, what colour they take and when an old picture goes. The event tests follow one path:
 * LevelStart builds the first picture, its blocks are switched off, ArtComplete lets the next be
 * prepared over several frames, and LoadNewArt brings it into play. ArtLevel in the shared data
 * manager picks the picture, so tests change it before asking for the next. Removal and
 * preparation advance with the frames, which the tests run by hand to count blocks between
 * batches.
 */
#include "game/pixels/ImageBlocksGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/pixels/PixelBlock.h"
#include "game/support/GameWorld.h"
#include "platform/core/Random.h"
#include "platform/data/DataFiles.h"
#include "platform/feedback/FeedbackSet.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Template.h"
#include "support/EventRecorder.h"

namespace {

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Platform::Vector3;

// RGBA bytes, rows bottom first; every pixel opaque unless alphas says otherwise.
std::shared_ptr<Platform::Image> Picture(int w, int h, std::vector<std::uint8_t> alphas = {}) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) {
    // With no alphas given, 255 is used throughout. A list that is given must have w * h entries,
    // as it is indexed without a check.
    const std::uint8_t a = alphas.empty() ? 255 : alphas[static_cast<std::size_t>(i)];
    // Red is ten times the pixel's index, so a block's colour tells which pixel it came from:
    // pixel 2 has red 20.
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(10 * i), 100, 200, a});
  }
  return std::make_shared<Platform::Image>("test", w, h, std::move(rgba));
}

// Sets up the data manager, the level manager and the generator by hand, without AddManagers. No
// game manager counts finished pictures here, so the tests raise ArtLevel themselves.
class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.data = &world.engine.CreateSceneObject("GameDataManager").AddComponent<GameDataManager>();
    level = &world.engine.CreateSceneObject("LevelManager").AddComponent<LevelManager>();
    generator = &world.engine.CreateSceneObject("Generator").AddComponent<ImageBlocksGenerator>();
  }

  // A block template of the given size with its renderer on the root, built in code.
  std::shared_ptr<Platform::Template> BlockOfSize(float size) {
    std::vector<std::unique_ptr<Platform::SceneObject>> objects;
    objects.push_back(world.engine.CreateTemplateObject("Block"));
    // The scale is what the grid spacing is checked against: a size of 0.5 puts neighbouring
    // blocks 0.5 apart.
    objects[0]->GetTransform().SetLocalScale({size, size, size});
    objects[0]->AddComponent<Platform::MeshRenderer>();
    objects[0]->AddComponent<PixelBlock>();
    return std::make_shared<Platform::Template>(std::move(objects));
  }

  // Lists the direct children in the order they were built, bottom row first and left to right,
  // which lets a test find the block of a full picture at i * w + j. Inactive children count too.
  std::vector<Platform::SceneObject*> Blocks(Platform::SceneObject& parent) {
    std::vector<Platform::SceneObject*> blocks;
    for (auto* child : parent.GetTransform().GetChildren()) blocks.push_back(&child->GetSceneObject());
    return blocks;
  }

  // The level starts on the first of these pictures (made of the shipped block template), and every
  // block of it then leaves play, as after its last death. Returns that picture's "PixelBlocks".
  Platform::Ref<Platform::SceneObject> PlayFirstPictureOut(std::vector<std::string> names) {
    generator->BlockPrefab = Platform::GetAssets(world.engine).GetTemplate("block");
    generator->ImageNames = std::move(names);
    GameEvent::Trigger(GameEventTypes::LevelStart);
    // Looked up with no frame run in between, since the event itself builds the picture. Null if
    // none could be built, so callers assert on the result.
    Platform::Ref<Platform::SceneObject> first = world.engine.FindSceneObject("PixelBlocks");
    if (first) {
      // The blocks are switched off but not destroyed. They remain children of the picture, and
      // removing them is left to the generator.
      for (Platform::SceneObject* block : Blocks(*first)) block->SetActive(false);
    }
    // A Ref turns false once its object is destroyed, which is how the tests see that a picture is
    // gone.
    return first;
  }

  // Every block there is, in play or not.
  std::size_t AllBlocks() {
    std::vector<PixelBlock*> all;
    world.engine.FindObjectsOfType<PixelBlock>(all, true);
    return all.size();
  }

  GameTest::GameWorld world;
  LevelManager* level = nullptr;
  ImageBlocksGenerator* generator = nullptr;
};

// The centre pixel has index size / 2 in whole numbers. For width 3 that is 1, giving x = -1, 0,
// 1; for height 2 it is also 1, giving y = -1, 0. With 4 pixels of size 0.5 it is 2, giving -1 to
// 0.5, so an even picture reaches one block further to the left and below.
TEST_F(GeneratorTest, BlocksSitOnAGridSpacedByTheirOwnSizeAroundTheCentrePixel) {
  struct Case {
    int w, h;
    float size;
    std::vector<float> xs, ys;
  };
  const Case cases[] = {
      {3, 2, 1.0f, {-1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f}},
      {4, 4, 0.5f, {-1.0f, -0.5f, 0.0f, 0.5f}, {-1.0f, -0.5f, 0.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    auto prefab = BlockOfSize(c.size);
    Platform::SceneObject* parent =
        generator->GenerateFromImage(*prefab, *Picture(c.w, c.h), Vector3::Zero());
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetName(), "PixelBlocks");
    auto blocks = Blocks(*parent);
    ASSERT_EQ(blocks.size(), static_cast<std::size_t>(c.w * c.h));
    // Counted per picture: 6 for the first case and 16 for the second, not 22.
    EXPECT_EQ(generator->NumberOfBlocks, c.w * c.h);
    for (int i = 0; i < c.h; ++i) {
      for (int j = 0; j < c.w; ++j) {
        const Vector3 p = blocks[static_cast<std::size_t>(i * c.w + j)]->GetTransform().GetPosition();
        EXPECT_FLOAT_EQ(p.x, c.xs[static_cast<std::size_t>(j)]) << c.w << "x" << c.h << " row " << i;
        EXPECT_FLOAT_EQ(p.y, c.ys[static_cast<std::size_t>(i)]);
        // The depth is random, so only its range can be checked. This template has its renderer on
        // the root, and the whole block moves with it.
        EXPECT_GE(p.z, -0.1f);
        EXPECT_LE(p.z, 0.1f);
      }
    }
  }
  EXPECT_TRUE(world.log.Contains("h : 4 r: 4"));
  EXPECT_TRUE(world.log.Contains("0.5 0.5"));
}

TEST_F(GeneratorTest, AnyAlphaAboveZeroMakesABlockAndTheBlockTakesThePixelColour) {
  auto prefab = BlockOfSize(1.0f);
  // Row 0: alpha 0, alpha 3/255 (about 0.01); row 1: opaque, alpha 0.
  Platform::SceneObject* parent =
      generator->GenerateFromImage(*prefab, *Picture(2, 2, {0, 3, 255, 0}), Vector3::Zero());
  // Transparent pixels leave no gap in the list: blocks[0] is pixel 1 and blocks[1] is pixel 2.
  auto blocks = Blocks(*parent);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(generator->NumberOfBlocks, 2);
  // Pixel 1 is in column 1 and pixel 2 in row 1, both on the centre line of a 2 by 2 picture. The
  // empty pixels do not shift the grid.
  EXPECT_FLOAT_EQ(blocks[0]->GetTransform().GetPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(blocks[1]->GetTransform().GetPosition().y, 0.0f);
  const Platform::Color colour =
      blocks[1]->GetComponent<Platform::MeshRenderer>()->GetDrawnMaterial()->GetMainColor();
  // Pixel 2 of the picture: red 10 * 2 = 20, blue 200.
  EXPECT_NEAR(colour.r, 20.0f / 255.0f, 1e-4f);
  EXPECT_NEAR(colour.b, 200.0f / 255.0f, 1e-4f);
}

TEST_F(GeneratorTest, AnEmptyPictureMakesOnlyTheParent) {
  auto prefab = BlockOfSize(1.0f);
  // An image without pixels is no error. The caller still gets a parent, with no children and a
  // block count of zero.
  Platform::SceneObject* parent = generator->GenerateFromImage(*prefab, Platform::Image(), Vector3::Zero());
  ASSERT_NE(parent, nullptr);
  EXPECT_TRUE(Blocks(*parent).empty());
  EXPECT_EQ(generator->NumberOfBlocks, 0);
}

TEST_F(GeneratorTest, ThePictureIsChosenByTheArtLevelAndItsBlocksBecomeTheGoal) {
  generator->BlockPrefab = Platform::GetAssets(world.engine).GetTemplate("block");
  generator->ImageNames = {"heart", "cherry", "star"};
  // Beyond the end of the three names, so the choice wraps round: 5 % 3 = 2, the third name.
  world.data->LevelData.ArtLevel = 5;
  GameEvent::Trigger(GameEventTypes::LevelStart);
  EXPECT_EQ(generator->NumberOfBlocks, 134) << "star, the third name";
  EXPECT_EQ(level->goal, 134);
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 134);

  // Each block of the shipped template keeps its collider on the grid; only its visible part
  // takes the random depth.
  std::vector<PixelBlock*> blocks;
  world.engine.FindObjectsOfType<PixelBlock>(blocks);
  bool someDepth = false;
  for (PixelBlock* block : blocks) {
    EXPECT_EQ(block->GetTransform().GetPosition().z, 0.0f);
    const float z = block->GetComponentInChildren<Platform::MeshRenderer>()->GetTransform().GetPosition().z;
    EXPECT_GE(z, -0.1f);
    EXPECT_LE(z, 0.1f);
    // One block off the plane is enough, since a single random depth could happen to be zero.
    someDepth = someDepth || z != 0.0f;
  }
  EXPECT_TRUE(someDepth);

  // The first star is still in play, so it is kept and the counts add up: 134 + 134 = 268.
  // LevelEnd neither builds nor removes anything.
  GameEvent::Trigger(GameEventTypes::LoadNewArt);
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 2 * 134) << "a new request builds another picture";
  GameEvent::Trigger(GameEventTypes::LevelEnd);
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 2 * 134);
}

TEST_F(GeneratorTest, AFinishedPictureIsRemovedWhenTheNextIsBuilt) {
  Platform::Ref<Platform::SceneObject> first = PlayFirstPictureOut({"heart", "cherry"});
  ASSERT_TRUE(first);

  world.data->LevelData.ArtLevel = 1;
  GameEvent::Trigger(GameEventTypes::LoadNewArt);
  // Removal is finished by the end of this frame. With the default batch size, heart's 140 blocks
  // fit into it.
  world.engine.RunFrame();
  EXPECT_FALSE(first) << "the finished picture and its inactive blocks are gone";
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 132) << "cherry stands whole";
  ASSERT_NE(world.engine.FindSceneObject("PixelBlocks"), nullptr);
}

TEST_F(GeneratorTest, AFinishedPictureOfManyBlocksLeavesPlayAtOnceAndGoesOverTheNextFrames) {
  Platform::Ref<Platform::SceneObject> first = PlayFirstPictureOut({"heart", "cherry"});
  ASSERT_TRUE(first);
  generator->RetireBatch = 50;

  world.data->LevelData.ArtLevel = 1;
  GameEvent::Trigger(GameEventTypes::LoadNewArt);
  ASSERT_TRUE(first);
  // Switched off within the event although its objects still exist. The search by name then passes
  // over it, and the balls have nothing of it left to hit.
  EXPECT_FALSE(first->IsActiveInHierarchy());
  Platform::SceneObject* second = world.engine.FindSceneObject("PixelBlocks");
  EXPECT_NE(second, first.Get()) << "only the new picture is found by name";
  world.engine.RunFrame();
  ASSERT_TRUE(first) << "140 blocks at 50 a frame take three batches";
  // Two batches are gone by the end of the first frame, 140 - 2 * 50 = 40. The second frame takes
  // those and the parent.
  EXPECT_EQ(first->GetTransform().GetChildCount(), 40u);
  world.engine.RunFrame();
  EXPECT_FALSE(first);
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 132) << "cherry stands whole";
  EXPECT_EQ(second->GetTransform().GetChildCount(), 132u);
}

TEST_F(GeneratorTest, ACompletedPictureStartsGoingOnceItsLastBlockHasLeftPlay) {
  generator->BlockPrefab = Platform::GetAssets(world.engine).GetTemplate("block");
  generator->ImageNames = {"heart", "cherry"};
  generator->RetireBatch = 50;
  GameEvent::Trigger(GameEventTypes::LevelStart);
  Platform::Ref<Platform::SceneObject> first = world.engine.FindSceneObject("PixelBlocks");
  ASSERT_TRUE(first);
  std::vector<Platform::SceneObject*> blocks = Blocks(*first);
  // Starts at 1, leaving block 0 in play to hold the removal back.
  for (std::size_t i = 1; i < blocks.size(); ++i) blocks[i]->SetActive(false);
  GameEvent::Trigger(GameEventTypes::ArtComplete);
  // Three frames would clear 140 blocks at 50 a frame, so the full count below shows that removal
  // has not begun.
  world.engine.RunFrames(3);
  ASSERT_TRUE(first) << "one block is still in play";
  EXPECT_EQ(first->GetTransform().GetChildCount(), 140u);

  blocks[0]->SetActive(false);
  // Two batches of 50 leave 40, and the third takes the rest together with the parent.
  world.engine.RunFrames(2);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetTransform().GetChildCount(), 40u);
  world.engine.RunFrame();
  EXPECT_FALSE(first) << "gone before the next picture is asked for";

  world.data->LevelData.ArtLevel = 1;
  GameEvent::Trigger(GameEventTypes::LoadNewArt);
  world.engine.RunFrame();
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 132);
}

// What a player and the physics see of a picture's blocks: place, colour, visible depth.
struct BlockLook {
  // The position of the block's root, where it sits on the grid.
  Vector3 at;
  // The position of the renderer, which carries the random depth.
  Vector3 visible;
  Platform::Color colour;
  // Compares floats exactly, which works because both pictures are made from the same random
  // numbers in the same order.
  bool operator==(const BlockLook&) const = default;
};
// Keeps the order of the children, so two pictures are compared block by block.
std::vector<BlockLook> Looks(Platform::SceneObject& picture) {
  std::vector<BlockLook> looks;
  for (Platform::Transform* child : picture.GetTransform().GetChildren()) {
    const auto* renderer = child->GetSceneObject().GetComponentInChildren<Platform::MeshRenderer>();
    looks.push_back({child->GetPosition(), renderer->GetTransform().GetPosition(),
                     renderer->GetDrawnMaterial()->GetMainColor()});
  }
  return looks;
}

TEST_F(GeneratorTest, TheNextPictureIsMadeOutOfPlayWhileTheBallsWaitAndLooksAsIfMadeOnRequest) {
  Platform::Ref<Platform::SceneObject> first = PlayFirstPictureOut({"heart", "cherry"});
  ASSERT_TRUE(first);
  generator->AheadBatch = 50;
  GameEvent::Trigger(GameEventTypes::ArtComplete);
  world.data->LevelData.ArtLevel = 1;  // as the game manager counts the completed picture
  // Set before any frame is run, so that the first block made ahead draws the first number after
  // the seed.
  Platform::Random::SetSeed(7);
  world.engine.RunFrames(2);
  // AllBlocks counts inactive blocks as well, so 100 means that heart's 140 have been destroyed
  // and not just hidden.
  EXPECT_EQ(AllBlocks(), 100u) << "two batches of cherry's blocks; heart's left with their picture";
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 0) << "none of them in play yet";
  // Still heart's count. Preparing a picture must not touch the goal; it changes when the picture
  // is asked for.
  EXPECT_EQ(level->goal, 140);
  // The first of these frames makes the last 32 blocks, 132 - 2 * 50; the other two are spare.
  world.engine.RunFrames(3);  // cherry's 132 blocks are all made

  GameEvent::Trigger(GameEventTypes::LoadNewArt);
  Platform::SceneObject* ahead = world.engine.FindSceneObject("PixelBlocks");
  ASSERT_NE(ahead, nullptr);
  EXPECT_NE(ahead, first.Get());
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 132);
  EXPECT_EQ(level->goal, 132);
  EXPECT_EQ(generator->NumberOfBlocks, 132);
  const std::vector<BlockLook> madeAhead = Looks(*ahead);

  // The same picture made on the spot, from the same random numbers.
  ahead->SetActive(false);
  // The same seed again, with no frame run before the request, so nothing else draws numbers in
  // between. The prepared picture has been used up, which makes the generator build this one
  // within the event.
  Platform::Random::SetSeed(7);
  GameEvent::Trigger(GameEventTypes::LoadNewArt);
  Platform::SceneObject* onTheSpot = world.engine.FindSceneObject("PixelBlocks");
  ASSERT_NE(onTheSpot, ahead);
  EXPECT_EQ(Looks(*onTheSpot), madeAhead);
}

TEST_F(GeneratorTest, ALargePictureMadeAheadTakesBiggerBatchesToBeReadyInTime) {
  ASSERT_TRUE(PlayFirstPictureOut({"heart", "cherry"}));
  generator->AheadBatch = 10;
  // At 10 blocks a frame cherry would take 14 frames. The limit of 2 frames overrides the smaller
  // batch: 67 blocks in the first and the remaining 65 in the second.
  generator->AheadFrames = 2;  // cherry's 132 blocks: 67 a frame
  GameEvent::Trigger(GameEventTypes::ArtComplete);
  world.data->LevelData.ArtLevel = 1;
  world.engine.RunFrame();
  EXPECT_EQ(AllBlocks(), 67u);
  world.engine.RunFrame();
  EXPECT_EQ(AllBlocks(), 132u);
}

TEST_F(GeneratorTest, APictureMadeAheadForAnotherArtLevelIsDroppedForTheOneAskedFor) {
  ASSERT_TRUE(PlayFirstPictureOut({"heart", "cherry", "star"}));
  GameEvent::Trigger(GameEventTypes::ArtComplete);
  world.data->LevelData.ArtLevel = 1;
  world.engine.RunFrame();  // cherry is made ahead

  // The prepared picture was for art level 1. The request has to compare levels and not just take
  // what is ready.
  world.data->LevelData.ArtLevel = 2;
  GameEvent::Trigger(GameEventTypes::LoadNewArt);
  // Frames for the removal of two pictures, heart and the unused cherry. AllBlocks would count
  // leftovers of either, even inactive ones.
  world.engine.RunFrames(2);
  EXPECT_EQ(generator->NumberOfBlocks, 134) << "star";
  EXPECT_EQ(AllBlocks(), 134u) << "cherry's blocks made ahead are gone with heart's";
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 134);
}

TEST_F(GeneratorTest, EachBlockWorksOnItsOwnMaterial) {
  generator->BlockPrefab = Platform::GetAssets(world.engine).GetTemplate("block");
  generator->ImageNames = {"heart"};
  GameEvent::Trigger(GameEventTypes::LevelStart);
  std::vector<Platform::MeshRenderer*> renderers;
  world.engine.FindObjectsOfType<Platform::MeshRenderer>(renderers);
  ASSERT_GT(renderers.size(), 1u);
  // With a shared material, painting one block would recolour the others and, through the
  // template, later pictures too. The template's own material is therefore checked to be still
  // white.
  EXPECT_NE(renderers[0]->GetDrawnMaterial(), renderers[1]->GetDrawnMaterial());
  const auto* prefabRenderer =
      generator->BlockPrefab->GetRoot().GetComponentInChildren<Platform::MeshRenderer>(true);
  EXPECT_EQ(prefabRenderer->GetDrawnMaterial()->GetMainColor(), Platform::Color::White());
  // The death burst takes the block's colour too.
  std::vector<PixelBlock*> blocks;
  world.engine.FindObjectsOfType<PixelBlock>(blocks);
  const Platform::Color colour =
      blocks[0]->GetComponentInChildren<Platform::MeshRenderer>()->GetDrawnMaterial()->GetMainColor();
  // The burst has to be coloured block by block as well, so that it matches the block that dies.
  EXPECT_EQ(blocks[0]->DeathParticles->FindEffect(Platform::FeedbackType::ParticleBurst)->color, colour);
}

TEST_F(GeneratorTest, AMissingPictureIsReportedAndBuildsNothing) {
  generator->BlockPrefab = Platform::GetAssets(world.engine).GetTemplate("block");
  generator->ImageNames = {"no such picture"};
  // A marker no picture here would produce. Finding it unchanged shows that no goal was set.
  level->goal = 7;
  GameEvent::Trigger(GameEventTypes::LevelStart);
  EXPECT_EQ(level->goal, 7);
  EXPECT_TRUE(world.log.Contains(Platform::LogLevel::Error, "no such picture"));
}

TEST_F(GeneratorTest, APictureThatCannotBePlayedIsSkippedForTheNextName) {
  generator->BlockPrefab = Platform::GetAssets(world.engine).GetTemplate("block");
  // The missing picture comes first. Its error is still logged, and the goal goes from the marker
  // 7 to heart's 140, so the level can be played.
  generator->ImageNames = {"no such picture", "heart"};
  level->goal = 7;
  GameEvent::Trigger(GameEventTypes::LevelStart);
  EXPECT_TRUE(world.log.Contains(Platform::LogLevel::Error, "no such picture"));
  EXPECT_EQ(generator->NumberOfBlocks, 140) << "heart, the next name";
  EXPECT_EQ(level->goal, 140);
  EXPECT_EQ(Game::CountLiveBlocks(world.engine), 140);
}

}  // namespace

// The bar renderer: a component like any other in scene files, queueing its three quads.

#include "platform/graphics/BarRenderer.h"

#include <gtest/gtest.h>

#include "platform/PlatformComponents.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace Platform {
namespace {

// Loads a one-object scene from text, checks the component's fields, then collects a frame by
// hand. The two colours are written in different notations, three numbers for the fill and a hex
// string for the back, and both have to end up as plain Color values.
TEST(BarRenderer, LoadsFromASceneFileAndQueuesBackMarkerAndFill) {
  Engine engine;
  RegisterPlatformComponents(Platform::GetRegistry(engine));
  RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(64, 64));
  LogCapture quiet;
  // An ASSERT, because the lookup below dereferences the object it finds and has nothing to find
  // if loading failed.
  ASSERT_NE(SceneLoader::LoadFromText(engine, R"({"objects": [
      {"name": "Bar", "components": [{"type": "BarRenderer", "fillValue": 0.25, "bufferValue": 0.5,
        "fillColor": [1, 0, 0], "backColor": "#000000"}]}]})",
                                      "bar.json"),
            nullptr);
  const BarRenderer* bar = engine.FindSceneObject("Bar")->GetComponent<BarRenderer>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->fillValue, 0.25f);
  EXPECT_FLOAT_EQ(bar->bufferValue, 0.5f);
  EXPECT_EQ(bar->fillColor, Color(1, 0, 0));
  EXPECT_EQ(bar->backColor, Color(0, 0, 0));
  RenderQueue queue;
  // No engine frame runs here, and the scene holds just this object, so the count is its alone.
  render.CollectFrame(queue);
  EXPECT_EQ(queue.MeshCount(), 3u);  // back, marker, fill: one instanced draw of quads
}

}  // namespace
}  // namespace Platform

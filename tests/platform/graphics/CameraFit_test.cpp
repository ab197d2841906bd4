// A camera that keeps the play field in view in the part of the screen the menu leaves free.
#include "platform/graphics/CameraFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/graphics/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace Platform {
namespace {

struct Screen {
  int width, height;
};

// Where the field's corners land on a screen of that size, as the renderer would draw them.
ScreenRect FieldOnScreen(const Camera& camera, const CameraFit& fit, Screen screen) {
  const CameraView view = camera.GetView();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (float sx : {-0.5f, 0.5f}) {
    for (float sy : {-0.5f, 0.5f}) {
      Vector3 p = view.WorldToScreenPoint(fit.center + Vector3{sx * fit.size.x, sy * fit.size.y, 0.0f},
                                          screen.width, screen.height);
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(CameraFit, TheFieldFillsTheFreePartOfEveryWindowShape) {
  for (bool orthographic : {false, true}) {
    for (Screen screen : {Screen{720, 1280}, Screen{500, 1200}, Screen{1280, 720}, Screen{1440, 2560}}) {
      Engine engine;
      RenderSystem& render = engine.AddSubsystem(std::make_unique<RenderSystem>(screen.width, screen.height));
      engine.AddSubsystem(std::make_unique<UiSystem>());
      SceneObject& menu = engine.CreateSceneObject("Menu");
      Canvas& canvas = menu.AddComponent<Canvas>();  // fits 720 x 1280 inside the window
      SceneObject& object = engine.CreateSceneObject("Camera");
      object.SetTag(Camera::MainCameraTag);
      Camera& camera = object.AddComponent<Camera>();
      if (orthographic) camera.projection = Camera::Projection::Orthographic;
      CameraFit& fit = object.AddComponent<CameraFit>();
      fit.center = {0.0f, -0.75f, -1.0f};
      fit.size = {12.0f, 16.0f};
      fit.canvas = Ref<Canvas>(canvas);
      fit.marginTop = 150.0f;
      fit.marginBottom = 190.0f;
      fit.marginSides = 10.0f;
      engine.RunFrames(2);
      ASSERT_EQ(render.Width(), screen.width);

      const float unit = canvas.GetScale();
      const ScreenRect field = FieldOnScreen(camera, fit, screen);
      const ScreenRect free{fit.marginSides * unit, fit.marginBottom * unit,
                            screen.width - 2 * fit.marginSides * unit,
                            screen.height - (fit.marginTop + fit.marginBottom) * unit};
      SCOPED_TRACE(testing::Message()
                   << screen.width << "x" << screen.height << (orthographic ? " ortho" : ""));
      const float tolerance = 1.0f;  // pixels
      EXPECT_GE(field.x, free.x - tolerance);
      EXPECT_GE(field.y, free.y - tolerance);
      EXPECT_LE(field.x + field.width, free.x + free.width + tolerance);
      EXPECT_LE(field.y + field.height, free.y + free.height + tolerance);
      // As large as it can be: it touches the free part's sides or its top and bottom.
      const bool fillsWidth = std::abs(field.width - free.width) < tolerance;
      const bool fillsHeight = std::abs(field.height - free.height) < tolerance;
      EXPECT_TRUE(fillsWidth || fillsHeight) << field.width << " x " << field.height;
      // Centred in the free part.
      EXPECT_NEAR(field.Center().x, free.Center().x, tolerance);
      EXPECT_NEAR(field.Center().y, free.Center().y, tolerance);
    }
  }
}

}  // namespace
}  // namespace Platform

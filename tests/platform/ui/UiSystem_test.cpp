// The user interface headless: layout on resize, hit-testing, and delivery of pointer events to
// buttons and other handlers, as the game's menu and the on-screen controls rely on.

#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace Platform {
namespace {

// Each test starts with one canvas on a 720 x 1280 screen, where one canvas unit is one pixel.
// Points are in screen pixels with y going up from the bottom, so {360, 640} is the middle of the
// screen and the spot most tests press.
class UiTest : public ::testing::Test {
 protected:
  UiTest() : ui(engine.AddSubsystem(std::make_unique<UiSystem>())) {
    ui.SetScreenSize({720, 1280});
    SceneObject& root = engine.CreateSceneObject("Canvas");
    canvas = &root.AddComponent<Canvas>();
    root.AddComponent<UiRect>();
  }
  // An image element under parent, anchored and pivoted at `at` (fractions of the parent).
  SceneObject& Element(const std::string& name, Vector2 at, Vector2 position, Vector2 size,
                       SceneObject* parent = nullptr) {
    SceneObject& o = engine.CreateSceneObject(name);
    // Without a parent argument the element goes directly under the fixture's canvas. Passing
    // false keeps the local placement as it is instead of preserving the world placement.
    o.GetTransform().SetParent(&(parent != nullptr ? *parent : canvas->GetSceneObject()).GetTransform(),
                               false);
    // One fraction serves as anchor and pivot, so position is the offset between the same points
    // of parent and element. For {1, 1}, {-10, -10} and a size of 100 x 50 on the starting screen,
    // the element spans x 610..710 and y 1220..1270.
    o.AddComponent<UiRect>().AnchorAt(at, position, size);
    // The image is what a raycast finds. A bare rectangle has no graphic to hit.
    o.AddComponent<UiImage>();
    return o;
  }
  UiButton& Button(const std::string& name, Vector2 at, Vector2 position, Vector2 size, int* clicks) {
    auto& b = Element(name, at, position, size).AddComponent<UiButton>();
    // The handler keeps a copy of the pointer, so the caller's counter must outlive the last click
    // the test sends.
    b.onClick.Add([clicks] { ++*clicks; });
    return b;
  }
  // The engine must be declared before ui, since members are initialized in this order and ui
  // refers to a subsystem the engine has just taken in.
  Engine engine;
  UiSystem& ui;
  Canvas* canvas = nullptr;
};

TEST_F(UiTest, AnchoredElementsKeepToTheirCornersWhenTheScreenChanges) {
  SceneObject& topRight = Element("TopRight", {1, 1}, {-10, -10}, {100, 50});
  SceneObject& bottom = Element("Bottom", {0.5f, 0}, {0, 20}, {300, 80});
  struct Case {
    Vector2 screen;
    float scale;
  };
  // Reference 720 x 1280, kept wholly in view.
  for (const Case& c : {Case{{720, 1280}, 1.0f}, Case{{1440, 2560}, 2.0f}, Case{{1280, 720}, 0.5625f}}) {
    // The scale is the smaller of width / 720 and height / 1280. For 1280 x 720 that is the
    // smaller of 1.778 and 0.5625, so the height decides.
    ui.SetScreenSize(c.screen);
    EXPECT_NEAR(canvas->GetScale(), c.scale, 1e-4f);
    const ScreenRect tr = topRight.GetComponent<UiRect>()->GetScreenRect();
    // Offsets scale along with sizes: at 1440 x 2560 the right edge stands 20 pixels inside the
    // screen, at x 1420.
    EXPECT_NEAR(tr.x + tr.width, c.screen.x - 10 * c.scale, 0.01f);
    EXPECT_NEAR(tr.y + tr.height, c.screen.y - 10 * c.scale, 0.01f);
    EXPECT_NEAR(tr.width, 100 * c.scale, 0.01f);
    const ScreenRect b = bottom.GetComponent<UiRect>()->GetScreenRect();
    EXPECT_NEAR(b.Center().x, c.screen.x / 2, 0.01f);
    // The gap below the element is 20 canvas units, which is 11.25 pixels at a scale of 0.5625.
    EXPECT_NEAR(b.y, 20 * c.scale, 0.01f);
  }
}

TEST_F(UiTest, MatchedScalingBlendsWidthAndHeight) {
  canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
  canvas->match = 0.5f;
  ui.SetScreenSize({1440, 320});  // twice as wide, a quarter as tall: the blend is 2^((1 - 2) / 2)
  EXPECT_NEAR(canvas->GetScale(), 0.70711f, 1e-4f);
  // At 0 only the width counts: 1440 / 720 gives 2. The screen size is not set again, so the scale
  // has to follow the field itself.
  canvas->match = 0.0f;
  EXPECT_NEAR(canvas->GetScale(), 2.0f, 1e-4f);
  canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 1.5f;
  // At a constant pixel size the reference resolution plays no part. The canvas is the screen
  // divided by the factor: 1440 / 1.5 is 960 units wide.
  EXPECT_NEAR(canvas->GetSize().x, 960.0f, 1e-3f);
}

TEST_F(UiTest, StretchedChildrenFollowTheirParentsRectangle) {
  SceneObject& panel = Element("Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
  SceneObject& fill = Element("Fill", {0, 0}, {0, 0}, {0, 0}, &panel);
  auto& rect = *fill.GetComponent<UiRect>();
  rect.anchorMin = {0, 0};
  // The anchors now span the left half of the panel at full height, 200 x 200 pixels. While
  // anchors are apart, sizeDelta is added to that span, so -20 leaves 180, and the centred pivot
  // splits the difference into 10 pixels on each side.
  rect.anchorMax = {0.5f, 1};
  rect.sizeDelta = {-20, -20};
  rect.pivot = {0.5f, 0.5f};
  const ScreenRect r = rect.GetScreenRect();
  EXPECT_NEAR(r.x, 160 + 10, 0.01f);  // panel spans x 160..560, y 540..740
  EXPECT_NEAR(r.width, 180, 0.01f);
  EXPECT_NEAR(r.y, 550, 0.01f);
  EXPECT_NEAR(r.height, 180, 0.01f);
  rect.SetScreenPosition({100, 100});
  EXPECT_NEAR(rect.GetScreenPosition().x, 100, 0.01f);
  // Local points are measured from the position just set, with y going up: 110 - 100 is 10 and 95
  // - 100 is -5.
  EXPECT_NEAR(rect.ScreenPointToLocalPoint({110, 95}).x, 10, 0.01f);
  EXPECT_NEAR(rect.ScreenPointToLocalPoint({110, 95}).y, -5, 0.01f);
}

TEST_F(UiTest, TheTopmostCatchingGraphicIsHit) {
  SceneObject& back = Element("Back", {0.5f, 0.5f}, {0, 0}, {400, 400});
  // Both are children of the canvas, and the one created later lies on top where they overlap.
  SceneObject& front = Element("Front", {0.5f, 0.5f}, {0, 0}, {100, 100});
  SceneObject& label = engine.CreateSceneObject("Label");
  label.GetTransform().SetParent(&front.GetTransform(), false);
  // Stretched over the whole of Front, the label covers the point tested first, so that hit shows
  // the pointer passing through the text.
  label.AddComponent<UiRect>().Stretch();
  label.AddComponent<TextLabel>().text = "10";  // labels let pointers through by default
  EXPECT_EQ(&ui.Raycast({360, 640})->GetSceneObject(), &front);
  // Front spans x 310..410 and Back x 160..560, so a point at x 510 lies on Back alone.
  EXPECT_EQ(&ui.Raycast({360 + 150, 640})->GetSceneObject(), &back);
  EXPECT_EQ(ui.Raycast({10, 10}), nullptr);
  front.GetComponent<UiImage>()->raycastTarget = false;
  EXPECT_EQ(&ui.Raycast({360, 640})->GetSceneObject(), &back);
  // Front no longer catches pointers and Back is now inactive, so nothing is left under the point.
  back.SetActive(false);
  EXPECT_FALSE(ui.IsPointerOverUi({360, 640}));
}

TEST_F(UiTest, ACanvasOfHigherOrderIsHitFirst) {
  Element("Low", {0.5f, 0.5f}, {0, 0}, {200, 200});
  SceneObject& overlay = engine.CreateSceneObject("Overlay");
  overlay.AddComponent<Canvas>().sortOrder = 5;
  overlay.AddComponent<UiRect>();
  // The last argument puts this element under the overlay instead of the fixture's canvas. It
  // covers the middle of the screen, as Low does, so the canvases' order decides the hit.
  SceneObject& high = Element("High", {0.5f, 0.5f}, {0, 0}, {50, 50}, &overlay);
  EXPECT_EQ(&ui.Raycast({360, 640})->GetSceneObject(), &high);
}

TEST_F(UiTest, OnlyLiveCanvasesAreHitAndEqualOrdersGoByCreation) {
  Element("Low", {0.5f, 0.5f}, {0, 0}, {200, 200});
  // Same order as the first canvas, made later: drawn later, so hit first.
  SceneObject& later = engine.CreateSceneObject("Later");
  Canvas& laterCanvas = later.AddComponent<Canvas>();
  later.AddComponent<UiRect>();
  SceneObject& top = Element("Top", {0.5f, 0.5f}, {0, 0}, {50, 50}, &later);
  EXPECT_EQ(&ui.Raycast({360, 640})->GetSceneObject(), &top);
  // Disabling the canvas component is enough to take its elements out of hit-testing, though their
  // objects stay active. Enabling it again restores its place on top.
  laterCanvas.SetEnabled(false);
  EXPECT_EQ(ui.Raycast({360, 640})->GetSceneObject().GetName(), "Low");
  laterCanvas.SetEnabled(true);
  EXPECT_EQ(&ui.Raycast({360, 640})->GetSceneObject(), &top);
  // Destruction is completed later, at FlushDestroyed, so hit-testing must pass over a canvas that
  // is only marked. The check is repeated after the flush, and from there on the references to the
  // later canvas and its element must not be used.
  engine.Destroy(later);
  EXPECT_EQ(ui.Raycast({360, 640})->GetSceneObject().GetName(), "Low")
      << "a destroyed canvas is gone at once";
  engine.FlushDestroyed();
  EXPECT_EQ(ui.Raycast({360, 640})->GetSceneObject().GetName(), "Low");
}

TEST_F(UiTest, ButtonsClickOnlyWhenPressedAndReleasedOverThem) {
  int clicks = 0;
  UiButton& button = Button("Buy", {0.5f, 0}, {0, 100}, {200, 80}, &clicks);  // x 260..460, y 60..140
  struct Case {
    const char* what;
    Vector2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {"press and release inside", {360, 100}, {370, 110}, 1},
      {"released outside", {360, 100}, {600, 600}, 0},
      {"pressed outside, released inside", {600, 600}, {360, 100}, 0},
  };
  for (const Case& c : cases) {
    // The counter is shared by the cases, so it starts from zero in each.
    clicks = 0;
    ui.PointerDown(c.down);
    ui.PointerUp(c.up);
    EXPECT_EQ(clicks, c.clicks) << c.what;
    // A release ends the press wherever it happens. A button still pressed here would carry its
    // state into the next case.
    EXPECT_FALSE(button.IsPressed()) << c.what;
  }
  clicks = 0;
  ui.Click({360, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, PointerEventsOfTheInputSystemReachButtonsAtTheFramesInputPhase) {
  InputSystem& input = engine.AddSubsystem(std::make_unique<InputSystem>());
  int clicks = 0;
  Button("AddBall", {0.5f, 0.5f}, {0, 0}, {200, 80}, &clicks);
  // This frame must come before the events are queued, or the user interface would not yet be
  // connected to their source.
  engine.RunFrame();  // the user interface finds the input system
  input.QueuePointer(PointerPhase::Down, {360, 640}, PointerSource::Touch, 2);
  input.QueuePointer(PointerPhase::Up, {365, 645}, PointerSource::Touch, 2);
  // Queueing alone delivers nothing. Both events wait for the next frame, which handles the press
  // and the release together and in order, giving one click.
  EXPECT_EQ(clicks, 0);
  engine.RunFrame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AButtonThatCannotBePressedShowsItsDisabledSpriteAndIgnoresClicks) {
  int clicks = 0;
  UiButton& button = Button("Merge", {0.5f, 0.5f}, {0, 0}, {200, 80}, &clicks);
  auto enabled = Sprite::Shape(Color(0.3f, 0.6f, 0.9f), 20, "enabled");
  auto disabled = Sprite::Shape(Color(0.5f, 0.5f, 0.5f), 20, "disabled");
  button.enabledSprite = enabled;
  button.disabledSprite = disabled;
  // The button changes the image on its own object, so the sprite is checked there.
  UiImage& image = *button.GetComponent<UiImage>();

  button.SetInteractable(false);
  // The setter swaps the sprite at once, with no frame run in between.
  EXPECT_EQ(image.GetSprite(), disabled);
  EXPECT_EQ(button.GetState(), UiButton::State::Disabled);
  ui.Click({360, 640});
  // A click made from code obeys the same rule as one from the pointer, and its result tells
  // whether it was accepted.
  EXPECT_FALSE(button.Click());
  EXPECT_EQ(clicks, 0);

  button.SetInteractable(true);
  EXPECT_EQ(image.GetSprite(), enabled);
  EXPECT_TRUE(button.Click());
  ui.Click({360, 640});
  // One click came from the call on the button and one from the pointer, and both reach the same
  // handlers.
  EXPECT_EQ(clicks, 2);

  // A field written directly (as scene code does) catches up by the end of the frame.
  button.interactable = false;
  engine.RunFrame();
  EXPECT_EQ(image.GetSprite(), disabled);
  button.GetSceneObject().SetActive(false);
  button.interactable = true;
  // The field allows clicks again, but the object is inactive, and that alone is enough to refuse
  // them.
  EXPECT_FALSE(button.Click());
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ButtonTintsFollowHoverAndPress) {
  int clicks = 0;
  UiButton& button = Button("Speed", {0.5f, 0.5f}, {0, 0}, {200, 80}, &clicks);
  UiImage& image = *button.GetComponent<UiImage>();
  ui.PointerMove({360, 640});
  EXPECT_EQ(button.GetState(), UiButton::State::Highlighted);
  EXPECT_EQ(image.GetTint(), button.highlightedColor);
  ui.PointerDown({360, 640});
  EXPECT_EQ(button.GetState(), UiButton::State::Pressed);
  EXPECT_EQ(image.GetTint(), button.pressedColor);
  ui.PointerUp({360, 640});
  // After the release the pointer is still over the button, so it has to move away before the
  // state can return to Normal.
  ui.PointerMove({10, 10});
  EXPECT_EQ(button.GetState(), UiButton::State::Normal);
  EXPECT_EQ(image.GetTint(), button.normalColor);
}

// Records what a widget receives, like the on-screen stick does.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
 public:
  std::vector<std::string> events;
  bool throwOnDown = false;
  void OnPointerDown(PointerEventData* e) override {
    // The event is recorded before the throw, so a failing recorder still shows that it was
    // called.
    events.push_back("down");
    if (throwOnDown) throw std::invalid_argument("eventData");
  }
  void OnPointerUp(PointerEventData* e) override { events.push_back("up"); }
  void OnBeginDrag(PointerEventData* e) override { events.push_back("begin"); }
  void OnDrag(PointerEventData* e) override {
    // The x position is cut to a whole number, which keeps the expected text exact.
    events.push_back("drag " + std::to_string(static_cast<int>(e->position.x)));
  }
  void OnEndDrag(PointerEventData* e) override { events.push_back("end"); }
};

TEST_F(UiTest, PressesAndDragsReachTheNearestAncestorWithHandlers) {
  SceneObject& stick = Element("Stick", {0, 0}, {100, 100}, {200, 200});
  Element("Knob", {0.5f, 0.5f}, {0, 0}, {60, 60}, &stick);  // hit first, but has no handlers
  Recorder& recorder = stick.AddComponent<Recorder>();
  ui.PointerDown({100, 100}, 3);
  ui.PointerMove({102, 100}, 3);  // below the drag threshold
  // At 30 pixels from the press the threshold is passed, and this single move brings both the
  // begin and the first drag.
  ui.PointerMove({130, 100}, 3);
  // The stick spans x 100..300, so at 400 the pointer has left it. The drag stays with the object
  // that received the press.
  ui.PointerMove({400, 100}, 3);  // outside: the drag still goes to the stick
  ui.PointerUp({400, 100}, 3);
  // The release is reported before the end of the drag, so a widget that resets itself on release
  // will still get the end afterwards.
  const std::vector<std::string> expected = {"down", "begin", "drag 130", "drag 400", "up", "end"};
  EXPECT_EQ(recorder.events, expected);
}

TEST_F(UiTest, AFailingHandlerIsLoggedAndOthersStillRun) {
  SceneObject& widget = Element("Widget", {0.5f, 0.5f}, {0, 0}, {100, 100});
  Recorder& failing = widget.AddComponent<Recorder>();
  // Two recorders on one object receive the same press. The first throws, and the second must
  // still be called.
  Recorder& second = widget.AddComponent<Recorder>();
  failing.throwOnDown = true;
  // The capture has to exist before the press, as the error is logged while the event is being
  // delivered.
  LogCapture log;
  ui.PointerDown({360, 640});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "eventData"));
  EXPECT_EQ(second.events, std::vector<std::string>{"down"});
}

TEST_F(UiTest, CanvasesQueueInOrderOnTheNullDevice) {
  Element("Panel", {0.5f, 0.5f}, {0, 0}, {300, 300});
  SceneObject& label = engine.CreateSceneObject("Label");
  label.GetTransform().SetParent(&canvas->GetSceneObject().GetTransform(), false);
  label.AddComponent<UiRect>().AnchorAt({0.5f, 1}, {0, -40}, {400, 60});
  label.AddComponent<TextLabel>().text = "1234";
  RenderQueue queue;
  NullRenderDevice device;
  ui.QueueCanvases(queue, device);
  // Quads are counted in the queue, so the null device is enough. Each character of the text takes
  // one quad.
  EXPECT_EQ(queue.ScreenSpriteQuads(), 1u + 4u);  // the panel and four glyphs
}

TEST(Sprite, LoadsPicturesTopRowFirstAndRefusesBrokenFiles) {
  const auto dir = std::filesystem::temp_directory_path();
  FrameCapture picture;
  picture.width = 2;
  picture.height = 2;
  picture.rgba = {255, 0, 0,   255, 0,   255, 0,   255,  // top row: red, green
                  0,   0, 255, 255, 255, 255, 255, 0};   // bottom row: blue, clear
  const std::string path = (dir / "zv_sprite_test.png").string();
  ASSERT_TRUE(WritePng(picture, path));
  const auto sprite = Sprite::LoadPng(path);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Width(), 2);
  // All 16 bytes must match, so the row order is checked, and so is the white kept under the clear
  // pixel's zero alpha.
  EXPECT_EQ(sprite->Pixels(), picture.rgba);
  EXPECT_EQ(sprite->GetName(), "zv_sprite_test");

  const std::string broken = (dir / "zv_sprite_broken.png").string();
  // The file begins like a PNG signature and then breaks off. The stream is a temporary, so it is
  // closed and written out before the load below.
  std::ofstream(broken, std::ios::binary) << "\x89PNG not really";
  LogCapture log;
  EXPECT_EQ(Sprite::LoadPng(broken), nullptr);
  EXPECT_EQ(Sprite::LoadPng((dir / "zv_no_such_picture.png").string()), nullptr);
  // A broken file and a missing one each log one error and return null, without throwing.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

TEST(UiSceneFile, AMenuLoadsFromASceneFileAndItsButtonClicks) {
  Engine engine;
  // The loader finds component types by the names in the file, so they must be registered before
  // the scene is read.
  RegisterPlatformComponents(Platform::GetRegistry(engine));  // the user interface's types among them
  UiSystem& ui = engine.AddSubsystem(std::make_unique<UiSystem>());
  ui.SetScreenSize({720, 1280});
  LoadErrors errors;
  Scene* scene = SceneLoader::LoadFromText(engine, R"({"name": "Menu", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [720, 1280]}, {"type": "UiRect"}],
     "children": [
      {"name": "Currency", "components": [
        {"type": "UiRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -20], "sizeDelta": [400, 80]},
        {"type": "TextLabel", "text": "110", "fontSize": 56, "alignment": "Center", "outline": 0.05}]},
      {"name": "AddBall", "components": [
        {"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 40], "sizeDelta": [200, 120]},
        {"type": "UiImage", "color": [0.36, 0.62, 0.95, 1], "cornerRadius": 24},
        {"type": "UiButton", "interactable": true, "targetGraphic": {"object": "Canvas/AddBall", "component": "UiImage"}},
        {"type": "TrailRenderer", "emitting": false}]}
    ]}]})",
                                           "menu.json", SceneLoadMode::Additive, &errors);
  ASSERT_NE(scene, nullptr) << errors.Joined();
  SceneObject* addBall = scene->FindObject("AddBall");
  ASSERT_NE(addBall, nullptr);
  UiButton* button = addBall->GetComponent<UiButton>();
  ASSERT_NE(button, nullptr);
  // The file names the graphic by object path and component. The reference must lead to the very
  // image that was loaded on the button's object.
  EXPECT_EQ(button->targetGraphic.Get(), addBall->GetComponent<UiImage>());
  EXPECT_EQ(addBall->GetComponent<UiImage>()->cornerRadius, 24.0f);
  EXPECT_EQ(scene->FindObject("Currency")->GetComponent<TextLabel>()->GetText(), "110");
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  // The button is anchored to the bottom centre, 40 units up and 200 x 120 in size, so it spans x
  // 260..460 and y 40..160, with this point at its centre.
  ui.Click({360, 100});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Platform

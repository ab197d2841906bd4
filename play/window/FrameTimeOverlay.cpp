/*
 * Builds a small text panel from scene objects and fills it with averaged frame figures. The
 * constructor makes the canvas, panel and label once and keeps references to the root and the
 * label. AddFrame sums the figures of successive frames, rewrites the label when enough frame time
 * has been gathered, and starts a new sum. Visibility only switches the root object, so gathering
 * goes on while the panel is hidden.
 */
#include "play/window/FrameTimeOverlay.h"

#include <algorithm>
#include <cstdio>

#include "platform/math/Color.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace Play {
namespace {

// Seconds of summed frame time, not a number of frames: about 15 frames at 60 fps, but one stalled
// frame of 0.3 s fills it alone.
constexpr double GatherSeconds = 0.25;
// Canvas units (screen units of the window): narrow enough to leave the game's top bar clear.
constexpr float PanelWidth = 176.0f;
constexpr float PanelHeight = 104.0f;

}  // namespace

FrameTimeOverlay::FrameTimeOverlay(Platform::Engine& engine) {
  using namespace Platform;
  // The windowed run keeps this one overlay when it reloads the scene, so its objects live in the
  // persistent scene.
  SceneObject& root = engine.CreateSceneObject("Frame Time Overlay", engine.GetPersistentScene());
  Canvas& canvas = root.AddComponent<Canvas>();
  // One canvas unit per screen unit of the window, whatever its shape; above every game canvas.
  canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas.sortOrder = 1000;

  SceneObject& panel = engine.CreateSceneObject("Panel", engine.GetPersistentScene());
  panel.GetTransform().SetParent(&root.GetTransform(), false);
  panel.AddComponent<UiRect>().AnchorAt({0.0f, 1.0f}, {12.0f, -12.0f}, {PanelWidth, PanelHeight});
  UiImage& back = panel.AddComponent<UiImage>();
  back.sprite = Sprite::Shape(Color(0.05f, 0.06f, 0.09f, 0.78f), 10.0f, "overlay panel");
  back.raycastTarget = false;  // never takes a tap from the game

  SceneObject& text = engine.CreateSceneObject("Text", engine.GetPersistentScene());
  text.GetTransform().SetParent(&panel.GetTransform(), false);
  UiRect& rect = text.AddComponent<UiRect>();
  rect.Stretch();
  rect.sizeDelta = {-16.0f, -12.0f};
  TextLabel& label = text.AddComponent<TextLabel>();
  label.fontSize = 16.0f;
  label.alignment = TextAlign::Left;
  label.verticalAlignment = TextVerticalAlign::Top;
  label.color = Color(0.86f, 0.95f, 0.88f, 1.0f);
  label.text = "measuring...";

  _root = Ref<SceneObject>(root);
  _label = Ref<TextLabel>(label);
  root.SetActive(false);
}

void FrameTimeOverlay::SetVisible(bool visible) {
  _visible = visible;
  if (Platform::SceneObject* root = _root.Get()) root->SetActive(visible);
}

void FrameTimeOverlay::AddFrame(const FrameTimes& times, float pixelScale) {
  if (Platform::SceneObject* root = _root.Get()) {
    if (auto* canvas = root->GetComponent<Platform::Canvas>())
      canvas->scaleFactor = std::max(pixelScale, 0.5f);
  }
  _sum.frameSeconds += times.frameSeconds;
  _sum.updateSeconds += times.updateSeconds;
  _sum.renderSeconds += times.renderSeconds;
  // The counts are taken from the latest frame, not summed, so the text shows them undivided.
  _sum.drawCalls = times.drawCalls;
  _sum.meshInstances = times.meshInstances;
  _worstFrame = std::max(_worstFrame, times.frameSeconds);
  ++_frames;
  if (_sum.frameSeconds < GatherSeconds) return;

  const double n = _frames;
  // For example, 20 frames summing to 0.25 s give 12.5 ms, shown as 80 fps.
  const double frameMs = _sum.frameSeconds / n * 1e3;
  char text[256];
  std::snprintf(text, sizeof text,
                "frame %.2f ms  %.0f fps\nworst %.2f ms\nupdate %.2f ms\nrender %.2f ms\n%d draws  %d meshes",
                frameMs, frameMs > 0 ? 1e3 / frameMs : 0.0, _worstFrame * 1e3, _sum.updateSeconds / n * 1e3,
                _sum.renderSeconds / n * 1e3, _sum.drawCalls, _sum.meshInstances);
  // A changed quality line shows up here, at the next rewrite, not when it is set.
  if (Platform::TextLabel* label = _label.Get())
    label->SetText(_qualityLine.empty() ? std::string(text) : text + ("\n" + _qualityLine));
  // Clearing the worst frame too confines it to one gathering period.
  _sum = {};
  _worstFrame = 0;
  _frames = 0;
}

std::string FrameTimeOverlay::Text() const {
  const Platform::TextLabel* label = _label.Get();
  return label != nullptr ? label->GetText() : std::string();
}

}  // namespace Play

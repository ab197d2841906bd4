/*
 * Builds a small panel with one text line, hidden, and then lets Update mirror the save manager's
 * failure record into it. The constructor keeps references to the root object and the label only;
 * the panel between them is never touched again. Update copies the record's lastFailed into
 * _visible and switches the root when the two differ, so _visible is what IsVisible and Text
 * answer from.
 */
#include "game/data/SaveFailureNotice.h"

#include <algorithm>

#include "platform/math/Color.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "tools/save/KVSaveLoadManager.h"

SaveFailureNotice::SaveFailureNotice(Platform::Engine& engine) {
  using namespace Platform;
  SceneObject& root = engine.CreateSceneObject("Save Notice", engine.GetPersistentScene());
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas.sortOrder = 1001;  // above the game and the frame-time overlay

  SceneObject& panel = engine.CreateSceneObject("Panel", engine.GetPersistentScene());
  panel.GetTransform().SetParent(&root.GetTransform(), false);
  UiRect& panelRect = panel.AddComponent<UiRect>();
  panelRect.AnchorAt({0.5f, 1.0f}, {0.0f, -8.0f}, {440.0f, 44.0f});
  UiImage& back = panel.AddComponent<UiImage>();
  back.sprite = Sprite::Shape(Color(0.55f, 0.08f, 0.06f, 0.92f), 10.0f, "save notice panel");
  back.raycastTarget = false;  // never takes a tap from the game

  SceneObject& text = engine.CreateSceneObject("Text", engine.GetPersistentScene());
  text.GetTransform().SetParent(&panel.GetTransform(), false);
  UiRect& rect = text.AddComponent<UiRect>();
  rect.Stretch();
  rect.sizeDelta = {-16.0f, -8.0f};
  TextLabel& label = text.AddComponent<TextLabel>();
  label.fontSize = 20.0f;
  label.color = Color(1.0f, 0.96f, 0.92f, 1.0f);

  _root = Ref<SceneObject>(root);
  _label = Ref<TextLabel>(label);
  // Matches _visible, which starts false: Update acts only on a difference and would not hide a
  // root left active here.
  root.SetActive(false);
}

void SaveFailureNotice::Update(float pixelScale) {
  const auto& failures = Korvane::Tools::KVSaveLoadManager::GetSaveFailures();
  Platform::SceneObject* root = _root.Get();
  if (root == nullptr) return;
  // Applied on every call, hidden or not, with a floor: a pixelScale of 0.3 gives 0.5.
  if (auto* canvas = root->GetComponent<Platform::Canvas>()) canvas->scaleFactor = std::max(pixelScale, 0.5f);
  // The text is set before the root is activated, and again if the kind of failure changes while
  // the notice is up.
  if (failures.lastFailed) {
    const std::string text = "Progress is not being saved: " + failures.kind;
    if (Platform::TextLabel* label = _label.Get(); label != nullptr && label->GetText() != text)
      label->SetText(text);
  }
  if (failures.lastFailed != _visible) {
    _visible = failures.lastFailed;
    root->SetActive(_visible);
  }
}

std::string SaveFailureNotice::Text() const {
  const Platform::TextLabel* label = _label.Get();
  // The label keeps its last message after hiding, so _visible has to be asked first.
  return _visible && label != nullptr ? label->GetText() : std::string();
}

/*
 * Reloads the running scene from disk and shows the reasons when that fails. ReloadScene empties
 * the asset cache, loads while capturing the log and hands back the error messages, a list that
 * ShowProblems can turn into text. The panel's objects live in the persistent scene, apart from
 * the scene being replaced, and are reached through Refs that are checked at each use.
 */
#include "play/SceneReload.h"

#include <algorithm>

#include "platform/data/AssetLibrary.h"
#include "platform/data/DataFiles.h"
#include "platform/log/Log.h"
#include "platform/math/Color.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "play/PlayEngine.h"

namespace Play {

bool ReloadScene(Platform::Engine& engine, const RunSettings& run, const GameRunner& runner,
                 std::vector<std::string>& problems) {
  // The files are read again: nothing cached of the last load may stand in for them.
  Platform::GetAssets(engine).Clear();
  // Must exist before the load to catch its messages. They are forwarded too, so the console has
  // the full list that the panel cuts short.
  Platform::LogCapture capture(/*alsoForward=*/true);
  const bool loaded = LoadScene(engine, run.assetsDir, run.scene, runner.Installer()) != nullptr;
  // Emptied on success as well, so no message of an earlier attempt remains. Errors logged during
  // a load that succeeds are also listed: the return value, not an empty list, tells success.
  problems.clear();
  for (const auto& entry : capture.Entries()) {
    if (entry.level == Platform::LogLevel::Error) problems.push_back(entry.message);
  }
  if (loaded) Platform::Log::Information("[Play] Scene '" + run.scene + "' reloaded");
  return loaded;
}

SceneReloadPanel::SceneReloadPanel(Platform::Engine& engine) {
  using namespace Platform;
  SceneObject& root = engine.CreateSceneObject("Scene Reload Panel", engine.GetPersistentScene());
  Canvas& canvas = root.AddComponent<Canvas>();
  // The canvas is sized by its scale factor, which SetPixelScale updates.
  canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas.sortOrder = 1001;  // above the game and the frame-time overlay

  SceneObject& panel = engine.CreateSceneObject("Panel", engine.GetPersistentScene());
  panel.GetTransform().SetParent(&root.GetTransform(), false);
  UiRect& area = panel.AddComponent<UiRect>();
  area.Stretch();
  area.sizeDelta = {-40.0f, -40.0f};
  UiImage& back = panel.AddComponent<UiImage>();
  back.sprite = Sprite::Shape(Color(0.16f, 0.04f, 0.05f, 0.88f), 12.0f, "reload panel");
  // The panel is only for reading, so its background takes no pointer events.
  back.raycastTarget = false;

  SceneObject& text = engine.CreateSceneObject("Text", engine.GetPersistentScene());
  text.GetTransform().SetParent(&panel.GetTransform(), false);
  UiRect& rect = text.AddComponent<UiRect>();
  rect.Stretch();
  rect.sizeDelta = {-32.0f, -28.0f};
  TextLabel& label = text.AddComponent<TextLabel>();
  label.fontSize = 17.0f;
  label.alignment = TextAlign::Left;
  label.verticalAlignment = TextVerticalAlign::Top;
  label.color = Color(1.0f, 0.9f, 0.88f, 1.0f);

  _root = Ref<SceneObject>(root);
  _label = Ref<TextLabel>(label);
  // Hidden only once the whole tree is built; ShowProblems and Hide then switch this one root
  // object.
  root.SetActive(false);
}

void SceneReloadPanel::ShowProblems(const std::string& scene, const std::vector<std::string>& problems) {
  std::string text = "The scene '" + scene + "' did not load; the one before it goes on.\n\n";
  // With 9 problems the first 6 are written, followed by "... and 3 more"; with 6 or fewer that
  // line is left out.
  const std::size_t shown = std::min(problems.size(), ShownProblems);
  for (std::size_t i = 0; i < shown; ++i) text += problems[i] + "\n";
  if (problems.size() > shown)
    text += "... and " + std::to_string(problems.size() - shown) + " more (see the console)\n";
  text += "\nMend the file and press F5 to try again.";
  if (Platform::TextLabel* label = _label.Get()) label->SetText(text);
  if (Platform::SceneObject* root = _root.Get()) root->SetActive(true);
  _visible = true;
}

void SceneReloadPanel::Hide() {
  // The label keeps its old text, which is why Text() also checks `_visible` and returns an empty
  // string for a hidden panel.
  if (Platform::SceneObject* root = _root.Get()) root->SetActive(false);
  _visible = false;
}

std::string SceneReloadPanel::Text() const {
  const Platform::TextLabel* label = _label.Get();
  return label != nullptr && _visible ? label->GetText() : std::string();
}

void SceneReloadPanel::SetPixelScale(float scale) {
  if (Platform::SceneObject* root = _root.Get()) {
    // Scales under 0.5 are raised to it, so 0.25 gives 0.5 while 2 stays 2.
    if (auto* canvas = root->GetComponent<Platform::Canvas>()) canvas->scaleFactor = std::max(scale, 0.5f);
  }
}

}  // namespace Play

/*
 * Shows the player's pictures as a list of buttons that switch each one on or off. Opening the
 * panel makes Fill throw away the old rows and clone new ones from the list held by the
 * ImageBlocksGenerator. A row's place in _rows is also its picture's index in that list, and a
 * press carries this index to Switch. The on/off choice is not held here: Switch writes it through
 * PlayerPictures, and Relabel reads it back for the labels.
 */
#include "game/menu/PicturesPanel.h"

#include <set>
#include <string>

#include "game/pixels/ImageBlocksGenerator.h"
#include "game/pixels/PlayerPictures.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"

namespace {
// Static, so Fill can bind a reference to either list without copying, and the reference outlives
// this call.
const std::vector<PlayerPictures::Picture>& NoPictures() {
  static const std::vector<PlayerPictures::Picture> none;
  return none;
}
}  // namespace

void PicturesPanel::OnEnable() {
  Bind(true);
}

void PicturesPanel::OnDisable() {
  Bind(false);
}

void PicturesPanel::OnStart() {
  if (panel) panel->SetActive(false);
  if (rowTemplate) rowTemplate->SetActive(false);
}

// Add and Remove must be given the same object and handler pair, so both directions run through
// this one loop.
void PicturesPanel::Bind(bool bind) {
  for (Platform::UiButton* button : {openButton.Get(), closeButton.Get()}) {
    if (button == nullptr) continue;
    void (PicturesPanel::*handler)() =
        button == openButton.Get() ? &PicturesPanel::Open : &PicturesPanel::Close;
    if (bind) {
      button->onClick.Add(this, handler);
    } else {
      button->onClick.Remove(this, handler);
    }
  }
}

bool PicturesPanel::IsOpen() const {
  return panel && panel->IsActiveSelf();
}

void PicturesPanel::Open() {
  if (!panel) return;
  panel->SetActive(true);
  Fill();
}

void PicturesPanel::Close() {
  if (panel) panel->SetActive(false);
}

void PicturesPanel::Fill() {
  Platform::Engine& engine = GetSceneObject().GetEngine();
  for (const auto& row : _rows)
    if (row) engine.Destroy(row->GetSceneObject());
  _rows.clear();
  const auto* generator = engine.FindFirstObjectOfType<ImageBlocksGenerator>();
  const auto& pictures = generator != nullptr ? generator->PlayerPictureList() : NoPictures();
  // A negative maxRows is raised to 0 before the cast, which would otherwise turn it into a huge
  // count. With 9 pictures and maxRows 6, shown is 6.
  const auto shown = std::min(pictures.size(), static_cast<std::size_t>(std::max(maxRows, 0)));
  if (rowTemplate) {
    const auto* templateRect = rowTemplate->GetComponent<Platform::UiRect>();
    for (std::size_t i = 0; i < shown; ++i) {
      Platform::SceneObject& row = engine.Instantiate(*rowTemplate, rowTemplate->GetTransform().GetParent());
      row.SetName("Row");
      // Rows hang downwards from the template's own place: with a spacing of 80, row 2 sits 160
      // below it.
      if (auto* rect = row.GetComponent<Platform::UiRect>(); rect != nullptr && templateRect != nullptr)
        rect->anchoredPosition.y = templateRect->anchoredPosition.y - rowSpacing * static_cast<float>(i);
      row.SetActive(true);
      auto* button = row.GetComponent<Platform::UiButton>();
      if (button == nullptr) continue;
      // The index is captured by value, since i is gone by the time the row is pressed.
      button->onClick.Add([this, i] { Switch(i); });
      _rows.emplace_back(button);
    }
  }
  if (infoText) {
    const std::string folder = PlayerPictures::Folder().string();
    std::string text = pictures.empty() ? "No pictures of your own yet." : "";
    // The subtraction is unsigned but cannot wrap, because shown is at most the list's size; 9
    // pictures with 6 shown gives "And 3 more".
    if (pictures.size() > shown)
      text = "And " + std::to_string(pictures.size() - shown) + " more, on after the shipped ones.";
    infoText->SetText(text + (text.empty() ? "" : "\n") + "Put PNG pictures in\n" + folder);
  }
  Relabel();
}

void PicturesPanel::Switch(std::size_t index) {
  const auto* generator = GetSceneObject().GetEngine().FindFirstObjectOfType<ImageBlocksGenerator>();
  if (generator == nullptr || index >= generator->PlayerPictureList().size()) return;
  const std::string& name = generator->PlayerPictureList()[index].name;
  // The second argument is the new state: a name found among those switched off is turned on, and
  // one not found there is turned off.
  PlayerPictures::SetOn(name, PlayerPictures::SwitchedOff().count(name) > 0);
  Relabel();
}

void PicturesPanel::Relabel() {
  const auto* generator = GetSceneObject().GetEngine().FindFirstObjectOfType<ImageBlocksGenerator>();
  if (generator == nullptr) return;
  const std::set<std::string> off = PlayerPictures::SwitchedOff();
  const auto& pictures = generator->PlayerPictureList();
  // Bounded by both sizes, because the generator loads its list again whenever it is enabled and
  // may then hold fewer pictures than there are rows.
  for (std::size_t i = 0; i < _rows.size() && i < pictures.size(); ++i) {
    if (!_rows[i]) continue;
    if (auto* label = _rows[i]->GetComponentInChildren<Platform::TextLabel>(true))
      label->SetText(pictures[i].name + ": " + (off.count(pictures[i].name) > 0 ? "Off" : "On"));
  }
}

void PicturesPanel::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("openButton", openButton);
  visitor.Field("panel", panel);
  visitor.Field("rowTemplate", rowTemplate);
  visitor.Field("infoText", infoText);
  visitor.Field("closeButton", closeButton);
  visitor.Field("rowSpacing", rowSpacing);
  visitor.Field("maxRows", maxRows);
}

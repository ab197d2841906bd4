#pragma once
// PicturesPanel: the settings' list of the player's own pictures. "My pictures" opens it; each row
// names a picture and whether it plays ("cat: On"), and a press switches it (kept at once, obeyed
// from the next picture on); the text below says where to put more.

#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Platform {
class SceneObject;
class TextLabel;
class UiButton;
}  // namespace Platform

class PicturesPanel : public Platform::Component {
 public:
  Platform::Ref<Platform::UiButton> openButton;
  Platform::Ref<Platform::SceneObject> panel;
  /// One row, cloned for every picture: a button with a text label below it; kept out of play.
  Platform::Ref<Platform::SceneObject> rowTemplate;
  Platform::Ref<Platform::TextLabel> infoText;
  Platform::Ref<Platform::UiButton> closeButton;
  /// Canvas units between two rows, and the most rows shown.
  float rowSpacing = 80.0f;
  int maxRows = 6;

  void Open();
  void Close();
  bool IsOpen() const;
  /// The rows shown now, one per picture, in playing order.
  const std::vector<Platform::Ref<Platform::UiButton>>& Rows() const { return _rows; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  void Bind(bool bind);
  void Fill();
  void Switch(std::size_t index);
  void Relabel();

  std::vector<Platform::Ref<Platform::UiButton>> _rows;
};

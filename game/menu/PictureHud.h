#pragma once
// PictureHud: what the player sees of the picture's progress. The picture's number and name
// ("Picture 6 · Rocket") and a thin bar of the blocks already broken; when a picture is complete a
// short banner with its sound and particle burst before the next picture; and, until the first tap
// of the first start, a hint that tapping boosts the balls (remembered in the game's preferences).

#include <string>

#include "core/events/EventRegister.h"
#include "core/events/GameEvent.h"
#include "platform/core/Ref.h"
#include "platform/input/InputAction.h"
#include "platform/scene/Component.h"

namespace Platform {
class FeedbackSet;
class SceneObject;
class TextLabel;
class UiRect;
}  // namespace Platform

class LevelManager;

class PictureHud : public Platform::Component,
                   public Korvane::Tools::KVEventListener<Korvane::Engine::GameEvent> {
 public:
  /// "Picture 6 · Rocket".
  Platform::Ref<Platform::TextLabel> pictureText;
  /// The bar's fill; its right anchor follows the share of blocks broken.
  Platform::Ref<Platform::UiRect> progressFill;
  /// Shown for bannerSeconds when a picture is complete; its text says which, its feedback set (a
  /// sound and a burst) plays as it appears.
  Platform::Ref<Platform::SceneObject> banner;
  Platform::Ref<Platform::TextLabel> bannerText;
  Platform::Ref<Platform::FeedbackSet> bannerFeedback;
  float bannerSeconds = 1.0f;
  /// The first start's "tap to boost" hint, hidden for good at the first tap.
  Platform::Ref<Platform::SceneObject> tapHint;

  /// "Picture 6 · Rocket" for the 0-based art level 5 and the picture "rocket".
  static std::string PictureTitle(int artLevel, const std::string& pictureName);
  /// True while the banner shows.
  bool IsBannerShown() const;

  /// ArtComplete shows the banner; LoadNewArt hides it.
  void OnKVEvent(Korvane::Engine::GameEvent gameEvent) override;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  /// Follows the picture's name and blocks left; times the banner.
  void OnFrame() override;

 private:
  void OnTap(const Platform::InputCallbackContext& context);
  void HideTapHint();

  Platform::Ref<LevelManager> _level;
  float _bannerLeft = 0.0f;
  // The title last composed and what it was composed from.
  std::string _title;
  std::string _titleName;
  int _titleLevel = 0;
  bool _titleKnown = false;
  // Between a picture's completion and the next picture's build.
  bool _titleHeld = false;
  bool _hintShown = false;
  bool _tapBound = false;
};

/*
 * Keeps the picture title, progress bar, completion banner and first-tap hint in step with play.
 * At start it looks up the level manager and reads the saved preferences, listening for taps only
 * if the hint is still due. From then on game events open and close the banner and hold or release
 * the title, while the frame step polls the level and the game data, counts the banner down and
 * updates the labels and the bar. The two sides meet in _titleHeld and _bannerLeft.
 */
#include "game/menu/PictureHud.h"

#include <algorithm>
#include <cctype>

#include "engine/input/InputManager.h"
#include "game/data/GameDataManager.h"
#include "game/input/FieldPress.h"
#include "game/pixels/LevelManager.h"
#include "game/settings/PreferencesStore.h"
#include "platform/feedback/FeedbackSet.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

using Korvane::Engine::GameEvent;
using Korvane::Engine::GameEventTypes;
using Korvane::Engine::InputManager;
using Korvane::Tools::EventRegister;

std::string PictureHud::PictureTitle(int artLevel, const std::string& pictureName) {
  std::string name = pictureName;
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  // Widened before adding 1, so even art level 2,147,483,647 gives 2,147,483,648 instead of
  // overflowing.
  const long long number = static_cast<long long>(artLevel) + 1;
  return "Picture " + std::to_string(number) + (name.empty() ? "" : " \u00B7 " + name);
}

bool PictureHud::IsBannerShown() const {
  return banner && banner->IsActiveSelf();
}

void PictureHud::OnEnable() {
  EventRegister::KVEventStartListening<GameEvent>(this);
}

void PictureHud::OnDisable() {
  EventRegister::KVEventStopListening<GameEvent>(this);
  // The tap was bound only if the hint was due at start, and Instance() is asked only while an
  // input manager exists.
  if (_tapBound && !InputManager::IsNull()) {
    if (auto* tap = InputManager::Instance()->TapAction())
      tap->OnActionPerformed.Remove(this, &PictureHud::OnTap);
  }
  _tapBound = false;
}

void PictureHud::OnStart() {
  _level = GetSceneObject().GetEngine().FindFirstObjectOfType<LevelManager>();
  if (banner) banner->SetActive(false);
  _hintShown = !PreferencesStore::Of(GetSceneObject().GetEngine()).Get().tapHintDone;
  if (tapHint) tapHint->SetActive(_hintShown);
  if (!_hintShown || InputManager::IsNull()) return;
  if (auto* tap = InputManager::Instance()->TapAction()) {
    tap->OnActionPerformed.Add(this, &PictureHud::OnTap);
    _tapBound = true;
  }
}

void PictureHud::OnTap(const Platform::InputCallbackContext&) {
  // The hint asks for a tap on the field; opening the settings is not one.
  if (FieldPress::IsOnField(GetEngine())) HideTapHint();
}

void PictureHud::HideTapHint() {
  // The tap stays bound after the hint is gone, so later taps end here and the preferences are
  // stored once.
  if (!_hintShown) return;
  _hintShown = false;
  if (tapHint) tapHint->SetActive(false);
  PreferencesStore& store = PreferencesStore::Of(GetSceneObject().GetEngine());
  // Changes one flag in a copy of the current preferences, so the others are stored with the
  // values they had.
  GamePreferences preferences = store.Get();
  preferences.tapHintDone = true;
  store.Set(preferences);
}

void PictureHud::OnKVEvent(GameEvent gameEvent) {
  if (gameEvent.EventType == GameEventTypes::ArtComplete) {
    // The level manager still names the picture just finished.
    if (bannerText) {
      std::string name = _level ? _level->PictureName() : std::string();
      if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      bannerText->SetText(name.empty() ? "Picture complete!" : name + " complete!");
    }
    if (banner) banner->SetActive(true);
    if (bannerFeedback) bannerFeedback->Play();
    // The art level has already moved on to the next picture, whose name is not known until it is
    // built: the title keeps naming the finished picture until then.
    _titleHeld = true;
    // OnFrame counts down only from a value above zero: with bannerSeconds at 0 the banner stays
    // until LoadNewArt.
    _bannerLeft = bannerSeconds;
  } else if (gameEvent.EventType == GameEventTypes::LoadNewArt) {
    _titleHeld = false;
    if (banner) banner->SetActive(false);
    _bannerLeft = 0.0f;
  }
}

void PictureHud::OnFrame() {
  if (_bannerLeft > 0.0f) {
    // Crossing zero hides the banner once; with 1 second and frames of 0.25 that is the fourth
    // frame.
    _bannerLeft -= Platform::Time::FrameTime();
    if (_bannerLeft <= 0.0f && banner) banner->SetActive(false);
  }
  if (!_level) return;
  const LevelManager& level = *_level;
  if (pictureText && !_titleHeld) {
    // The title is composed again only when what it shows changed, not every frame.
    const int artLevel = GameDataManager::Instance()->LevelData.ArtLevel;
    // _titleKnown forces the first composition, since art level 0 with an empty name would equal
    // the initial fields.
    if (!_titleKnown || artLevel != _titleLevel || level.PictureName() != _titleName) {
      _title = PictureTitle(artLevel, level.PictureName());
      _titleLevel = artLevel;
      _titleName = level.PictureName();
      _titleKnown = true;
    }
    if (_title != pictureText->GetText()) pictureText->SetText(_title);
  }
  // A goal of 0 would divide by zero, so the bar keeps its last width. With a goal of 200 and 50
  // blocks left, 150 / 200 puts the right anchor at 0.75.
  if (progressFill && level.goal > 0) {
    const float broken = static_cast<float>(level.goal - level.BlocksLeft()) / static_cast<float>(level.goal);
    // While the banner shows the picture is complete (the counter has already been reset).
    progressFill->anchorMax.x = IsBannerShown() ? 1.0f : std::clamp(broken, 0.0f, 1.0f);
  }
}

void PictureHud::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("pictureText", pictureText);
  visitor.Field("progressFill", progressFill);
  visitor.Field("banner", banner);
  visitor.Field("bannerText", bannerText);
  visitor.Field("bannerFeedback", bannerFeedback);
  visitor.Field("bannerSeconds", bannerSeconds);
  visitor.Field("tapHint", tapHint);
}

#pragma once
// Resources: pictures and sounds loaded by name from the assets folder, each read and decoded once and
// then shared from a cache. A name that leads to no readable file gives nullptr and an error in the
// log naming it; the caller carries on.

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/resources/Image.h"

namespace Platform {

class Resources {
 public:
  /// The assets folder: as set, else $ZENTROVAN_ASSETS_DIR, else the source tree's assets folder.
  static std::filesystem::path AssetsRoot();
  /// Points every later load at another assets folder (tests, installed games) and empties the cache.
  static void SetAssetsRoot(std::filesystem::path root);
  /// The run-time resources folder: <assets>/resources.
  static std::filesystem::path Folder();

  /// The PNG picture at resources/<name>.png, e.g. LoadImage("pixel images/heart"): no extension.
  static std::shared_ptr<Image> LoadImage(std::string_view name);
  /// The WAV sound at <assets>/<path>, e.g. LoadAudioClip("sounds/hit.wav"), as sound lists name them.
  static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);

  /// Forgets every cached picture and sound (holders keep theirs).
  static void ClearCache();
  /// Number of pictures and sounds in the cache.
  static std::size_t CachedCount();
};

}  // namespace Platform

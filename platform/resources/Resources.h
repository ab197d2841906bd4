#pragma once
// Resources: pictures and other files (sounds, through AudioClip::Load) loaded by name from the
// assets folder, each read and decoded once and then shared from a cache. A name that leads to no
// readable file gives nullptr and an error in the log naming it; the caller carries on.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/resources/Image.h"
#include "platform/scene/Asset.h"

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
  /// Makes an asset of a file's bytes (named after the file without its extension); nullptr, logged,
  /// when they are not one.
  using Decoder = std::shared_ptr<Asset> (*)(std::string name, std::span<const std::uint8_t> bytes);
  /// The file at <assets>/<path> made into an asset by decode (each path always with the same
  /// decoder), e.g. a sound at "sounds/hit.wav"; `what` names the kind in errors ("Sound").
  static std::shared_ptr<Asset> LoadFile(std::string_view what, std::string_view path, Decoder decode);

  /// Forgets every cached picture and file (holders keep theirs).
  static void ClearCache();
  /// Number of pictures and files in the cache.
  static std::size_t CachedCount();
};

}  // namespace Platform

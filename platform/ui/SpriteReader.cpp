/*
 * Turns a JSON value into a sprite: a string names a picture, an object describes a shape or a
 * picture with settings on top. Mistakes go to the context with the path of the offending field,
 * and the result is then null. An object is read in two steps, first the sprite itself, then the
 * remaining keys written onto it.
 */
#include "platform/ui/SpriteReader.h"

#include "platform/resources/Resources.h"
#include "platform/ui/Sprite.h"

namespace Platform {

std::string_view SpriteReader::Kind() const {
  return Sprite::KindName;
}

std::shared_ptr<Asset> SpriteReader::ReadFile(const Json& value, AssetReadContext& context) {
  return ReadValue(value, context, "");
}

std::shared_ptr<Asset> SpriteReader::ReadValue(const Json& j, AssetReadContext& ctx,
                                               const std::string& path) {
  using JsonValues::Join;
  // FromImage makes a new sprite for each call, so settings written later do not leak into other
  // sprites of the same picture.
  auto picture = [&](const std::string& name, const std::string& p) -> std::shared_ptr<Sprite> {
    std::shared_ptr<Image> image = Resources::LoadImage(name);
    std::shared_ptr<Sprite> sprite = image ? Sprite::FromImage(*image) : nullptr;
    if (!sprite) ctx.Error(p, "picture '" + name + "' could not be loaded");
    return sprite;
  };
  if (j.is_string()) return picture(j.get<std::string>(), path);
  if (!j.is_object()) {
    ctx.Error(path, "expected a picture name or a shape ({\"color\": ..., \"cornerRadius\": ...})");
    return nullptr;
  }
  std::shared_ptr<Sprite> sprite;
  // The picture is looked up ahead of the loop because the other keys need a sprite to write to,
  // wherever they stand in the object. An empty object gives a white shape with sharp corners.
  if (auto it = j.find("picture"); it != j.end()) {
    if (!it->is_string()) {
      ctx.Error(Join(path, "picture"), "expected a picture name");
      return nullptr;
    }
    sprite = picture(it->get<std::string>(), Join(path, "picture"));
    if (!sprite) return nullptr;
  } else {
    sprite = Sprite::Shape(Color::White());
  }
  // A bad key clears this flag instead of returning, so one read reports the mistakes in all
  // remaining keys.
  bool ok = true;
  for (const auto& [key, value] : j.items()) {
    const std::string p = Join(path, key);
    if (key == "picture") continue;
    if (key == "name" || key == "smooth") {
      if (key == "name" ? !value.is_string() : !value.is_boolean()) {
        ctx.Error(p, key == "name" ? "expected a string" : "expected true or false");
        ok = false;
      } else if (key == "name") {
        sprite->SetName(value.get<std::string>());
      } else {
        sprite->smooth = value.get<bool>();
      }
    } else if (key == "color") {
      if (!JsonValues::ReadColor(value, sprite->color)) {
        ctx.Error(p, JsonValues::ColorForms);
        ok = false;
      }
    } else if (key == "cornerRadius") {
      // The radius is written before its sign is tested; a negative one does no harm because the
      // sprite is then dropped.
      if (!JsonValues::ReadFloat(value, sprite->cornerRadius) || sprite->cornerRadius < 0.0f) {
        ctx.Error(p, "expected a number of 0 or more");
        ok = false;
      }
    } else {
      ctx.Error(p, "unknown sprite key (expected name, picture, color, cornerRadius, smooth)");
      ok = false;
    }
  }
  return ok ? sprite : nullptr;
}

}  // namespace Platform

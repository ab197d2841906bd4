/*
 * Builds materials from JSON and reports each problem with the path where it was found. ReadFile
 * and ReadValue both lead to BuildMaterial, which goes on after a bad entry so that one read
 * reports them all, and gives back a material only when there were none.
 */
#include "platform/graphics/MaterialReader.h"

#include "platform/graphics/Material.h"

namespace Platform {

namespace {

using JsonValues::Join;

// An empty object is valid and gives a material with the default shader and no properties.
std::shared_ptr<Material> BuildMaterial(const Json& j, AssetReadContext& ctx, const std::string& path) {
  if (!j.is_object()) {
    ctx.Error(path, "expected a material (an object)");
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  bool ok = true;
  for (const auto& [key, value] : j.items()) {
    std::string p = Join(path, key);
    if (key == "name") {
      if (!value.is_string()) {
        ctx.Error(p, "expected a string");
        ok = false;
      } else {
        m->SetName(value.get<std::string>());
      }
    } else if (key == "shader") {
      if (!value.is_string()) {
        ctx.Error(p, "expected a string");
        ok = false;
      } else {
        m->SetShader(value.get<std::string>());
      }
    } else if (key == "colors" || key == "floats" || key == "textures") {
      if (!value.is_object()) {
        ctx.Error(p, "expected an object of named properties");
        ok = false;
        // Skips only this group; the remaining keys are still checked.
        continue;
      }
      for (const auto& [prop, v] : value.items()) {
        std::string pp = Join(p, prop);
        if (key == "colors") {
          Color c;
          if (!JsonValues::ReadColor(v, c)) {
            ctx.Error(pp, JsonValues::ColorForms);
            ok = false;
          } else {
            m->SetColor(prop, c);
          }
        } else if (key == "floats") {
          // Has no value until ReadFloat succeeds, so it is used only in the success branch.
          float f;
          if (!JsonValues::ReadFloat(v, f)) {
            ctx.Error(pp, "expected a number");
            ok = false;
          } else {
            m->SetFloat(prop, f);
          }
        } else if (!v.is_string()) {
          // Only the type is checked here, not whether the named resource exists.
          ctx.Error(pp, "expected a resource name");
          ok = false;
        } else {
          m->SetTexture(prop, v.get<std::string>());
        }
      }
    } else {
      // A misspelt key such as "color" fails the whole material instead of being ignored.
      ctx.Error(p, "unknown material key (expected name, shader, colors, floats, textures)");
      ok = false;
    }
  }
  return ok ? m : nullptr;
}

}  // namespace

std::string_view MaterialReader::Kind() const {
  return Material::KindName;
}

std::shared_ptr<Asset> MaterialReader::ReadFile(const Json& value, AssetReadContext& context) {
  return BuildMaterial(value, context, "");
}

std::shared_ptr<Asset> MaterialReader::ReadValue(const Json& value, AssetReadContext& context,
                                                 const std::string& path) {
  // Names are not looked up here: a string also ends in the mismatch below.
  if (value.is_object()) return BuildMaterial(value, context, path);
  context.Mismatch(path, "expected a material name or an inline material", value);
  return nullptr;
}

}  // namespace Platform

#pragma once
// AssetReader: reads one kind of asset (templates, data assets, materials, sprites, ...) from the
// JSON of its own file or of a field that holds one in place. The layer that owns a kind registers
// its reader with ComponentRegistry::RegisterAssetReader, as it registers its components; the scene
// loader and the asset library find readers by kind and know none of them.
//
// A kind is the name an asset class carries as `static constexpr std::string_view KindName`
// (subclasses inherit it: every data asset class is of kind "DataAsset").

#include <memory>
#include <string>
#include <string_view>

#include "platform/data/JsonValues.h"
#include "platform/data/LoadErrors.h"
#include "platform/scene/Asset.h"

namespace Platform {

class AssetLibrary;

/// Where a reader reads: the file whose problems it reports, and the library for assets it names.
class AssetReadContext {
 public:
  AssetReadContext(AssetLibrary& assets, std::string file, LoadErrors& errors)
      : assets(assets), file(std::move(file)), errors(errors) {}
  /// Records "<file>: <path>: <message>" (no path part when path is empty); past 50 problems the
  /// rest are summed up in one line.
  void Error(const std::string& path, const std::string& message);
  /// Records "<path>: <expected>, found <what the value is>".
  void Mismatch(const std::string& path, const std::string& expected, const Json& found);

  AssetLibrary& assets;
  const std::string file;
  LoadErrors& errors;
};

class AssetReader {
 public:
  virtual ~AssetReader() = default;
  /// The kind it reads ("Material"): the KindName of the asset class.
  virtual std::string_view Kind() const = 0;
  /// The folder under the assets folder that holds its assets by name ("materials"), or empty when
  /// a name in a field is not a file of this kind (sprites name pictures).
  virtual std::string_view Folder() const = 0;
  /// How messages name one asset of the kind ("material").
  virtual std::string_view Noun() const = 0;
  /// Reads a file of this kind; nullptr when it has problems (each recorded in context).
  virtual std::shared_ptr<Asset> ReadFile(const Json& value, AssetReadContext& context) = 0;
  /// Reads a field's value at path that is not the name of a file of this kind (any value for kinds
  /// without a folder); nullptr with the problems recorded. By default a name was expected.
  virtual std::shared_ptr<Asset> ReadValue(const Json& value, AssetReadContext& context,
                                           const std::string& path);
};

}  // namespace Platform

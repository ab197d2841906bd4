#pragma once
// Asset: something loaded from a data file and shared by name (templates, data assets, materials).

#include <string>
#include <string_view>

namespace Platform {

class Asset {
 public:
  virtual ~Asset() = default;
  /// The asset's name: its file name without folder and extension, or the name given in code.
  const std::string& GetName() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  /// The file it was loaded from (relative to the assets folder); empty when built in code.
  const std::string& GetPath() const { return _path; }
  void SetPath(std::string path) { _path = std::move(path); }

 private:
  std::string _name;
  std::string _path;
};

}  // namespace Platform

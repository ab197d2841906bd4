/*
 * Collects reading problems as lines that start with the file name, and gives readers a default
 * answer for a field value they cannot take.
 */
#include "platform/data/AssetReader.h"

namespace Platform {

namespace {
constexpr std::size_t MaxErrors = 50;
}  // namespace

void AssetReadContext::Error(const std::string& path, const std::string& message) {
  // The 51st problem adds the closing line, bringing the count to 51, so later ones match only the
  // next test and are dropped.
  if (errors.messages.size() == MaxErrors)
    errors.messages.push_back(file + ": too many problems; the rest are not listed");
  if (errors.messages.size() >= MaxErrors) return;
  errors.messages.push_back(file + ": " + (path.empty() ? std::string() : path + ": ") + message);
}

void AssetReadContext::Mismatch(const std::string& path, const std::string& expected, const Json& found) {
  Error(path, expected + ", found " + JsonValues::Describe(found));
}

std::shared_ptr<Asset> AssetReader::ReadValue(const Json& value, AssetReadContext& context,
                                              const std::string& path) {
  context.Mismatch(path, "expected a " + std::string(Noun()) + " name", value);
  return nullptr;
}

}  // namespace Platform

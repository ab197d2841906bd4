/*
 * Loads files from the assets folder, decodes them and shares the results through one process-wide
 * cache. A load looks in the cache, checks that the name stays inside the folder, reads the whole
 * file, decodes it and stores the asset. The mutex is held for the lookup and for the store but
 * not for the work between, so a slow file does not hold up other threads' lookups. Changing the
 * root empties the cache, since its keys are relative to that root.
 */
#include "platform/resources/Resources.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
// Bigger files are no picture or sound of a casual game; refusing them keeps a stray file from
// being read whole into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// The mutex guards the other three members. The transparent comparator lets find take a
// string_view without building a string.
struct Cache {
  std::mutex mutex;
  std::optional<std::filesystem::path> root;
  std::map<std::string, std::shared_ptr<Image>, std::less<>> images;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> files;  // by path
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Names come from scene and data files: one that climbs out of its folder or names an absolute path
// is refused rather than followed.
bool StaysInside(const std::filesystem::path& relative) {
  // On Windows a path such as "C:x.png" or "/x.png" is not absolute, yet joining it to the folder
  // would leave it, hence the two root tests.
  if (relative.empty() || relative.is_absolute() || relative.has_root_name() ||
      relative.has_root_directory()) {
    return false;
  }
  // Whole path parts are compared, so "a/../b.png" is refused while "a..b.png" passes.
  for (const auto& part : relative) {
    if (part == "..") return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> ReadWhole(const std::filesystem::path& path, std::string_view what,
                                                   std::string_view name) {
  auto fail = [&](std::string_view problem) {
    Log::Error("Resources", std::string(what) + " \"" + std::string(name) + "\" " + std::string(problem) +
                                ": " + path.string());
    return std::nullopt;
  };
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return fail("not found");
  if (!std::filesystem::is_regular_file(status)) return fail("is not a file");
  // The size is tested before the file is opened, as the read below has no limit of its own.
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > kMaxFileBytes) return fail("is too large");
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A stream that failed to open has failbit but not eofbit set and is caught here; an empty file
  // passes and gives no bytes.
  if (!in.good() && !in.eof()) return fail("cannot be read");
  return bytes;
}
}  // namespace

std::filesystem::path Resources::AssetsRoot() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  // The same folder the engine's other assets come from.
  return cache.root ? *cache.root : AssetLibrary::DefaultRoot();
}

void Resources::SetAssetsRoot(std::filesystem::path root) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.root = std::move(root);
  cache.images.clear();
  cache.files.clear();
}

std::filesystem::path Resources::Folder() {
  return AssetsRoot() / "resources";
}

std::shared_ptr<Image> Resources::LoadImage(std::string_view name) {
  Cache& cache = TheCache();
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.images.find(name); it != cache.images.end()) return it->second;
  }
  const std::filesystem::path relative(std::string(name) + ".png");
  if (!StaysInside(relative)) {
    Log::Error("Resources", "Picture name \"" + std::string(name) + "\" leaves the resources folder");
    return nullptr;
  }
  // The lock must be free here: Folder() takes the same mutex through AssetsRoot(), and a
  // std::mutex cannot be locked twice by one thread.
  auto bytes = ReadWhole(Folder() / relative, "Picture", name);
  if (!bytes) return nullptr;
  auto image = Image::DecodePng(std::string(name), *bytes);
  if (image == nullptr) return nullptr;
  image->SetPath("resources/" + relative.generic_string());
  // emplace keeps an entry already there: when two threads load the same name at once, both return
  // the image stored first.
  std::lock_guard lock(cache.mutex);
  // Failures are not cached: a picture added or fixed later loads at the next try.
  return cache.images.emplace(std::string(name), std::move(image)).first->second;
}

std::shared_ptr<Asset> Resources::LoadFile(std::string_view what, std::string_view path, Decoder decode) {
  Cache& cache = TheCache();
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.files.find(path); it != cache.files.end()) return it->second;
  }
  const std::filesystem::path relative{std::string(path)};
  if (!StaysInside(relative)) {
    Log::Error("Resources",
               std::string(what) + " path \"" + std::string(path) + "\" leaves the assets folder");
    return nullptr;
  }
  auto bytes = ReadWhole(AssetsRoot() / relative, what, path);
  if (!bytes) return nullptr;
  // The decoder gets the bare stem, "hit" for "sounds/hit.wav", whereas LoadImage passes on its
  // name with the folders.
  std::shared_ptr<Asset> asset = decode(relative.stem().string(), *bytes);
  if (asset == nullptr) return nullptr;
  asset->SetPath(relative.generic_string());
  std::lock_guard lock(cache.mutex);
  // The key is the path as written, without the decoder, so a later call gets the stored asset
  // whichever decoder it passes.
  return cache.files.emplace(std::string(path), std::move(asset)).first->second;
}

void Resources::ClearCache() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.images.clear();
  cache.files.clear();
}

std::size_t Resources::CachedCount() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  return cache.images.size() + cache.files.size();
}

}  // namespace Platform

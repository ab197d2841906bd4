/*
 * Gives a test a new empty directory named by an environment variable and puts the old environment
 * back when the object leaves scope, with small helpers that move whole files in and out of byte
 * vectors. The environment belongs to the whole process, so nested instances must end in reverse
 * order for the right value to return.
 */
#pragma once
// A fresh persistent data folder for one test: ZENTROVAN_DATA_DIR points at it while alive.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace TestSupport {

class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-data-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    _path = pattern;
    const char* old = std::getenv("ZENTROVAN_DATA_DIR");
    // Remembered apart from the text, so a variable that was unset is unset again rather than left
    // set to an empty string.
    _hadOld = old != nullptr;
    if (old) _old = old;
    setenv("ZENTROVAN_DATA_DIR", _path.c_str(), 1);
  }
  ~TempDataDir() {
    if (_hadOld)
      setenv("ZENTROVAN_DATA_DIR", _old.c_str(), 1);
    else
      unsetenv("ZENTROVAN_DATA_DIR");
    std::error_code ec;
    // Owner rights are added back first, since a test may have taken them away and the removal
    // would then fail. The error code overloads keep the destructor from throwing.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(_path, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  /// The default save folder: <data>/KVData/KVSaveLoadManager.
  std::filesystem::path SaveFolder() const { return _path / "KVData" / "KVSaveLoadManager"; }

 private:
  std::filesystem::path _path;
  std::string _old;
  bool _hadOld = false;
};

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators skip no whitespace, so every byte survives; a file that cannot be
  // opened yields an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // An output stream creates the file but not its folders.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

inline std::vector<std::uint8_t> Fixture(const std::string& name) {
  return ReadBytes(std::filesystem::path(ZV_FIXTURES_DIR) / "saves" / name);
}

}  // namespace TestSupport

#pragma once
// Base of the encrypted save methods: AES-256-CBC with PKCS #7 padding, key and IV from
// PBKDF2-HMAC-SHA1 (1000 iterations) of the pass phrase and salt. The file holds the ciphertext alone.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Tools {

class KVSaveLoadManagerEncrypter {
 public:
  /// The pass phrase the game ships with; files written by earlier releases use it.
  static constexpr std::string_view DefaultKey = "plumTreeOrange";

  KVSaveLoadManagerEncrypter() = default;
  virtual ~KVSaveLoadManagerEncrypter();
  KVSaveLoadManagerEncrypter(const KVSaveLoadManagerEncrypter&) = delete;
  KVSaveLoadManagerEncrypter& operator=(const KVSaveLoadManagerEncrypter&) = delete;

  /// The pass phrase (a setting). Never logged or shown.
  std::string Key{DefaultKey};

 protected:
  /// Appends the ciphertext of `input` to `output`: 16 x (n / 16 + 1) bytes for n input bytes.
  virtual void Encrypt(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
                       std::string_view sKey);
  /// Appends the plaintext to `output`; false with a description in `error` when the input is not
  /// whole blocks or its padding is invalid (the usual sign of a wrong pass phrase).
  virtual bool Decrypt(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
                       std::string_view sKey, std::string& error);

  std::string _saltText = "BrickLanternMoss";

 private:
  // Key (32 bytes) then IV (16 bytes), derived once per pass phrase and salt.
  const std::array<std::uint8_t, 48>& DerivedKey(std::string_view sKey);

  std::string _cachedPassphrase;
  std::string _cachedSalt;
  std::array<std::uint8_t, 48> _cachedKeyIv{};
  bool _cacheValid = false;
};

}  // namespace Korvane::Tools

#pragma once
// The four save methods: plain or encrypted, JSON text or binary object stream.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/save/IKVSaveLoadManagerMethod.h"
#include "tools/save/KVSaveLoadManagerEncrypter.h"

namespace Korvane::Tools {

enum class KVSaveLoadManagerMethods : std::int32_t {
  Json = 0,
  JsonEncrypted = 1,
  Binary = 2,
  BinaryEncrypted = 3
};

class KVSaveLoadManagerMethodJson : public IKVSaveLoadManagerMethod {
 public:
  /// Compact JSON, UTF-8 without byte-order mark; logs the record's type name.
  void Save(const KVSaveObject& objectToSave, KVSaveBytes& saveFile) override;
  /// Logs the text read, then parses it into an object of `objectType`.
  std::optional<KVSaveObject> Load(KVSaveObjectType objectType,
                                   std::span<const std::uint8_t> saveFile) override;

 private:
  std::string _text;  // scratch of Save, kept between saves
};

class KVSaveLoadManagerMethodBinary : public IKVSaveLoadManagerMethod {
 public:
  void Save(const KVSaveObject& objectToSave, KVSaveBytes& saveFile) override;
  std::optional<KVSaveObject> Load(KVSaveObjectType objectType,
                                   std::span<const std::uint8_t> saveFile) override;
};

class KVSaveLoadManagerMethodJsonEncrypted : public KVSaveLoadManagerEncrypter,
                                             public IKVSaveLoadManagerMethod {
 public:
  void Save(const KVSaveObject& objectToSave, KVSaveBytes& saveFile) override;
  /// Nothing (and the error line "[KVSaveLoadManager] Encryption key error: ...") when decryption fails.
  std::optional<KVSaveObject> Load(KVSaveObjectType objectType,
                                   std::span<const std::uint8_t> saveFile) override;

 private:
  // Scratch of Save, kept between saves.
  std::string _text;
  KVSaveBytes _plain;
};

class KVSaveLoadManagerMethodBinaryEncrypted : public KVSaveLoadManagerEncrypter,
                                               public IKVSaveLoadManagerMethod {
 public:
  void Save(const KVSaveObject& objectToSave, KVSaveBytes& saveFile) override;
  /// Nothing (and the error line "[KVSaveLoadManager] Encryption key error: ...") when decryption fails.
  std::optional<KVSaveObject> Load(KVSaveObjectType objectType,
                                   std::span<const std::uint8_t> saveFile) override;

 private:
  KVSaveBytes _plain;  // scratch of Save, kept between saves
};

/// A new method object of the kind; encrypted ones take `key` as their pass phrase.
std::unique_ptr<IKVSaveLoadManagerMethod> CreateSaveLoadMethod(
    KVSaveLoadManagerMethods method, std::string_view key = KVSaveLoadManagerEncrypter::DefaultKey);
/// "json", "json-encrypted", "binary", "binary-encrypted".
std::string_view MethodName(KVSaveLoadManagerMethods method);
/// Accepts the names above and the enumerator names ("JsonEncrypted"), in any case.
std::optional<KVSaveLoadManagerMethods> ParseMethodName(std::string_view name);
bool IsEncrypted(KVSaveLoadManagerMethods method);

}  // namespace Korvane::Tools

/*
 * Turns save objects into bytes and back, as JSON text or a binary stream, either stored directly
 * or passed through encryption. The encrypted methods serialise into a buffer of their own and
 * encrypt that into the caller's; loading decrypts first and parses the result. Three of the four
 * classes keep scratch buffers that Save overwrites, so one such object must not run two saves at
 * once. The functions at the end create a method object from its enum value and convert that value
 * to and from text.
 */
#include "tools/save/KVSaveLoadManagerMethods.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/log/Log.h"
#include "tools/save/KVBinaryStream.h"
#include "tools/save/KVJsonRecord.h"

namespace Korvane::Tools {
namespace {

// `text` is the caller's scratch, kept between saves.
void AppendJson(const KVSaveObject& object, std::string& text, KVSaveBytes& out) {
  // All of `text` is copied to `out` below, so the previous save's JSON has to be gone first.
  text.clear();
  KVJsonRecord::Write(object, text);
  // Bytes already in `out` stay in front of the new ones, which is why the encrypted Save empties
  // `_plain` before calling this.
  out.insert(out.end(), text.begin(), text.end());
}

// The view borrows the bytes without copying them, so the buffer must outlive it.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void LogDecryptionFailure(const std::string& error) {
  Platform::Log::Error("[KVSaveLoadManager] Encryption key error: " + error);
}

}  // namespace

void KVSaveLoadManagerMethodJson::Save(const KVSaveObject& objectToSave, KVSaveBytes& saveFile) {
  AppendJson(objectToSave, _text, saveFile);
  Platform::Log::Information(TypeName(TypeOf(objectToSave)));
}

std::optional<KVSaveObject> KVSaveLoadManagerMethodJson::Load(KVSaveObjectType objectType,
                                                              std::span<const std::uint8_t> saveFile) {
  std::string_view text = AsText(saveFile);
  // The byte-order mark is part of the encoding, not of the text: it is neither logged nor parsed.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Platform::Log::Information(text);
  return KVJsonRecord::Read(objectType, text);
}

void KVSaveLoadManagerMethodBinary::Save(const KVSaveObject& objectToSave, KVSaveBytes& saveFile) {
  KVBinaryStream::Write(objectToSave, saveFile);
}

// The requested type is ignored: the result holds whatever object the stream describes, so a
// caller that needs one type must check which alternative it got.
std::optional<KVSaveObject> KVSaveLoadManagerMethodBinary::Load(KVSaveObjectType,
                                                                std::span<const std::uint8_t> saveFile) {
  return KVBinaryStream::Read(saveFile);
}

void KVSaveLoadManagerMethodJsonEncrypted::Save(const KVSaveObject& objectToSave, KVSaveBytes& saveFile) {
  _plain.clear();
  AppendJson(objectToSave, _text, _plain);
  Encrypt(_plain, saveFile, Key);
}

std::optional<KVSaveObject> KVSaveLoadManagerMethodJsonEncrypted::Load(
    KVSaveObjectType objectType, std::span<const std::uint8_t> saveFile) {
  KVSaveBytes plain;
  std::string error;
  // On failure the caller sees only an empty optional; the cause goes to the log, and the parser
  // never runs on `plain`.
  if (!Decrypt(saveFile, plain, Key, error)) {
    LogDecryptionFailure(error);
    return std::nullopt;
  }
  return KVJsonRecord::Read(objectType, AsText(plain));
}

void KVSaveLoadManagerMethodBinaryEncrypted::Save(const KVSaveObject& objectToSave, KVSaveBytes& saveFile) {
  _plain.clear();
  KVBinaryStream::Write(objectToSave, _plain);
  Encrypt(_plain, saveFile, Key);
}

std::optional<KVSaveObject> KVSaveLoadManagerMethodBinaryEncrypted::Load(
    KVSaveObjectType, std::span<const std::uint8_t> saveFile) {
  KVSaveBytes plain;
  std::string error;
  if (!Decrypt(saveFile, plain, Key, error)) {
    LogDecryptionFailure(error);
    return std::nullopt;
  }
  return KVBinaryStream::Read(plain);
}

std::unique_ptr<IKVSaveLoadManagerMethod> CreateSaveLoadMethod(KVSaveLoadManagerMethods method,
                                                               std::string_view key) {
  switch (method) {
    case KVSaveLoadManagerMethods::Json:
      return std::make_unique<KVSaveLoadManagerMethodJson>();
    case KVSaveLoadManagerMethods::Binary:
      return std::make_unique<KVSaveLoadManagerMethodBinary>();
    case KVSaveLoadManagerMethods::JsonEncrypted: {
      // The pointer keeps its concrete type until Key is set; the return then converts it to the
      // interface. The unencrypted kinds ignore `key`.
      auto m = std::make_unique<KVSaveLoadManagerMethodJsonEncrypted>();
      m->Key = key;
      return m;
    }
    case KVSaveLoadManagerMethods::BinaryEncrypted: {
      auto m = std::make_unique<KVSaveLoadManagerMethodBinaryEncrypted>();
      m->Key = key;
      return m;
    }
  }
  // Reached only by a value outside the enumerators, such as 7 cast from an integer; it gets the
  // unencrypted binary method.
  return std::make_unique<KVSaveLoadManagerMethodBinary>();
}

std::string_view MethodName(KVSaveLoadManagerMethods method) {
  switch (method) {
    case KVSaveLoadManagerMethods::Json:
      return "json";
    case KVSaveLoadManagerMethods::JsonEncrypted:
      return "json-encrypted";
    case KVSaveLoadManagerMethods::Binary:
      return "binary";
    case KVSaveLoadManagerMethods::BinaryEncrypted:
      return "binary-encrypted";
  }
  return "unknown";
}

std::optional<KVSaveLoadManagerMethods> ParseMethodName(std::string_view name) {
  std::string folded;
  // Folding makes "json-encrypted", "JSON_Encrypted" and "JsonEncrypted" all compare as
  // "jsonencrypted". The cast to unsigned char is needed because tolower is undefined for negative
  // char values other than EOF.
  for (char c : name)
    if (c != '-' && c != '_') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (folded == "json") return KVSaveLoadManagerMethods::Json;
  if (folded == "jsonencrypted") return KVSaveLoadManagerMethods::JsonEncrypted;
  if (folded == "binary") return KVSaveLoadManagerMethods::Binary;
  if (folded == "binaryencrypted") return KVSaveLoadManagerMethods::BinaryEncrypted;
  // Spaces are not folded away, so " json" ends here, as does an empty name.
  return std::nullopt;
}

bool IsEncrypted(KVSaveLoadManagerMethods method) {
  return method == KVSaveLoadManagerMethods::JsonEncrypted ||
         method == KVSaveLoadManagerMethods::BinaryEncrypted;
}

}  // namespace Korvane::Tools

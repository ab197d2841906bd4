/*
 * Turns the bytes of a save file into a record plus the format they were in. InspectSave rejects
 * empty input, then follows the caller's format or, without one, probes for a binary stream, then
 * JSON, and decrypts only when neither fits. Both the plain and the decrypted path end in the same
 * binary or JSON readers. A binary stream is read without a type, while JSON needs one settled
 * first.
 */
#include "tools/save/KVSaveFileReader.h"

#include "tools/save/KVBinaryStream.h"
#include "tools/save/KVJsonRecord.h"
#include "tools/save/KVSaveFormatError.h"

namespace Korvane::Tools {
namespace {

// Decrypts without committing to a format and without the methods' log line.
class Decryptor : public KVSaveLoadManagerEncrypter {
 public:
  using KVSaveLoadManagerEncrypter::Decrypt;
};

// The view borrows the bytes, so it must not outlive the buffer behind the span.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Judges by the first significant character alone: a byte order mark, a newline and then '{'
// passes, while blank text fails. Broken JSON can pass too and is left for the reader to reject.
bool LooksLikeJson(std::span<const std::uint8_t> bytes) {
  std::string_view text = AsText(bytes);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const auto first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

KVSaveObject ReadJson(std::span<const std::uint8_t> bytes, const KVSaveInspectOptions& options,
                      std::vector<std::string>& unknownKeys) {
  const std::string_view text = AsText(bytes);
  // The caller's type wins over the file name, and the keys are consulted last.
  std::optional<KVSaveObjectType> type = options.type;
  if (!type) type = RecordTypeOfFileName(options.fileName);
  if (!type) type = KVJsonRecord::GuessType(text);
  if (!type) throw KVSaveFormatError("JSON save: the keys name no known record (give the record type)");
  KVSaveObject object = KVJsonRecord::Read(*type, text);
  unknownKeys = KVJsonRecord::UnknownKeys(*type, text);
  return object;
}

KVSaveObject ReadPlain(bool binary, std::span<const std::uint8_t> bytes, const KVSaveInspectOptions& options,
                       std::vector<std::string>& unknownKeys) {
  return binary ? KVBinaryStream::Read(bytes) : ReadJson(bytes, options, unknownKeys);
}

}  // namespace

// Matches a prefix after the last slash, so "saves/ZentrovanLevelData.swap" still gives LevelData.
std::optional<KVSaveObjectType> RecordTypeOfFileName(std::string_view fileName) {
  if (auto slash = fileName.find_last_of('/'); slash != std::string_view::npos)
    fileName.remove_prefix(slash + 1);
  if (fileName.starts_with("ZentrovanPlayerData")) return KVSaveObjectType::PlayerData;
  if (fileName.starts_with("ZentrovanLevelData")) return KVSaveObjectType::LevelData;
  if (fileName.starts_with("ZentrovanUserSettings")) return KVSaveObjectType::UserSettings;
  return std::nullopt;
}

KVSaveInspection InspectSave(std::span<const std::uint8_t> bytes, const KVSaveInspectOptions& options) {
  if (bytes.empty()) throw KVSaveFormatError("the file is empty");
  std::vector<std::string> unknown;
  if (options.format && !IsEncrypted(*options.format)) {
    const bool binary = *options.format == KVSaveLoadManagerMethods::Binary;
    KVSaveObject object = ReadPlain(binary, bytes, options, unknown);
    return {*options.format, std::move(object), std::move(unknown)};
  }
  // A caller who names an encrypted format skips these probes and goes straight to decryption.
  if (!options.format) {
    if (KVBinaryStream::LooksLikeStream(bytes))
      return {KVSaveLoadManagerMethods::Binary, KVBinaryStream::Read(bytes), {}};
    if (LooksLikeJson(bytes)) {
      KVSaveObject object = ReadJson(bytes, options, unknown);
      return {KVSaveLoadManagerMethods::Json, std::move(object), std::move(unknown)};
    }
  }
  static Decryptor decryptor;  // keeps the derived key between files
  KVSaveBytes plain;
  std::string error;
  if (!decryptor.Decrypt(bytes, plain, options.key, error))
    throw KVSaveFormatError(
        options.format ? "cannot decrypt: " + error
                       : "not a plain save, and it cannot be decrypted with this pass phrase: " + error);
  // Without a given format, decrypted bytes that are no binary stream are taken as JSON, so
  // ReadJson reports anything unreadable.
  const bool binary = options.format ? *options.format == KVSaveLoadManagerMethods::BinaryEncrypted
                                     : KVBinaryStream::LooksLikeStream(plain);
  KVSaveObject object = ReadPlain(binary, plain, options, unknown);
  return {binary ? KVSaveLoadManagerMethods::BinaryEncrypted : KVSaveLoadManagerMethods::JsonEncrypted,
          std::move(object), std::move(unknown)};
}

}  // namespace Korvane::Tools

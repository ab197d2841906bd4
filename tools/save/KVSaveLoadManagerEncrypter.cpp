/*
 * Encrypts and decrypts save bytes with libcrypto, using a key and IV derived from pass phrase and
 * salt. Encrypt and Decrypt both go through DerivedKey, which repeats the slow derivation only
 * when either input has changed. Encrypt keeps one context between calls, while Decrypt makes a
 * new one each time. Both append to the output, and library failures are thrown; Decrypt returns
 * false for bad data.
 */
#include "tools/save/KVSaveLoadManagerEncrypter.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace Korvane::Tools {
namespace {

// Part of the key derivation: another value gives another key, and files already written no longer
// decrypt.
constexpr int Iterations = 1000;
constexpr std::size_t BlockSize = 16;

// The salt is encoded one byte per UTF-16 unit, as an ASCII encoder would: anything outside ASCII becomes
// '?'.
std::string AsciiBytes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      // The two bytes of "é", C3 A9, give one "?": the lead byte adds it and the continuation byte
      // is skipped.
      out += static_cast<char>(c);
    } else if ((c & 0xC0) != 0x80) {
      out += c >= 0xF0 ? "??" : "?";  // four-byte sequences are two UTF-16 units
    }
  }
  return out;
}

const EVP_CIPHER* Cipher() {
  // Fetched once: an implicit fetch on every init costs more than encrypting a save.
  static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  if (!cipher) throw std::runtime_error("AES-256-CBC is not available in libcrypto");
  return cipher;
}

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

Ctx NewCtx() {
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw std::bad_alloc();
  return ctx;
}

}  // namespace

KVSaveLoadManagerEncrypter::~KVSaveLoadManagerEncrypter() {
  EVP_CIPHER_CTX_free(_encryptContext);
  OPENSSL_cleanse(_cachedKeyIv.data(), _cachedKeyIv.size());
  if (!_cachedPassphrase.empty()) OPENSSL_cleanse(_cachedPassphrase.data(), _cachedPassphrase.size());
}

// The reference points at the cache itself, so a later call with another pass phrase or salt
// changes the bytes behind it.
const std::array<std::uint8_t, 48>& KVSaveLoadManagerEncrypter::DerivedKey(std::string_view sKey) {
  if (_cacheValid && _cachedPassphrase == sKey && _cachedSalt == _saltText) return _cachedKeyIv;
  const std::string salt = AsciiBytes(_saltText);
  if (PKCS5_PBKDF2_HMAC(sKey.data(), static_cast<int>(sKey.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        Iterations, EVP_sha1(), static_cast<int>(_cachedKeyIv.size()),
                        _cachedKeyIv.data()) != 1)
    throw std::runtime_error("key derivation failed");
  // Wiped before the assignment, which may free the old buffer or leave the tail of a longer pass
  // phrase in it.
  if (!_cachedPassphrase.empty()) OPENSSL_cleanse(_cachedPassphrase.data(), _cachedPassphrase.size());
  _cachedPassphrase.assign(sKey);
  _cachedSalt = _saltText;
  _cacheValid = true;
  return _cachedKeyIv;
}

void KVSaveLoadManagerEncrypter::Encrypt(std::span<const std::uint8_t> input,
                                         std::vector<std::uint8_t>& output, std::string_view sKey) {
  const auto& keyIv = DerivedKey(sKey);
  // The first save sets the cipher up; later ones only give it the key and IV again.
  const EVP_CIPHER* cipher = nullptr;
  if (_encryptContext == nullptr) {
    _encryptContext = NewCtx().release();
    // Stays null for a context already set up, which tells the init call to keep its cipher.
    cipher = Cipher();
  }
  EVP_CIPHER_CTX* ctx = _encryptContext;
  // A context left half-way by a failure is set up afresh next time.
  auto fail = [this](const char* what) {
    EVP_CIPHER_CTX_free(_encryptContext);
    _encryptContext = nullptr;
    throw std::runtime_error(what);
  };
  if (EVP_EncryptInit_ex2(ctx, cipher, keyIv.data(), keyIv.data() + 32, nullptr) != 1)
    fail("cipher set-up failed");
  const std::size_t start = output.size();
  // Padding adds 1 to 16 bytes, so whole blocks grow by one more: 15 bytes become 16, and 16
  // become 32.
  output.resize(start + (input.size() / BlockSize + 1) * BlockSize);
  int written = 0, last = 0;
  if (EVP_EncryptUpdate(ctx, output.data() + start, &written, input.data(), static_cast<int>(input.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx, output.data() + start + written, &last) != 1)
    fail("encryption failed");
  output.resize(start + static_cast<std::size_t>(written + last));
}

bool KVSaveLoadManagerEncrypter::Decrypt(std::span<const std::uint8_t> input,
                                         std::vector<std::uint8_t>& output, std::string_view sKey,
                                         std::string& error) {
  // CBC output with padding is at least one whole block, so 0 or 20 bytes cannot be valid and are
  // refused before any key is derived.
  if (input.empty() || input.size() % BlockSize != 0) {
    error = input.empty() ? "the data is empty" : "the data is not a whole number of 16-byte blocks";
    return false;
  }
  const auto& keyIv = DerivedKey(sKey);
  Ctx ctx = NewCtx();
  if (EVP_DecryptInit_ex2(ctx.get(), Cipher(), keyIv.data(), keyIv.data() + 32, nullptr) != 1)
    throw std::runtime_error("cipher set-up failed");
  const std::size_t start = output.size();
  // EVP_DecryptUpdate may need up to one block of room beyond its input length.
  output.resize(start + input.size() + BlockSize);
  int written = 0, last = 0;
  if (EVP_DecryptUpdate(ctx.get(), output.data() + start, &written, input.data(),
                        static_cast<int>(input.size())) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), output.data() + start + written, &last) != 1) {
    // Plaintext from the failed attempt is wiped, and the output returns to the length the caller
    // passed in.
    OPENSSL_cleanse(output.data() + start, output.size() - start);
    output.resize(start);
    error = "padding is invalid (wrong pass phrase or damaged data)";
    return false;
  }
  // Drops the spare room and the padding: 32 bytes of input with 5 of padding leave 27.
  output.resize(start + static_cast<std::size_t>(written + last));
  return true;
}

}  // namespace Korvane::Tools

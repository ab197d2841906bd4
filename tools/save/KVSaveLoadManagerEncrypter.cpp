/*
 * Encrypts and decrypts save bytes with mbedTLS, appending the result to the caller's buffer. Both
 * directions get key and IV from `DerivedKey`, which repeats the slow derivation only when the
 * pass phrase or salt differs from the cached pair. Failures inside the library throw, while input
 * that does not decrypt returns false with a description and leaves the output at its former
 * length.
 */
#include "tools/save/KVSaveLoadManagerEncrypter.h"

#include <mbedtls/aes.h>
#include <mbedtls/md.h>
#include <mbedtls/pkcs5.h>
#include <mbedtls/platform_util.h>

#include <algorithm>
#include <stdexcept>

namespace Korvane::Tools {
namespace {

// Part of the file format: with another count the same pass phrase gives another key, and existing
// files no longer decrypt.
constexpr unsigned Iterations = 1000;
constexpr std::size_t BlockSize = 16;

// The salt is encoded one byte per UTF-16 unit, as an ASCII encoder would: anything outside ASCII becomes
// '?'.
std::string AsciiBytes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Continuation bytes match neither branch, so each sequence is answered once, at its lead
    // byte: the two bytes C3 A9 give one '?', a sequence starting with F0 gives two.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c & 0xC0) != 0x80) {
      out += c >= 0xF0 ? "??" : "?";  // four-byte sequences are two UTF-16 units
    }
  }
  return out;
}

// An AES context that wipes its round keys when it goes.
struct Aes {
  mbedtls_aes_context context;
  Aes() { mbedtls_aes_init(&context); }
  ~Aes() { mbedtls_aes_free(&context); }
  Aes(const Aes&) = delete;
  Aes& operator=(const Aes&) = delete;
};

}  // namespace

KVSaveLoadManagerEncrypter::~KVSaveLoadManagerEncrypter() {
  // A plain `memset` just before destruction may be optimised away; `mbedtls_platform_zeroize` is
  // made not to be.
  mbedtls_platform_zeroize(_cachedKeyIv.data(), _cachedKeyIv.size());
  if (!_cachedPassphrase.empty())
    mbedtls_platform_zeroize(_cachedPassphrase.data(), _cachedPassphrase.size());
}

const std::array<std::uint8_t, 48>& KVSaveLoadManagerEncrypter::DerivedKey(std::string_view sKey) {
  // The flag matters for an object that has derived nothing yet: an empty pass phrase and salt
  // would otherwise match its empty cache strings. The result refers to the member, so a later
  // call with another pass phrase changes what it shows.
  if (_cacheValid && _cachedPassphrase == sKey && _cachedSalt == _saltText) return _cachedKeyIv;
  const std::string salt = AsciiBytes(_saltText);
  mbedtls_md_context_t hmac;
  // Initialised before set-up so that the single `mbedtls_md_free` below is valid whichever step
  // fails.
  mbedtls_md_init(&hmac);
  const int status = mbedtls_md_setup(&hmac, mbedtls_md_info_from_type(MBEDTLS_MD_SHA1), 1) != 0
                         ? -1
                         : mbedtls_pkcs5_pbkdf2_hmac(
                               &hmac, reinterpret_cast<const unsigned char*>(sKey.data()), sKey.size(),
                               reinterpret_cast<const unsigned char*>(salt.data()), salt.size(), Iterations,
                               static_cast<std::uint32_t>(_cachedKeyIv.size()), _cachedKeyIv.data());
  mbedtls_md_free(&hmac);
  if (status != 0) throw std::runtime_error("key derivation failed");
  // Wiped before `assign`, which may reallocate and release the old buffer with the former pass
  // phrase still in it.
  if (!_cachedPassphrase.empty())
    mbedtls_platform_zeroize(_cachedPassphrase.data(), _cachedPassphrase.size());
  _cachedPassphrase.assign(sKey);
  _cachedSalt = _saltText;
  _cacheValid = true;
  return _cachedKeyIv;
}

void KVSaveLoadManagerEncrypter::Encrypt(std::span<const std::uint8_t> input,
                                         std::vector<std::uint8_t>& output, std::string_view sKey) {
  const auto& keyIv = DerivedKey(sKey);
  Aes aes;
  if (mbedtls_aes_setkey_enc(&aes.context, keyIv.data(), 256) != 0)
    throw std::runtime_error("cipher set-up failed");
  // PKCS #7: the last block always carries padding, 1 to 16 bytes each holding the count.
  const std::size_t start = output.size();
  // Rounds up to the next whole block, adding a full one when the input already fits: 20 bytes
  // give 32 with 12 of padding, 16 give 32 with 16, and none give 16.
  const std::size_t padded = (input.size() / BlockSize + 1) * BlockSize;
  // The fill value is the padding itself; copying the input then covers the front and leaves the
  // padding at the end. `input` must not point into `output`, since the resize can move the
  // buffer.
  output.resize(start + padded, static_cast<std::uint8_t>(padded - input.size()));
  std::uint8_t* out = output.data() + start;
  if (!input.empty()) std::copy(input.begin(), input.end(), out);
  std::array<std::uint8_t, BlockSize> iv;
  // Bytes 32 to 47 are the IV. CBC updates the IV it is given, so it works on a copy and the
  // cached one stays usable for the next call.
  std::copy(keyIv.begin() + 32, keyIv.end(), iv.begin());
  if (mbedtls_aes_crypt_cbc(&aes.context, MBEDTLS_AES_ENCRYPT, padded, iv.data(), out, out) != 0)
    throw std::runtime_error("encryption failed");
}

bool KVSaveLoadManagerEncrypter::Decrypt(std::span<const std::uint8_t> input,
                                         std::vector<std::uint8_t>& output, std::string_view sKey,
                                         std::string& error) {
  // Also protects the padding check below, which reads the last 16 bytes and so needs at least one
  // block.
  if (input.empty() || input.size() % BlockSize != 0) {
    error = input.empty() ? "the data is empty" : "the data is not a whole number of 16-byte blocks";
    return false;
  }
  const auto& keyIv = DerivedKey(sKey);
  Aes aes;
  if (mbedtls_aes_setkey_dec(&aes.context, keyIv.data(), 256) != 0)
    throw std::runtime_error("cipher set-up failed");
  const std::size_t start = output.size();
  output.resize(start + input.size());
  std::uint8_t* out = output.data() + start;
  std::array<std::uint8_t, BlockSize> iv;
  std::copy(keyIv.begin() + 32, keyIv.end(), iv.begin());
  if (mbedtls_aes_crypt_cbc(&aes.context, MBEDTLS_AES_DECRYPT, input.size(), iv.data(), input.data(), out) !=
      0)
    throw std::runtime_error("decryption failed");
  // Checked without branching on the padding bytes, so their values do not show in the timing.
  const std::uint8_t count = out[input.size() - 1];
  unsigned bad = static_cast<unsigned>(count == 0) | static_cast<unsigned>(count > BlockSize);
  // The loop runs over the whole last block whatever `count` is; for 3, only the last three bytes
  // can set `bad`.
  for (std::size_t i = 0; i < BlockSize; ++i) {
    const unsigned inPadding = static_cast<unsigned>(i < count);
    bad |= inPadding & static_cast<unsigned>(out[input.size() - 1 - i] != count);
  }
  if (bad != 0) {
    // Wiped before shrinking, because `resize` only lowers the length and would leave the rejected
    // plaintext in the buffer.
    mbedtls_platform_zeroize(out, input.size());
    output.resize(start);
    error = "padding is invalid (wrong pass phrase or damaged data)";
    return false;
  }
  // Drops the padding: 32 decrypted bytes with a count of 12 leave 20.
  output.resize(start + input.size() - count);
  return true;
}

}  // namespace Korvane::Tools

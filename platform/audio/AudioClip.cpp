/*
 * Checks a WAV file's header and wraps the file in an AudioClip without decoding its samples. Load
 * passes FromWavBytes to the resource loader as the decoder; FromWavBytes runs ReadLayout to
 * collect the header fields, then FrameCount to judge the format and count the frames. Either step
 * can fail with a reason, which is logged once before nullptr is returned. A clip is created only
 * after both succeed.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace Platform {

namespace {
// Atomic, so clips created on different threads still get different serials. Counting starts at 1,
// so no clip is given 0 here.
std::atomic<std::uint64_t> nextSerial{1};

// Assembles the value byte by byte, lowest first as WAV stores it, so neither the machine's byte
// order nor alignment matters. Bytes 44 AC 00 00 (hex) give 44100. The caller must have checked
// that four bytes are there.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// What the header of a WAV file says about its samples.
struct WavLayout {
  std::uint16_t format = 0;  // after the extensible wrapper is unwrapped
  int channels = 0;
  int frequency = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
  int samplesPerBlock = 0;  // ADPCM formats only
  std::uint32_t dataBytes = 0;
};

constexpr std::uint16_t FormatPcm = 1, FormatMsAdpcm = 2, FormatFloat = 3, FormatALaw = 6, FormatMuLaw = 7,
                        FormatImaAdpcm = 0x11, FormatExtensible = 0xFFFE;

// Walks the chunks. A chunk header may claim any size, so every chunk must fit in the bytes we
// actually have before anything is read from it (a broken or hostile file could ask for gigabytes).
bool ReadLayout(std::span<const std::uint8_t> bytes, WavLayout& wav, std::string& reason) {
  // The smallest header is 12 bytes: "RIFF", a 4-byte size and "WAVE". The size field is not
  // consulted; the bytes at hand set the limit.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    reason = "not a WAV file";
    return false;
  }
  bool format = false, data = false;
  std::size_t offset = 12;
  while (offset + 8 <= bytes.size()) {
    const std::string id(reinterpret_cast<const char*>(bytes.data() + offset), 4);
    const std::uint32_t size = ReadU32(bytes.data() + offset + 4);
    // Cannot wrap below zero, because the loop condition guarantees that the 8-byte chunk header
    // fits.
    const std::size_t left = bytes.size() - offset - 8;
    if (size > left) {
      reason = "chunk \"" + id + "\" claims " + std::to_string(size) + " bytes, the file has " +
               std::to_string(left) + " left";
      return false;
    }
    const std::uint8_t* body = bytes.data() + offset + 8;
    // The first format chunk counts and later ones are skipped; the same goes for data chunks.
    // Other kinds of chunk are stepped over.
    if (id == "fmt " && !format) {
      if (size < 16) {
        reason = "format chunk of " + std::to_string(size) + " bytes";
        return false;
      }
      format = true;
      wav.format = ReadU16(body);
      wav.channels = ReadU16(body + 2);
      // Capped at 2^30 so that the cast to int cannot turn a huge rate negative.
      wav.frequency = static_cast<int>(std::min<std::uint32_t>(ReadU32(body + 4), 1u << 30));
      wav.blockAlign = ReadU16(body + 12);
      wav.bitsPerSample = ReadU16(body + 14);
      const std::uint16_t extra = size >= 18 ? ReadU16(body + 16) : 0;
      // The wrapper keeps the real format at byte 24 of the chunk. The full layout takes 16 basic
      // bytes, 2 for the extra size and 22 extra, hence the 40.
      if (wav.format == FormatExtensible && extra >= 22 && size >= 40) wav.format = ReadU16(body + 24);
      if ((wav.format == FormatMsAdpcm || wav.format == FormatImaAdpcm) && extra >= 2 && size >= 20)
        wav.samplesPerBlock = ReadU16(body + 18);
    } else if (id == "data" && !data) {
      data = true;
      wav.dataBytes = size;
    }
    // A 5-byte chunk moves the offset by 8 + 5 + 1 = 14. If the final pad byte is absent, the
    // offset passes the end and the loop simply stops.
    offset += 8 + static_cast<std::size_t>(size) + (size & 1u);  // chunks are padded to even sizes
  }
  if (!format || !data) {
    reason = format ? "no sample data" : "no format chunk";
    return false;
  }
  return true;
}

// Sample frames in the data chunk, or -1 with the reason when the format cannot be played.
std::int64_t FrameCount(const WavLayout& wav, std::string& reason) {
  if (wav.frequency <= 0 || wav.channels <= 0) {
    reason = "no sample rate or channels";
    return -1;
  }
  switch (wav.format) {
    case FormatPcm:
    case FormatFloat:
    case FormatALaw:
    case FormatMuLaw: {
      // 8-bit A-law and mu-law, 32-bit float and the four PCM widths are accepted; anything else
      // is refused with its bit count and format number.
      const bool known = wav.format == FormatPcm ? wav.bitsPerSample == 8 || wav.bitsPerSample == 16 ||
                                                       wav.bitsPerSample == 24 || wav.bitsPerSample == 32
                         : wav.format == FormatFloat ? wav.bitsPerSample == 32
                                                     : wav.bitsPerSample == 8;
      const int frameBytes = wav.bitsPerSample / 8 * wav.channels;
      if (!known || frameBytes <= 0) {
        reason = std::to_string(wav.bitsPerSample) + "-bit samples of format " + std::to_string(wav.format);
        return -1;
      }
      // 16-bit stereo has 4-byte frames, so 1002 data bytes give 250 frames. The check above also
      // keeps the divisor from being zero.
      return wav.dataBytes / static_cast<std::uint32_t>(frameBytes);  // a cut last frame does not count
    }
    case FormatMsAdpcm:
    case FormatImaAdpcm: {
      // Both values are needed below, blockAlign as a divisor. With 1024-byte blocks of 1012
      // samples, 2500 data bytes hold 2 whole blocks, or 2024 frames.
      if (wav.blockAlign <= 0 || wav.samplesPerBlock <= 0) {
        reason = "compressed samples without a block layout";
        return -1;
      }
      // Only whole blocks decode.
      return static_cast<std::int64_t>(wav.dataBytes / static_cast<std::uint32_t>(wav.blockAlign)) *
             wav.samplesPerBlock;
    }
    default:
      reason = "unsupported sample format " + std::to_string(wav.format);
      return -1;
  }
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  auto decode = [](std::string name, std::span<const std::uint8_t> bytes) -> std::shared_ptr<Asset> {
    return FromWavBytes(std::move(name), bytes);
  };
  // The loader deals in plain Assets; the cast yields nullptr when loading failed or the asset is
  // no AudioClip.
  return std::dynamic_pointer_cast<AudioClip>(Resources::LoadFile("Sound", path, decode));
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    Log::Error("[Audio] Cannot read sound \"" + name + "\": the file is empty");
    return nullptr;
  }
  WavLayout wav;
  std::string reason;
  // FrameCount runs only on a complete layout. Zero frames is not a failure: an empty data chunk
  // makes a clip of length 0.
  const std::int64_t frames = ReadLayout(bytes, wav, reason) ? FrameCount(wav, reason) : -1;
  if (frames < 0) {
    Log::Error("[Audio] Cannot read sound \"" + name + "\": " + reason);
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->SetName(std::move(name));
  // The clip owns a copy of the whole file, header included, so the caller's bytes may go away
  // afterwards.
  clip->_file.assign(bytes.begin(), bytes.end());
  clip->_frequency = wav.frequency;
  clip->_channels = wav.channels;
  clip->_frames = frames;
  // Divided in double and then narrowed: 88200 frames at 44100 per second last 2 s. FrameCount has
  // already refused a rate of zero.
  clip->_length = static_cast<float>(static_cast<double>(frames) / wav.frequency);
  clip->_serial = nextSerial.fetch_add(1);
  return clip;
}

}  // namespace Platform

#include "platform/fingerprint.h"

#include <bit>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint64_t kMultiplier = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kFinal = 0x165667B19E3779F9ull;

std::uint64_t Rotate(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

std::uint64_t LoadWord(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

}  // namespace

void Fingerprint::Mix(std::uint64_t word) {
  state_ = Rotate(state_ ^ (word * kMultiplier), 29) * kFinal;
}

void Fingerprint::Add(std::string_view bytes) {
  length_ += bytes.size();
  size_t at = 0;
  // First the bytes that complete a word begun by the previous piece.
  while (pendingBytes_ != 0 && at < bytes.size()) {
    pending_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at++])) << (8 * pendingBytes_);
    if (++pendingBytes_ == 8) {
      Mix(pending_);
      pending_ = 0;
      pendingBytes_ = 0;
    }
  }
  for (; at + 8 <= bytes.size(); at += 8) Mix(LoadWord(bytes.data() + at));
  for (; at < bytes.size(); ++at)
    pending_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at])) << (8 * pendingBytes_++);
}

std::uint64_t Fingerprint::Value() const {
  std::uint64_t value = state_;
  value = Rotate(value ^ (pending_ * kMultiplier), 29) * kFinal;
  value ^= length_ * kMultiplier;
  value ^= value >> 33;
  value *= kMultiplier;
  value ^= value >> 29;
  return value;
}

}  // namespace platform

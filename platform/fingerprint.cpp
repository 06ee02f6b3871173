#include "platform/fingerprint.h"

#include <algorithm>
#include <bit>
#include <cstddef>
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

inline std::uint64_t Mix(std::uint64_t state, std::uint64_t word) {
  return Rotate(state ^ (word * kMultiplier), 29) * kFinal;
}

}  // namespace

void Fingerprint::MixBlock(const char* block) {
  for (unsigned lane = 0; lane < kLanes; ++lane) lanes_[lane] = Mix(lanes_[lane], LoadWord(block + 8 * lane));
}

void Fingerprint::Add(std::string_view bytes) {
  length_ += bytes.size();
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  // First the bytes that complete a block begun by the previous piece.
  if (pendingBytes_ != 0) {
    const size_t take = std::min<size_t>(kBlock - pendingBytes_, bytes.size());
    std::memcpy(pending_ + pendingBytes_, at, take);
    pendingBytes_ += static_cast<unsigned>(take);
    at += take;
    if (pendingBytes_ < kBlock) return;
    MixBlock(pending_);
    pendingBytes_ = 0;
  }
  // The lanes do not wait for each other: each takes its own word of a block.
  std::uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
  for (; end - at >= static_cast<std::ptrdiff_t>(kBlock); at += kBlock) {
    a = Mix(a, LoadWord(at));
    b = Mix(b, LoadWord(at + 8));
    c = Mix(c, LoadWord(at + 16));
    d = Mix(d, LoadWord(at + 24));
  }
  lanes_[0] = a;
  lanes_[1] = b;
  lanes_[2] = c;
  lanes_[3] = d;
  pendingBytes_ = static_cast<unsigned>(end - at);
  std::memcpy(pending_, at, pendingBytes_);
}

std::uint64_t Fingerprint::Value() const {
  std::uint64_t value = kFinal;
  for (const std::uint64_t lane : lanes_) value = Mix(value, lane);
  // The bytes of the unfinished block, a word at a time, the last one padded
  // with zeros (the length tells them from real zeros).
  char tail[kBlock] = {};
  std::memcpy(tail, pending_, pendingBytes_);
  for (unsigned word = 0; word * 8 < pendingBytes_; ++word) value = Mix(value, LoadWord(tail + 8 * word));
  value ^= length_ * kMultiplier;
  value ^= value >> 33;
  value *= kMultiplier;
  value ^= value >> 29;
  return value;
}

}  // namespace platform

#pragma once
// A 64-bit fingerprint of bytes handed over in pieces of any size: the same
// bytes give the same value however they are split. It tells whether a file
// still holds the bytes that were read or written earlier; it is no
// protection against bytes made to collide on purpose. Four words are mixed
// side by side, so that it keeps up with reading a file from memory.
#include <cstdint>
#include <string_view>

namespace platform {

class Fingerprint {
 public:
  void Add(std::string_view bytes);
  std::uint64_t Value() const;

 private:
  static constexpr unsigned kLanes = 4;
  static constexpr unsigned kBlock = 8 * kLanes;

  void MixBlock(const char* block);

  std::uint64_t lanes_[kLanes] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                                  0x27D4EB2F165667C5ull};
  std::uint64_t length_ = 0;
  char pending_[kBlock] = {};  // the bytes of an unfinished block
  unsigned pendingBytes_ = 0;
};

}  // namespace platform

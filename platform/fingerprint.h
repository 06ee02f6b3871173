#pragma once
// A 64-bit fingerprint of bytes handed over in pieces of any size: the same
// bytes give the same value however they are split. It tells whether a file
// still holds the bytes that were read or written earlier in this run; it is
// no protection against bytes made to collide on purpose.
#include <cstdint>
#include <string_view>

namespace platform {

class Fingerprint {
 public:
  void Add(std::string_view bytes);
  std::uint64_t Value() const;

 private:
  void Mix(std::uint64_t word);

  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
  std::uint64_t length_ = 0;
  std::uint64_t pending_ = 0;  // the bytes of an unfinished word, lowest first
  unsigned pendingBytes_ = 0;
};

}  // namespace platform

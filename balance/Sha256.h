#pragma once
// SHA-256 (FIPS 180-4), for the fingerprints a balance run keeps of what it played: the content
// folder, the program, a shard's rows. Fed in pieces; Hex() ends it.
//
//   Sha256 h;
//   h.Add("abc");
//   std::string digest = h.Hex();  // "ba7816bf..."
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sundae {

class Sha256 {
 public:
  Sha256();
  void Add(std::string_view bytes);
  // The digest as 64 lower-case hexadecimal digits. The object is spent afterwards.
  std::string Hex();

  static std::string Of(std::string_view bytes);

 private:
  void Block(const unsigned char* block);

  std::array<uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};
  size_t pendingSize_ = 0;
  uint64_t length_ = 0;  // bytes added
};

}  // namespace sundae

#pragma once
// A cursor over bytes that came from outside: every read checks what is left first, so no length
// in the data can make it read past the end or allocate. The first failure is kept as a one-line
// reason naming the byte offset; later reads fail too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ks::nrbf {

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  bool ReadU8(uint8_t* value);
  bool ReadI32(int32_t* value);
  // `size` little-endian bytes (1 to 8) as the low bits of `bits`.
  bool ReadBits(int size, uint64_t* bits);
  bool ReadBytes(size_t count, std::string_view* bytes);
  // A length-prefixed UTF-8 string of at most `maxBytes` bytes; the view points into the input.
  bool ReadString(size_t maxBytes, std::string_view* text);

  // Records `reason` (with the current offset) unless a failure is already kept; returns false.
  bool Fail(std::string_view reason);
  bool failed() const { return failed_; }
  const std::string& reason() const { return reason_; }

  size_t offset() const { return offset_; }
  size_t remaining() const { return bytes_.size() - offset_; }
  std::string_view rest() const { return bytes_.substr(offset_); }

 private:
  bool Need(size_t count);

  std::string_view bytes_;
  size_t offset_ = 0;
  bool failed_ = false;
  std::string reason_;
};

}  // namespace ks::nrbf

#pragma once
// How a class record declares one member, shared by the writer and the reader.
#include <cstdint>
#include <string_view>

#include "packages/records/nrbf_enums.h"

namespace ks::nrbf {

// One member's name and type as a class record declares it. `primitive` is used for Primitive
// and PrimitiveArray members, `className` for SystemClass and Class, `libraryId` for Class.
struct MemberType {
  std::string_view name;
  BinaryType type = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::None;
  std::string_view className = {};
  int32_t libraryId = 0;
};

}  // namespace ks::nrbf

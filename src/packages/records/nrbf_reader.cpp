/*
 * Checks and walks a serialized object stream in one forward pass, handing the header, strings and
 * class instances to a Visitor as each is completed. Walk limits the size and starts a Walker,
 * whose ReadStream loops over top-level records; ReadObject sends each to the class, string or
 * array reader, and ReadMemberRecord recurses into it for objects written in place. Ids and
 * references are gathered on the way and compared only after the end record. Callbacks can
 * therefore have run before Walk returns false, so a visitor's results count only once it returns
 * true.
 */
#include "packages/records/nrbf_reader.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "packages/records/byte_reader.h"
#include "packages/records/utf8.h"

namespace ks::nrbf {

namespace {

std::string Num(int64_t value) { return std::to_string(value); }

// Accepts an optional leading minus, at most one point and at least one digit: "-1.50", ".5" and
// "5." pass, while "", "-", ".", "+1" and "1e3" do not.
bool IsDecimalText(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits > 0;
}

// Which record kinds may stand for a member or element of a declared type. A peer writes a
// string member as a string, a null or a reference; only an Object member may hold anything.
bool AllowedFor(BinaryType declared, RecordType record) {
  switch (record) {
    // Nulls and references pass for every declared type here; a run of nulls is measured later,
    // and a reference's target may not have been read yet.
    case RecordType::ObjectNull:
    case RecordType::ObjectNullMultiple:
    case RecordType::ObjectNullMultiple256:
    case RecordType::MemberReference:
      return true;
    case RecordType::BinaryObjectString:
      return declared == BinaryType::String || declared == BinaryType::Object;
    case RecordType::MemberPrimitiveTyped:
      return declared == BinaryType::Object;
    // A ClassWithId record holds only ids and does not say whether its class is a system one, so
    // Class and SystemClass members take the same records.
    case RecordType::ClassWithId:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::SystemClassWithMembersAndTypes:
      return declared == BinaryType::Object || declared == BinaryType::Class || declared == BinaryType::SystemClass;
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
      return declared == BinaryType::Object || declared == BinaryType::ObjectArray ||
             declared == BinaryType::StringArray || declared == BinaryType::PrimitiveArray;
    default:
      return false;
  }
}

// Holds the state of one walk. The ids, libraries and classes only ever accumulate, so an instance
// serves for a single Run.
class Walker {
 public:
  Walker(std::string_view bytes, Visitor& visitor) : in_(bytes), visitor_(visitor) {}

  bool Run(std::string* reason) {
    const bool ok = ReadStream() && CheckIds();
    // Every failure inside ReadStream goes through the reader, so if the reader has not failed,
    // the reason came from CheckIds.
    if (!ok && reason) *reason = in_.failed() ? in_.reason() : streamReason_;
    return ok;
  }

 private:
  // Failures that belong to the whole stream rather than to a byte of it.
  bool FailStream(std::string reason) {
    streamReason_ = std::move(reason);
    return false;
  }

  bool ReadStream() {
    uint8_t type = 0;
    if (!in_.ReadU8(&type)) return false;
    if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
      return in_.Fail("the stream does not start with a header record");
    }
    int32_t headerId = 0, major = 0, minor = 0;
    if (!in_.ReadI32(&rootId_) || !in_.ReadI32(&headerId) || !in_.ReadI32(&major) || !in_.ReadI32(&minor)) {
      return false;
    }
    if (major != 1 || minor != 0) return in_.Fail("unknown format version " + Num(major) + "." + Num(minor));
    // At this point the root id is only a claim; CheckIds confirms at the end that such an object
    // exists.
    visitor_.OnHeader(rootId_);
    for (;;) {
      RecordType record;
      if (!ReadRecordType(&record)) return false;
      if (record == RecordType::MessageEnd) return true;
      int32_t id = 0;
      // Top-level objects start at depth 0, and with no member waiting for them they need no
      // Value.
      if (!ReadObject(record, 0, &id, nullptr)) return false;
    }
  }

  // Runs after the whole stream is read because a reference may name an object that comes later.
  // Sorting puts repeats side by side (3, 1, 3 becomes 1, 3, 3) and is also what the binary
  // searches below depend on.
  bool CheckIds() {
    std::sort(ids_.begin(), ids_.end());
    const auto twice = std::adjacent_find(ids_.begin(), ids_.end());
    if (twice != ids_.end()) return FailStream("object id " + Num(*twice) + " is used twice");
    for (const int32_t ref : refs_) {
      if (!std::binary_search(ids_.begin(), ids_.end(), ref)) {
        return FailStream("a reference names object " + Num(ref) + ", which the stream does not hold");
      }
    }
    if (!std::binary_search(ids_.begin(), ids_.end(), rootId_)) {
      return FailStream("the header names root object " + Num(rootId_) + ", which the stream does not hold");
    }
    return true;
  }

  // The next record's type, after any library records in front of it (a library may precede
  // any object that names it).
  bool ReadRecordType(RecordType* record) {
    for (;;) {
      uint8_t type = 0;
      if (!in_.ReadU8(&type)) return false;
      if (type != static_cast<uint8_t>(RecordType::BinaryLibrary)) {
        *record = static_cast<RecordType>(type);
        return true;
      }
      int32_t libraryId = 0;
      std::string_view name;
      if (!in_.ReadI32(&libraryId) || !in_.ReadString(kMaxStringBytes, &name)) return false;
      // emplace leaves an existing entry alone and reports false, so a second definition can never
      // replace a name already handed out.
      if (!libraries_.emplace(libraryId, name).second)
        return in_.Fail("library id " + Num(libraryId) + " is used twice");
    }
  }

  bool LibraryName(int32_t libraryId, std::string_view* name) {
    const auto it = libraries_.find(libraryId);
    if (it == libraries_.end()) return in_.Fail("library id " + Num(libraryId) + " is not defined before its use");
    *name = it->second;
    return true;
  }

  // An object that has an id: a class instance, a string or an array. `value`, when given, is
  // filled in for an object written in place of a member.
  bool ReadObject(RecordType record, int depth, int32_t* id, Value* value) {
    // Reading recurses for objects inside objects, so this limit bounds the call stack however the
    // data is nested. A depth equal to kMaxNesting is still accepted.
    if (depth > kMaxNesting) return in_.Fail("objects nest deeper than " + Num(kMaxNesting));
    switch (record) {
      case RecordType::ClassWithId:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes:
        if (!ReadClass(record, depth, id)) return false;
        // The member gets only the id; the instance's contents have already gone to the visitor
        // through OnClass.
        if (value) *value = Value{.kind = ValueKind::Object, .id = *id};
        return true;
      case RecordType::BinaryObjectString: {
        std::string_view text;
        if (!in_.ReadI32(id) || !in_.ReadString(kMaxStringBytes, &text)) return false;
        ids_.push_back(*id);
        visitor_.OnString(*id, text);
        if (value) *value = Value{.kind = ValueKind::String, .text = text, .id = *id};
        return true;
      }
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        if (!ReadArray(record, depth, id)) return false;
        if (value) *value = Value{.kind = ValueKind::Object, .id = *id};
        return true;
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembers:
        // Without the member types in the stream, reading the values would need the class
        // itself, and a class named by the data is never looked up.
        return in_.Fail("a class record without member types cannot be read");
      default:
        return in_.Fail(RecordTypeName(record) + " cannot stand where an object belongs");
    }
  }

  // Reads an instance whose class is either declared in this record or, for ClassWithId, taken
  // from the earlier record whose object id is `metadataId`.
  bool ReadClass(RecordType record, int depth, int32_t* id) {
    const ClassInfo* info = nullptr;
    if (record == RecordType::ClassWithId) {
      int32_t metadataId = 0;
      if (!in_.ReadI32(id) || !in_.ReadI32(&metadataId)) return false;
      const auto it = classes_.find(metadataId);
      if (it == classes_.end()) return in_.Fail("class metadata " + Num(metadataId) + " is not defined before its use");
      info = it->second.get();
    } else {
      auto declared = std::make_unique<ClassInfo>();
      if (!ReadClassDeclaration(record, id, declared.get())) return false;
      // Checked here rather than with the other ids at the end: a later ClassWithId must find
      // the one declaration its id names.
      const auto [it, added] = classes_.emplace(*id, std::move(declared));
      if (!added) return in_.Fail("object id " + Num(*id) + " is used twice");
      // The class is registered before its values are read, so a member written in place can
      // already be a ClassWithId of the same class, as in a linked list. A plain pointer is kept
      // because nested declarations may rehash the map and invalidate the iterator.
      info = it->second.get();
    }
    ids_.push_back(*id);
    std::vector<Value> values(info->members.size());
    if (!ReadValues(info->members, depth, values)) return false;
    // Called once all values are in, so objects nested in this one are reported before it.
    // `values` is destroyed when this method returns.
    visitor_.OnClass(*id, *info, values);
    return true;
  }

  bool ReadClassDeclaration(RecordType record, int32_t* id, ClassInfo* info) {
    int32_t count = 0;
    if (!in_.ReadI32(id) || !in_.ReadString(kMaxStringBytes, &info->name) || !in_.ReadI32(&count)) return false;
    // The negative test has to come before the casts to size_t below, where -1 would turn into an
    // enormous count.
    if (count < 0 || count > kMaxMembersPerClass) return in_.Fail("a class declares " + Num(count) + " members");
    declaredMembers_ += count;
    if (declaredMembers_ > kMaxMembersInStream) return in_.Fail("the classes declare too many members in all");
    // Each member takes a name length and a type byte at least.
    if (static_cast<size_t>(count) * 2 > in_.remaining()) return in_.Fail("the stream ends inside a member list");
    info->members.resize(static_cast<size_t>(count));
    // The stream stores members by column, hence three loops: all names, then all type bytes, then
    // the details. For an Int32 `a` and a String `b` that is "a", "b", Primitive, String, and then
    // one detail byte for `a` alone.
    for (MemberType& member : info->members) {
      if (!in_.ReadString(kMaxStringBytes, &member.name)) return false;
    }
    for (MemberType& member : info->members) {
      uint8_t type = 0;
      if (!in_.ReadU8(&type)) return false;
      // Refusing unknown numbers here keeps ReadTypeDetail's default case for types that really
      // carry no detail.
      if (type > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return in_.Fail("unknown member type " + Num(type));
      member.type = static_cast<BinaryType>(type);
    }
    for (MemberType& member : info->members) {
      if (!ReadTypeDetail(&member)) return false;
    }
    // A system class has no library id after its members; trying to read one would consume the
    // first bytes of the values.
    if (record == RecordType::SystemClassWithMembersAndTypes) {
      info->system = true;
      return true;
    }
    int32_t libraryId = 0;
    return in_.ReadI32(&libraryId) && LibraryName(libraryId, &info->libraryName);
  }

  // The extra information some member types carry after the type bytes.
  bool ReadTypeDetail(MemberType* member) {
    switch (member->type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        return ReadPrimitiveType(&member->primitive);
      case BinaryType::SystemClass:
        return in_.ReadString(kMaxStringBytes, &member->className);
      case BinaryType::Class: {
        // The lookup only proves that the library id is defined; the name itself is dropped.
        std::string_view library;
        return in_.ReadString(kMaxStringBytes, &member->className) && in_.ReadI32(&member->libraryId) &&
               LibraryName(member->libraryId, &library);
      }
      default:
        return true;
    }
  }

  bool ReadPrimitiveType(PrimitiveType* type) {
    uint8_t value = 0;
    if (!in_.ReadU8(&value)) return false;
    if (!IsValuePrimitive(value)) return in_.Fail("primitive type " + Num(value) + " cannot hold a value");
    *type = static_cast<PrimitiveType>(value);
    return true;
  }

  // Fixed-size values arrive as raw bits with no sign extension or conversion: an Int16 of -1
  // gives `bits` 0xFFFF, and a Single gives its bit pattern. Decimal and Char arrive in `text`,
  // which points into the input.
  bool ReadPrimitive(PrimitiveType type, Value* value) {
    *value = Value{.kind = ValueKind::Primitive, .primitive = type};
    if (const int size = FixedPrimitiveSize(type); size > 0) return in_.ReadBits(size, &value->bits);
    if (type == PrimitiveType::Decimal) {
      if (!in_.ReadString(kMaxStringBytes, &value->text)) return false;
      if (!IsDecimalText(value->text)) return in_.Fail("a Decimal value is not a decimal number");
      return true;
    }
    if (type == PrimitiveType::Char) {
      // A Char has no length prefix, so its width comes from the UTF-8 bytes themselves, and a
      // result of 0 means there is no valid character here.
      const size_t length = in_.failed() ? 0 : Utf8CharLength(in_.rest());
      if (length == 0) return in_.Fail("a Char value is not one UTF-8 character");
      return in_.ReadBytes(length, &value->text);
    }
    return in_.Fail("primitive type " + Num(static_cast<int>(type)) + " cannot hold a value");
  }

  // Member values in declared order. A run of nulls may stand for several members at once.
  bool ReadValues(const std::vector<MemberType>& members, int depth, std::vector<Value>& values) {
    // Counts members still to be filled by a null record already read. With three String members
    // and a run of 2, the first takes the record and leaves 1, the second becomes null without
    // reading anything, and the third reads its own record.
    int64_t nullsLeft = 0;
    for (size_t i = 0; i < members.size(); ++i) {
      const MemberType& member = members[i];
      if (nullsLeft > 0) {
        // Primitive members are stored as bare values with no record in front, so a null cannot
        // stand for one.
        if (member.type == BinaryType::Primitive) return in_.Fail("a run of nulls covers a primitive member");
        --nullsLeft;
        values[i] = Value{.kind = ValueKind::Null};
        continue;
      }
      if (member.type == BinaryType::Primitive) {
        if (!ReadPrimitive(member.primitive, &values[i])) return false;
        continue;
      }
      int64_t nulls = 0;
      if (!ReadMemberRecord(member.type, depth, &values[i], &nulls)) return false;
      nullsLeft = nulls > 0 ? nulls - 1 : 0;
    }
    // A run of 4 over three members would end here with 1 left.
    if (nullsLeft > 0) return in_.Fail("a run of nulls goes past the last member");
    return true;
  }

  // One record standing for a member or an array element of type `declared`. `nulls` is how
  // many members or elements a null record covers (0 for anything else).
  bool ReadMemberRecord(BinaryType declared, int depth, Value* value, int64_t* nulls) {
    RecordType record;
    if (!ReadRecordType(&record)) return false;
    // Checked before the record's body is read, so a misplaced record is refused before it can
    // reach the visitor or add an id.
    if (!AllowedFor(declared, record)) {
      return in_.Fail(RecordTypeName(record) + " cannot stand for a member of type " + BinaryTypeName(declared));
    }
    *nulls = 0;
    *value = Value{.kind = ValueKind::Null};
    switch (record) {
      case RecordType::ObjectNull:
        *nulls = 1;
        return true;
      case RecordType::ObjectNullMultiple256: {
        uint8_t count = 0;
        if (!in_.ReadU8(&count)) return false;
        *nulls = count;
        break;
      }
      case RecordType::ObjectNullMultiple: {
        int32_t count = 0;
        if (!in_.ReadI32(&count)) return false;
        *nulls = count;
        break;
      }
      case RecordType::MemberReference:
        *value = Value{.kind = ValueKind::Reference};
        if (!in_.ReadI32(&value->id)) return false;
        // Only noted here; CheckIds looks the target up when all ids are known.
        refs_.push_back(value->id);
        return true;
      case RecordType::MemberPrimitiveTyped: {
        PrimitiveType type;
        // ReadPrimitiveType refuses types that hold no value, so a null cannot arrive in this
        // form.
        return ReadPrimitiveType(&type) && ReadPrimitive(type, value);
      }
      default: {
        int32_t id = 0;
        // The one place where depth grows, so it counts objects written inside members or array
        // elements.
        return ReadObject(record, depth + 1, &id, value);
      }
    }
    // Also catches negative counts. Callers treat a count below 1 as "not a null record", so an
    // empty run let through would use up one member or element.
    if (*nulls < 1) return in_.Fail("a run of nulls is empty");
    return true;
  }

  // Brings all four array records down to one element type and a total count, then checks the
  // elements. The array itself is not reported to the visitor, though strings and class instances
  // found inside it are.
  bool ReadArray(RecordType record, int depth, int32_t* id) {
    MemberType element;
    int64_t count = 0;
    if (record == RecordType::BinaryArray) {
      if (!ReadBinaryArrayShape(id, &count, &element)) return false;
    } else {
      int32_t length = 0;
      if (!in_.ReadI32(id) || !in_.ReadI32(&length)) return false;
      if (length < 0) return in_.Fail("an array length is negative");
      count = length;
      if (record == RecordType::ArraySinglePrimitive) {
        element.type = BinaryType::Primitive;
        if (!ReadPrimitiveType(&element.primitive)) return false;
      } else {
        element.type = record == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
      }
    }
    ids_.push_back(*id);
    return ReadElements(element, count, depth);
  }

  bool ReadBinaryArrayShape(int32_t* id, int64_t* count, MemberType* element) {
    uint8_t shape = 0;
    int32_t rank = 0;
    if (!in_.ReadI32(id) || !in_.ReadU8(&shape) || !in_.ReadI32(&rank)) return false;
    if (shape > static_cast<uint8_t>(BinaryArrayType::RectangularOffset))
      return in_.Fail("unknown array shape " + Num(shape));
    // A rank of at least 1 ensures `total` comes from a real length and not from its starting
    // value of 1.
    if (rank < 1 || rank > kMaxNesting) return in_.Fail("an array has rank " + Num(rank));
    const auto kind = static_cast<BinaryArrayType>(shape);
    const bool offsets = kind == BinaryArrayType::SingleOffset || kind == BinaryArrayType::JaggedOffset ||
                         kind == BinaryArrayType::RectangularOffset;
    // Lengths 3 and 4 give 12 elements. A zero length makes the total 0, yet the remaining lengths
    // are still read to keep the stream position right.
    int64_t total = 1;
    for (int32_t i = 0; i < rank; ++i) {
      int32_t length = 0;
      if (!in_.ReadI32(&length)) return false;
      if (length < 0) return in_.Fail("an array length is negative");
      total *= length;
      // Arrays of the reference runtime hold fewer than 2^31 elements; stopping here also keeps
      // the product from overflowing.
      if (total > INT32_MAX) return in_.Fail("an array holds more than 2^31 elements");
    }
    // Lower bounds are read only to step over them; otherwise the element type would be taken from
    // the first of them.
    for (int32_t i = 0; offsets && i < rank; ++i) {
      int32_t lowerBound = 0;
      if (!in_.ReadI32(&lowerBound)) return false;
    }
    uint8_t type = 0;
    if (!in_.ReadU8(&type)) return false;
    if (type > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return in_.Fail("unknown element type " + Num(type));
    element->type = static_cast<BinaryType>(type);
    *count = total;
    return ReadTypeDetail(element);
  }

  bool ReadElements(const MemberType& element, int64_t count, int depth) {
    if (element.type == BinaryType::Primitive) {
      const int size = FixedPrimitiveSize(element.primitive);
      // Every element takes a byte at least, so a count past the bytes left is refused before
      // the loop could spin on it.
      const int64_t least = size > 0 ? size : 1;
      // Dividing the bytes left avoids multiplying the count. Ten Doubles with 79 bytes left are
      // refused, since 79 / 8 = 9.
      if (count > static_cast<int64_t>(in_.remaining()) / least)
        return in_.Fail("an array runs past the end of the stream");
      Value value;
      for (int64_t i = 0; i < count; ++i) {
        if (!ReadPrimitive(element.primitive, &value)) return false;
      }
      return true;
    }
    // No byte count can be checked in advance here, because one null record may cover any number
    // of elements. Each pass reads at least one record, so the loop is bounded by the input and
    // not by `count`.
    int64_t done = 0;
    while (done < count) {
      Value value;
      int64_t nulls = 0;
      if (!ReadMemberRecord(element.type, depth, &value, &nulls)) return false;
      const int64_t covered = nulls > 0 ? nulls : 1;
      // With 5 elements and 3 done, a run of 3 is refused because only 2 are left.
      if (covered > count - done) return in_.Fail("a run of nulls goes past the end of an array");
      done += covered;
    }
    return true;
  }

  ByteReader in_;
  Visitor& visitor_;
  std::string streamReason_;
  int32_t rootId_ = 0;
  std::vector<int32_t> ids_;   // every object id defined, checked for repeats at the end
  std::vector<int32_t> refs_;  // every id referenced, checked against ids_ at the end
  // The names are views into the input, as are those in each ClassInfo, so the input has to
  // outlive the walk.
  std::unordered_map<int32_t, std::string_view> libraries_;
  std::unordered_map<int32_t, std::unique_ptr<ClassInfo>> classes_;  // by the id of the declaring record
  // Summed over all declarations; instances that reuse a class through ClassWithId do not add to
  // it.
  int64_t declaredMembers_ = 0;
};

}  // namespace

// `reason` may be null, and is written only on failure. Text passed to the visitor points into
// `bytes`, so a visitor that keeps it must copy it or keep the input alive.
bool Walk(std::string_view bytes, Visitor& visitor, std::string* reason) {
  if (bytes.size() > kMaxStreamBytes) {
    if (reason) {
      *reason = "the stream of " + Num(static_cast<int64_t>(bytes.size())) + " bytes is over the limit of " +
                Num(static_cast<int64_t>(kMaxStreamBytes));
    }
    return false;
  }
  return Walker(bytes, visitor).Run(reason);
}

}  // namespace ks::nrbf

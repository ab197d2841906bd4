/*
 * Writes a save object as a .NET binary serialization stream and reads such streams back. Write
 * emits the header, the record or list, and an end mark. Reading has two stages: Reader first
 * walks the stream through a bounds-checked Cursor and files libraries, class descriptions and
 * objects by id, then, after the end mark, builds the result from the root id by following
 * references. Class names, member names and types are checked against the game's records before a
 * class's values are read. Names are views into the input bytes, which must outlive the Reader.
 */
#include "tools/save/KVBinaryStream.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "tools/save/KVSaveFormatError.h"
#include "tools/save/detail/RecordFields.h"

namespace Korvane::Tools {
namespace {

// Record types of the format (only those the reader knows how to read or refuse by name).
enum RecordType : std::uint8_t {
  // These numbers are the bytes in the stream, so they must not be renumbered.
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ArraySinglePrimitive = 15,
};

// The kind of each member in a class description, one byte per member. ReadClass takes
// PrimitiveArray as the highest valid value, so a new entry above it would need that check
// changed.
enum BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum PrimitiveType : std::uint8_t { Boolean = 1, Int32 = 8 };

constexpr std::string_view LibraryName = "Zentrovan, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view ListClassName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
// Limits the recursion from ReadReference through ReadObject, so a deeply nested stream ends in a
// format error and not in an exhausted stack. Top-level objects have depth 0; depth 8 is still
// read and depth 9 fails.
constexpr int MaxNesting = 8;

// ---------------------------------------------------------------- writing

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : _out(out) {}

  void U8(std::uint8_t v) { _out.push_back(v); }
  void I32(std::int32_t v) {
    // Goes through unsigned so that the shifts are plain bit moves. The low byte comes first: 258
    // becomes 02 01 00 00 and -1 becomes FF FF FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    _out.insert(_out.end(), {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)});
  }
  void String(std::string_view s) {
    // The length counts bytes, not characters, and is stored seven bits at a time, low bits first,
    // with the top bit set while more follow. A length of 200 is written as C8 01.
    auto length = static_cast<std::uint32_t>(s.size());
    while (length >= 0x80) {
      U8(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    U8(static_cast<std::uint8_t>(length));
    _out.insert(_out.end(), s.begin(), s.end());
  }

  void Header() {
    // One byte and four integers make 17 bytes. LooksLikeStream depends on this layout, and the
    // root id of 1 must match the id Write gives the outermost object.
    U8(SerializedStreamHeader);
    I32(1);   // root id
    I32(-1);  // header id
    I32(1);   // major version
    I32(0);   // minor version
  }

  // The list object and its backing array, ids `listId` and `listId + 1`.
  void List(const KVIntList& list, std::int32_t listId) {
    // Used in two places: as the root with ids 1 and 2, or behind a record with ids 3 and 4.
    U8(SystemClassWithMembersAndTypes);
    I32(listId);
    String(ListClassName);
    I32(3);
    String("_items");
    String("_size");
    String("_version");
    // All three member kinds come first, then the extra type byte of each member in the same
    // order. ReadClass reads them back in two separate loops for this reason.
    U8(PrimitiveArray);
    U8(Primitive);
    U8(Primitive);
    U8(Int32);
    U8(Int32);
    U8(Int32);
    // The array is not written inline; this reference points forward to the array record after the
    // list's own values.
    U8(MemberReference);
    I32(listId + 1);
    I32(list.Count());
    I32(list.Version());

    U8(ArraySinglePrimitive);
    I32(listId + 1);
    // The whole storage is written, unused slots included: a list of 3 items with room for 4
    // stores 4 integers. The declared length comes from Capacity() and the items from Storage(),
    // so the two must agree or the stream goes out of step.
    I32(list.Capacity());
    U8(Int32);
    for (std::int32_t item : list.Storage()) I32(item);
  }

  template <class R>
  void Record(const R& record, std::string_view className) {
    // The root record takes id 1 and the list's array takes listId + 1, so ids 1 to 4 are all used
    // when a record holds a list.
    constexpr std::int32_t libraryId = 2;
    constexpr std::int32_t listId = 3;
    U8(BinaryLibrary);
    I32(libraryId);
    String(LibraryName);

    U8(ClassWithMembersAndTypes);
    I32(1);
    String(className);
    // The count stands before the names in the stream, so the fields are counted in a pass of
    // their own. This and the passes below rely on ForEachField visiting the fields in one fixed
    // order.
    std::int32_t count = 0;
    detail::ForEachField(record, [&](std::string_view, const auto&) { ++count; });
    I32(count);
    detail::ForEachField(record, [&](std::string_view name, const auto&) { String(name); });
    detail::ForEachField(record, [&](std::string_view, const auto& field) {
      using F = std::decay_t<decltype(field)>;
      U8(std::is_same_v<F, KVIntList> ? SystemClass : Primitive);
    });
    // The extra type information: a class name for a list, a primitive type byte for the others.
    // It must follow the kinds of all members, not be interleaved with them.
    detail::ForEachField(record, [&](std::string_view, const auto& field) {
      using F = std::decay_t<decltype(field)>;
      if constexpr (std::is_same_v<F, KVIntList>)
        String(ListClassName);
      else
        U8(std::is_same_v<F, bool> ? Boolean : Int32);
    });
    I32(libraryId);
    // Holds one list, and the reference always uses listId, so a record may have at most one
    // KVIntList field. A second would need its own id and body.
    const KVIntList* list = nullptr;
    detail::ForEachField(record, [&](std::string_view, const auto& field) {
      using F = std::decay_t<decltype(field)>;
      if constexpr (std::is_same_v<F, KVIntList>) {
        U8(MemberReference);
        I32(listId);
        list = &field;
      } else if constexpr (std::is_same_v<F, bool>) {
        U8(field ? 1 : 0);
      } else {
        I32(field);
      }
    });
    // The list body can be written only now, because the record's values must follow one another
    // without a break.
    if (list) List(*list, listId);
  }

 private:
  std::vector<std::uint8_t>& _out;
};

// ---------------------------------------------------------------- reading

[[noreturn]] void Fail(const std::string& message) {
  throw KVSaveFormatError("binary save: " + message);
}

// Reads forward through the bytes. Each read calls Need before it moves, so _pos never passes the
// end and Remaining cannot wrap below zero. Copying a Cursor gives an independent position, which
// ReadReference uses to look ahead.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

  std::size_t Offset() const { return _pos; }
  std::size_t Remaining() const { return _bytes.size() - _pos; }

  void Need(std::size_t n, const char* what) const {
    // Compares with what is left instead of adding n to the position, so a huge n cannot overflow
    // the sum.
    if (n > Remaining())
      Fail("stream ends at byte " + std::to_string(_bytes.size()) + " inside " + what + " (needs " +
           std::to_string(n) + " bytes, " + std::to_string(Remaining()) + " remain)");
  }
  std::uint8_t U8(const char* what) {
    Need(1, what);
    return _bytes[_pos++];
  }
  std::int32_t I32(const char* what) {
    Need(4, what);
    // Each byte is widened to 32 unsigned bits before shifting; a byte of 0x80 or more shifted by
    // 24 would not fit a signed int.
    const std::uint32_t u = static_cast<std::uint32_t>(_bytes[_pos]) |
                            static_cast<std::uint32_t>(_bytes[_pos + 1]) << 8 |
                            static_cast<std::uint32_t>(_bytes[_pos + 2]) << 16 |
                            static_cast<std::uint32_t>(_bytes[_pos + 3]) << 24;
    _pos += 4;
    return static_cast<std::int32_t>(u);
  }
  // A 7-bit length-prefixed UTF-8 string, viewed in place.
  std::string_view String(const char* what) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) Fail(std::string("bad string length in ") + what);
      const std::uint8_t b = U8(what);
      // The fifth byte may supply only bits 28 to 30 and must be the last, which keeps the length
      // at or below 0x7FFFFFFF. C8 01 gives 0x48 + (1 << 7) = 200.
      if (shift == 28 && (b & 0xF8) != 0) Fail(std::string("bad string length in ") + what);
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    Need(length, what);
    std::string_view s(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
    _pos += length;
    return s;
  }

 private:
  std::span<const std::uint8_t> _bytes;
  std::size_t _pos = 0;
};

enum class ClassKind { PlayerData, LevelData, UserSettings, IntList };
enum class FieldKind { Int32, Boolean, IntList, ListItems };

struct MemberInfo {
  std::string_view name;
  FieldKind kind;
};

// Members stand in stream order, which may differ from the order of the game's fields. Values are
// read in this order and later matched by name.
struct ClassInfo {
  ClassKind kind;
  std::vector<MemberInfo> members;
};

// A member value as read: a primitive, a null, or a reference to an object by id.
struct Value {
  // The tag says how to take number: the integer itself, 0 or 1 for a flag, or an object id for
  // Ref. For Null it is 0 and means nothing.
  enum class Tag { Missing, Int, Bool, Null, Ref } tag = Tag::Missing;
  std::int32_t number = 0;
};

struct StoredObject {
  const ClassInfo* info = nullptr;  // null for an integer array
  std::vector<Value> values;        // per member of `info`
  std::vector<std::int32_t> items;  // the integer array's elements
};

// Makes text from the stream fit for an error message: bytes outside printable ASCII become '?',
// and anything past 200 bytes is cut and marked with "...".
std::string Quoted(std::string_view s) {
  std::string out = "'";
  for (char c : s.substr(0, 200)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  if (s.size() > 200) out += "...";
  return out + "'";
}

// Which field kind a member of a known class has; fails for names the class does not have.
FieldKind KindOfMember(ClassKind kind, std::string_view className, std::string_view member) {
  // Looks the name up by visiting the fields of a default record, so the accepted names and kinds
  // follow the same field list the Writer uses. A field added to a record is known here without
  // further change.
  auto find = [&](const auto& record) -> std::optional<FieldKind> {
    std::optional<FieldKind> found;
    detail::ForEachField(record, [&](std::string_view name, const auto& field) {
      using F = std::decay_t<decltype(field)>;
      if (name != member) return;
      if constexpr (std::is_same_v<F, KVIntList>)
        found = FieldKind::IntList;
      else if constexpr (std::is_same_v<F, bool>)
        found = FieldKind::Boolean;
      else
        found = FieldKind::Int32;
    });
    return found;
  };
  std::optional<FieldKind> found;
  switch (kind) {
    case ClassKind::PlayerData:
      found = find(KVPlayerData{});
      break;
    case ClassKind::LevelData:
      found = find(KVLevelData{});
      break;
    case ClassKind::UserSettings:
      found = find(KVUserSettings{});
      break;
    case ClassKind::IntList:
      if (member == "_items")
        found = FieldKind::ListItems;
      else if (member == "_size" || member == "_version")
        found = FieldKind::Int32;
      break;
  }
  if (!found) Fail("class " + Quoted(className) + " has no member " + Quoted(member));
  return *found;
}

// Well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      length = 2;
      code = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3;
      code = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4;
      code = b & 0x07;
    } else {
      return false;
    }
    // Checked before the continuation bytes are touched, so a sequence cut off by the end of the
    // text is refused and not read past.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = code << 6 | (c & 0x3F);
    }
    // Indexed by sequence length; entries 0 and 1 are unused. C3 A9 decodes to 0xE9, above the
    // two-byte minimum of 0x80, and passes; C0 80 decodes to 0 and is refused as overlong.
    constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// The library of the game's record classes, by simple name: any version, culture or key is accepted.
constexpr std::string_view GameLibrary = "Zentrovan";
constexpr std::string_view ListPrefix = "System.Collections.Generic.List`1[[System.Int32, ";

std::string_view SimpleNameOf(std::string_view displayName) {
  const auto comma = displayName.find(',');
  std::string_view simple = displayName.substr(0, comma);
  while (!simple.empty() && simple.back() == ' ') simple.remove_suffix(1);
  return simple;
}

// The generic list of 32-bit integers, as the .NET Framework or .NET names it.
bool IsIntListClassName(std::string_view className) {
  if (!className.starts_with(ListPrefix) || !className.ends_with("]]")) return false;
  const std::string_view library = SimpleNameOf(className.substr(ListPrefix.size()));
  return library == "mscorlib" || library == "System.Private.CoreLib";
}

// A record by its exact class name (the game's classes have no namespace); the list by its full type
// name. Anything else is refused here, before any of its members is read.
ClassKind KindOfClass(std::string_view className, bool systemClass) {
  // The record type decides which names are possible: a list must come as a system class and a
  // game record as a class with a library. Either name under the other record type is refused.
  if (systemClass) {
    if (IsIntListClassName(className)) return ClassKind::IntList;
  } else {
    if (className == "KVPlayerData") return ClassKind::PlayerData;
    if (className == "KVLevelData") return ClassKind::LevelData;
    if (className == "KVUserSettings") return ClassKind::UserSettings;
  }
  Fail("unsupported class " + Quoted(className) +
       " (only KVPlayerData, KVLevelData, KVUserSettings and a list of integers are read)");
}

std::size_t MemberCountOf(ClassKind kind) {
  std::size_t count = 0;
  auto counter = [&](std::string_view, const auto&) { ++count; };
  static const KVPlayerData player{};
  static const KVLevelData level{};
  static const KVUserSettings settings{};
  switch (kind) {
    case ClassKind::PlayerData:
      detail::ForEachField(player, counter);
      break;
    case ClassKind::LevelData:
      detail::ForEachField(level, counter);
      break;
    case ClassKind::UserSettings:
      detail::ForEachField(settings, counter);
      break;
    case ClassKind::IntList:
      // Must equal the number of names KindOfMember accepts for a list: _items, _size and
      // _version.
      count = 3;
      break;
  }
  return count;
}

// Reads one stream, once: Read uses up the cursor and fills the tables below, and objects are
// linked only after the whole stream has been parsed.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : _in(bytes) {}

  KVSaveObject Read() {
    if (_in.U8("the stream header") != SerializedStreamHeader) Fail("not a binary object stream (no header)");
    // Only remembered here; the root object has not been read yet and is looked up after the end
    // mark.
    const std::int32_t rootId = _in.I32("the stream header");
    _in.I32("the stream header");  // header id, unused by readers
    const std::int32_t major = _in.I32("the stream header");
    const std::int32_t minor = _in.I32("the stream header");
    if (major != 1 || minor != 0)
      Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));

    for (;;) {
      // Taken before the type byte is read, so the message gives the position of the record
      // itself.
      const std::size_t at = _in.Offset();
      const std::uint8_t type = _in.U8("a record type");
      if (type == MessageEnd) break;
      if (type == BinaryLibrary)
        ReadLibrary();
      else if (!ReadObject(type, 0))
        Fail("unexpected record type " + std::to_string(type) + " at byte " + std::to_string(at));
    }
    if (_in.Remaining() != 0)
      Fail(std::to_string(_in.Remaining()) + " unexpected bytes after the end of the stream");
    return BuildRoot(rootId);
  }

 private:
  void ReadLibrary() {
    const std::int32_t id = _in.I32("a library record");
    const std::string_view name = _in.String("a library name");
    // The runtime that wrote the stream cannot load a library by such a name, so it refuses the file.
    if (!IsUtf8(name)) Fail("library id " + std::to_string(id) + " has a name that is not valid UTF-8");
    if (!_libraries.emplace(id, name).second) Fail("library id " + std::to_string(id) + " declared twice");
  }

  void AddObject(std::int32_t id, StoredObject object) {
    // An object nested inline is added before the one that holds it, because ReadMembers files its
    // object last. A clash of ids therefore shows up at whichever is finished second.
    if (!_objects.emplace(id, std::move(object)).second)
      Fail("object id " + std::to_string(id) + " used twice");
  }

  // Reads an object record of the given type; false if `type` is not an object record we read.
  bool ReadObject(std::uint8_t type, int depth) {
    if (depth > MaxNesting) Fail("objects nested too deeply");
    switch (type) {
      case ClassWithMembersAndTypes:
      case SystemClassWithMembersAndTypes:
        // The two types share one layout, except that a class with a library ends its description
        // with a library id.
        ReadClass(type == ClassWithMembersAndTypes, depth);
        return true;
      case ClassWithId:
        ReadClassWithId(depth);
        return true;
      case ArraySinglePrimitive:
        ReadPrimitiveArray();
        return true;
      case BinaryArray:
        ReadBinaryArray();
        return true;
      case ClassWithMembers:
      case SystemClassWithMembers:
        Fail("class records without member types are not supported");
      case BinaryObjectString:
        Fail("string objects are not supported");
      case MemberPrimitiveTyped:
        Fail("boxed primitive values are not supported");
      default:
        return false;
    }
  }

  void ReadClass(bool withLibrary, int depth) {
    const std::int32_t id = _in.I32("a class record");
    const std::string_view className = _in.String("a class name");
    const std::int32_t count = _in.I32("a member count");
    // Each member takes at least a name length and a type byte.
    if (count < 0 || static_cast<std::size_t>(count) > _in.Remaining() / 2)
      Fail("class " + Quoted(className) + " declares " + std::to_string(count) +
           " members, more than the stream holds");
    std::vector<std::string_view> names;
    // The check above keeps count to half of the remaining bytes, so a false count cannot cause a
    // huge reservation: 1000 members with 500 bytes left fail before this line.
    names.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) names.push_back(_in.String("a member name"));

    const ClassKind kind = KindOfClass(className, !withLibrary);
    // The right count, no repeated name and no unknown name together mean that each member occurs
    // exactly once. BuildList and BuildRecord rely on this and do not check for absent members.
    if (names.size() != MemberCountOf(kind))
      Fail("class " + Quoted(className) + " has " + std::to_string(names.size()) + " members, not the " +
           std::to_string(MemberCountOf(kind)) + " of the game's record");
    // The reference stays in use while ReadMembers runs, and a nested class may append to _classes
    // during that time. The container must therefore keep its elements in place.
    ClassInfo& info = _classes.emplace_back();
    info.kind = kind;
    for (std::size_t i = 0; i < names.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j)
        if (names[j] == names[i])
          Fail("class " + Quoted(className) + " names member " + Quoted(names[i]) + " twice");
      info.members.push_back({names[i], KindOfMember(kind, className, names[i])});
    }

    std::vector<std::uint8_t> binaryTypes;
    for (std::int32_t i = 0; i < count; ++i) {
      const std::uint8_t bt = _in.U8("member types");
      if (bt > PrimitiveArray) Fail("unknown member type " + std::to_string(bt));
      binaryTypes.push_back(bt);
    }
    for (std::size_t i = 0; i < info.members.size(); ++i) {
      const MemberInfo& member = info.members[i];
      std::uint8_t primitive = 0;
      std::string_view typeName;
      // Each kind is followed by its own extra data, which must be consumed exactly or the next
      // member is read from the wrong place. Kinds in the default branch have none.
      switch (binaryTypes[i]) {
        case Primitive:
        case PrimitiveArray:
          primitive = _in.U8("member type information");
          break;
        case SystemClass:
          typeName = _in.String("member type information");
          break;
        case Class:
          // The name is read just to move past it: CheckMemberType accepts no field of kind Class,
          // so the stream is refused anyway.
          _in.String("member type information");
          CheckLibrary(_in.I32("member type information"));
          break;
        default:
          break;
      }
      CheckMemberType(className, member, binaryTypes[i], primitive, typeName);
    }
    if (withLibrary) {
      const std::int32_t library = _in.I32("a class record's library id");
      CheckLibrary(library);
      // The lookup with at() cannot fail, since CheckLibrary has just confirmed the id.
      if (SimpleNameOf(_libraries.at(library)) != GameLibrary)
        Fail("class " + Quoted(className) + " of library " + Quoted(_libraries.at(library)) +
             " is not one of the game's records");
    }

    // Registered before the values are read, so that an object nested among them can already refer
    // to this description by id.
    _metadata[id] = &info;
    ReadMembers(id, info, depth);
  }

  void ReadClassWithId(int depth) {
    const std::int32_t id = _in.I32("a class record");
    const std::int32_t metadataId = _in.I32("a class record");
    // This record carries no description and borrows that of an earlier object, so the earlier one
    // must already have been met in the stream.
    auto found = _metadata.find(metadataId);
    if (found == _metadata.end())
      Fail("class record refers to unknown class id " + std::to_string(metadataId));
    ReadMembers(id, *found->second, depth);
  }

  void CheckLibrary(std::int32_t id) const {
    if (!_libraries.contains(id)) Fail("reference to undeclared library id " + std::to_string(id));
  }

  static void CheckMemberType(std::string_view className, const MemberInfo& member, std::uint8_t binaryType,
                              std::uint8_t primitive, std::string_view typeName) {
    // The kind wanted by the game's field must agree with the kind the stream declares.
    // ReadMembers then picks how many bytes to read from the field kind alone, so a mismatch let
    // through here would misread all that follows.
    bool ok = false;
    switch (member.kind) {
      case FieldKind::Int32:
        ok = binaryType == Primitive && primitive == Int32;
        break;
      case FieldKind::Boolean:
        ok = binaryType == Primitive && primitive == Boolean;
        break;
      case FieldKind::IntList:
        if (binaryType == SystemClass && !IsIntListClassName(typeName))
          Fail("member " + Quoted(member.name) + " of " + Quoted(className) + " is of class " +
               Quoted(typeName) + ", not a list of integers");
        ok = binaryType == SystemClass;
        break;
      case FieldKind::ListItems:
        ok = binaryType == PrimitiveArray && primitive == Int32;
        break;
    }
    if (!ok) Fail("member " + Quoted(member.name) + " of " + Quoted(className) + " has an unexpected type");
  }

  void ReadMembers(std::int32_t id, const ClassInfo& info, int depth) {
    // Built locally and filed only when complete, since reading an inline member can add other
    // objects to the table meanwhile.
    StoredObject object;
    object.info = &info;
    for (const MemberInfo& member : info.members) {
      Value value;
      switch (member.kind) {
        case FieldKind::Int32:
          value = {Value::Tag::Int, _in.I32("a member value")};
          break;
        case FieldKind::Boolean: {
          const std::uint8_t b = _in.U8("a member value");
          if (b > 1) Fail("flag " + Quoted(member.name) + " holds " + std::to_string(b) + ", not 0 or 1");
          value = {Value::Tag::Bool, b};
          break;
        }
        case FieldKind::IntList:
        case FieldKind::ListItems:
          value = ReadReference(depth);
          break;
      }
      // Runs once for each member, which keeps values[i] paired with members[i] of the class.
      object.values.push_back(value);
    }
    AddObject(id, std::move(object));
  }

  // The value of a member that holds an object: a reference, a null, or the object itself inline.
  Value ReadReference(int depth) {
    // A library record may stand in front of the value; it is filed and the loop goes on to the
    // next record. The other branches return or fail.
    for (;;) {
      const std::size_t at = _in.Offset();
      const std::uint8_t type = _in.U8("a member value");
      if (type == MemberReference) return {Value::Tag::Ref, _in.I32("a member reference")};
      if (type == ObjectNull) return {Value::Tag::Null, 0};
      if (type == BinaryLibrary) {
        ReadLibrary();
        continue;
      }
      // An inline object: its id follows the record type.
      Cursor peek = _in;
      // Reads the id from the copy, leaving _in where ReadObject expects it. This works because
      // each object record ReadObject accepts begins with its id.
      const std::int32_t id = peek.I32("an object id");
      if (!ReadObject(type, depth + 1))
        Fail("unexpected record type " + std::to_string(type) + " at byte " + std::to_string(at));
      return {Value::Tag::Ref, id};
    }
  }

  void ReadItems(std::int32_t id, std::int32_t length) {
    if (length < 0) Fail("array of negative length");
    // Must come before the resize: a length of 1000000 has to be backed by 4000000 remaining bytes
    // before memory is taken for it. The negative check above has to precede the conversion to an
    // unsigned size.
    _in.Need(static_cast<std::size_t>(length) * 4, "an integer array");
    StoredObject array;
    array.items.resize(static_cast<std::size_t>(length));
    for (std::int32_t& item : array.items) item = _in.I32("an integer array");
    AddObject(id, std::move(array));
  }

  void ReadPrimitiveArray() {
    const std::int32_t id = _in.I32("an array record");
    const std::int32_t length = _in.I32("an array record");
    const std::uint8_t primitive = _in.U8("an array record");
    if (primitive != Int32) Fail("unsupported array of primitive type " + std::to_string(primitive));
    ReadItems(id, length);
  }

  void ReadBinaryArray() {
    const std::int32_t id = _in.I32("an array record");
    const std::uint8_t arrayType = _in.U8("an array record");
    const std::int32_t rank = _in.I32("an array record");
    // Tested before the length is read, because an array of higher rank would carry one length per
    // dimension.
    if (arrayType != 0 || rank != 1) Fail("only single-dimension arrays are supported");
    const std::int32_t length = _in.I32("an array record");
    const std::uint8_t itemType = _in.U8("an array record");
    // The extra type byte exists only for primitive items, so it is read only then; other item
    // kinds are refused on the next line.
    const std::uint8_t primitive = itemType == Primitive ? _in.U8("an array record") : 0;
    if (itemType != Primitive || primitive != Int32) Fail("only arrays of integers are supported");
    ReadItems(id, length);
  }

  const StoredObject& Find(std::int32_t id) const {
    // Called only while building the result, when all objects are filed, so a reference may point
    // to an object that came later in the stream.
    auto found = _objects.find(id);
    if (found == _objects.end()) Fail("reference to missing object " + std::to_string(id));
    return found->second;
  }

  KVIntList BuildList(const StoredObject& list) const {
    const Value* items = nullptr;
    const Value* size = nullptr;
    const Value* version = nullptr;
    // ReadClass let through only the three list members, once each, so any name other than _items
    // and _size is _version and all three pointers are set after the loop.
    for (std::size_t i = 0; i < list.info->members.size(); ++i) {
      const std::string_view name = list.info->members[i].name;
      (name == "_items" ? items : name == "_size" ? size : version) = &list.values[i];
    }
    if (items->tag != Value::Tag::Ref) Fail("integer list without storage");
    const StoredObject& array = Find(items->number);
    if (array.info) Fail("integer list storage is not an integer array");
    // Size may be smaller than the storage, as spare slots are stored too: 3 of 4 passes and 5 of
    // 4 fails. The sign is tested first so the conversion to unsigned is sound.
    if (size->number < 0 || static_cast<std::size_t>(size->number) > array.items.size())
      Fail("integer list size " + std::to_string(size->number) + " exceeds its storage of " +
           std::to_string(array.items.size()));
    return KVIntList::FromStorage(array.items, size->number, version->number);
  }

  template <class R>
  R BuildRecord(const StoredObject& object) const {
    R record;
    detail::ForEachField(record, [&](std::string_view name, auto& field) {
      using F = std::decay_t<decltype(field)>;
      for (std::size_t i = 0; i < object.info->members.size(); ++i) {
        // Matching by name lets the stream list the members in any order.
        if (object.info->members[i].name != name) continue;
        const Value& value = object.values[i];
        if constexpr (std::is_same_v<F, KVIntList>) {
          if (value.tag == Value::Tag::Null) {
            field = KVIntList{};  // an absent list reads as an empty one
          } else {
            // A list member comes from ReadReference as Null or Ref, so at this point the number
            // is an object id.
            const StoredObject& list = Find(value.number);
            if (!list.info || list.info->kind != ClassKind::IntList)
              Fail("member " + Quoted(name) + " does not refer to a list of integers");
            field = BuildList(list);
          }
        } else if constexpr (std::is_same_v<F, bool>) {
          field = value.number != 0;
        } else {
          field = value.number;
        }
      }
    });
    return record;
  }

  KVSaveObject BuildRoot(std::int32_t rootId) const {
    const StoredObject& root = Find(rootId);
    // Has to be tested before the switch, because an array has no class description to read a kind
    // from.
    if (!root.info) Fail("the root object is an array, not a save record");
    switch (root.info->kind) {
      case ClassKind::PlayerData:
        return BuildRecord<KVPlayerData>(root);
      case ClassKind::LevelData:
        return BuildRecord<KVLevelData>(root);
      case ClassKind::UserSettings:
        return BuildRecord<KVUserSettings>(root);
      case ClassKind::IntList:
        return BuildList(root);
    }
    // The switch returns for each ClassKind; this call, which does not return, closes the function
    // for a value outside the enum.
    Fail("unreachable");
  }

  Cursor _in;
  std::deque<ClassInfo> _classes;  // stable addresses for _metadata and objects
  std::unordered_map<std::int32_t, const ClassInfo*> _metadata;
  std::unordered_map<std::int32_t, StoredObject> _objects;
  std::unordered_map<std::int32_t, std::string_view> _libraries;  // id -> display name
};

}  // namespace

namespace KVBinaryStream {

// Appends to out and leaves what it already holds in place. The outermost object gets id 1 in both
// branches, as the header announces.
void Write(const KVSaveObject& object, std::vector<std::uint8_t>& out) {
  Writer writer(out);
  writer.Header();
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, KVIntList>)
          writer.List(value, 1);
        else
          writer.Record(value, TypeName(SaveObjectTypeOf<T>()));
      },
      object);
  writer.U8(MessageEnd);
}

KVSaveObject Read(std::span<const std::uint8_t> bytes) {
  return Reader(bytes).Read();
}

bool LooksLikeStream(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t versions[] = {1, 0, 0, 0, 0, 0, 0, 0};
  // Compares the leading zero byte and the version numbers 1 and 0 at bytes 9 to 16. The root and
  // header ids in bytes 1 to 8 are not looked at, and a match does not mean that Read will accept
  // the rest.
  return bytes.size() >= 17 && bytes[0] == SerializedStreamHeader &&
         std::equal(std::begin(versions), std::end(versions), bytes.begin() + 9);
}

}  // namespace KVBinaryStream
}  // namespace Korvane::Tools

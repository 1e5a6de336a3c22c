/*
 * Builds string and symbol values, reads their text back and compares values. A symbol holds only
 * an integer id from one table shared by the whole process, so equal names compare as equal
 * integers.
 */
#include "scrt/script/Value.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "scrt/script/Objects.h"

namespace scrt::script {

namespace {

// An id is an index into names, and the keys of ids are views of those strings. Entries must
// therefore never be removed or moved; a deque keeps them in place as it grows at the end.
struct SymbolTable {
  std::mutex mutex;
  std::deque<std::u16string> names;  // stable addresses
  std::unordered_map<std::u16string_view, int32_t> ids;
};

SymbolTable& Symbols() {
  static SymbolTable table;
  return table;
}

}  // namespace

int32_t InternSymbol(std::u16string_view name) {
  SymbolTable& t = Symbols();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  t.names.emplace_back(name);
  int32_t id = static_cast<int32_t>(t.names.size() - 1);
  // The key must view the table's copy, since the caller's text may not last.
  t.ids.emplace(t.names.back(), id);
  return id;
}

std::u16string_view SymbolName(int32_t id) {
  SymbolTable& t = Symbols();
  std::lock_guard<std::mutex> lock(t.mutex);
  // The view stays valid after the lock is released. An unknown id throws std::out_of_range.
  return t.names.at(static_cast<size_t>(id));
}

Value Value::Symbol(std::u16string_view name) { return SymbolById(InternSymbol(name)); }

Value Value::String(std::u16string s) { return FromHeap(Type::String, new StringObject(std::move(s))); }

Value Value::String(std::string_view utf8) { return String(Utf8ToUtf16(utf8)); }

std::u16string_view Value::SymbolName() const {
  return type_ == Type::Symbol ? scrt::script::SymbolName(u_.i) : std::u16string_view();
}

const std::u16string& Value::AsString() const {
  static const std::u16string empty;
  return type_ == Type::String ? static_cast<StringObject*>(u_.p)->s : empty;
}

std::string Value::AsUtf8() const { return Utf16ToUtf8(AsString()); }

bool Value::StrictEquals(const Value& o) const {
  if (type_ != o.type_) {
    // Integer 2 equals float 2.0.
    if (IsNumber() && o.IsNumber()) return AsNumber() == o.AsNumber();
    return false;
  }
  switch (type_) {
    case Type::Undefined:
    case Type::Null:
      return true;
    case Type::Boolean:
      return u_.b == o.u_.b;
    case Type::Integer:
    case Type::Symbol:
      return u_.i == o.u_.i;
    case Type::Float:
      return u_.f == o.u_.f;
    case Type::Length:
      // Units are not converted, so equal lengths in different units are unequal.
      return u_.f == o.u_.f && unit_ == o.unit_;
    case Type::String:
      if (u_.p == o.u_.p) return true;
      {
        const std::u16string& a = AsString();
        const std::u16string& b = o.AsString();
        // Most unequal texts differ in length or in their first unit.
        return a.size() == b.size() &&
               (a.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0));
      }
    default:
      // Other heap values are equal only if they are the same object.
      return u_.p == o.u_.p;
  }
}

}  // namespace scrt::script

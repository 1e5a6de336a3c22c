// Script values as the host sees them. A value is a small tagged cell: the
// simple kinds (undefined, null, booleans, integers, floats, lengths, symbols)
// live inside it; strings, arrays, objects, functions, namespaces, classes,
// regular expressions and native objects live on the heap and are shared by
// reference, their lifetime governed by reference counts plus the runtime's
// cycle collector. A list is several values at once (`(a, b)`, a function's
// `return (a, b)`): it only passes between an expression and the place that
// takes it, and is never stored (Runtime::ListItems reads it).
#pragma once

#include <qiv/logging/TextConversion>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace scrt::script {

enum class Type : uint8_t {
  Undefined,
  Null,
  Boolean,
  Integer,
  Float,
  Length,
  Symbol,
  String,
  Array,
  Object,
  Function,
  Namespace,
  Class,
  RegExp,
  Native,
  List,
};

// Units of length literals ("1in", "46px").
enum class Unit : uint8_t { None, Px, In, Cm, Mm, Pt, Pc, Dip, Em, Ex, Percent, Fx };

class Heap;

// Base of everything that lives on the script heap. Containers (objects that can
// refer to other heap objects) are tracked by their heap for cycle collection.
class HeapObject {
 public:
  HeapObject() = default;
  HeapObject(const HeapObject&) = delete;
  HeapObject& operator=(const HeapObject&) = delete;
  virtual ~HeapObject() = default;

  void AddRef() const noexcept { ++refs_; }
  void Release() const noexcept {
    if (--refs_ == 0) const_cast<HeapObject*>(this)->Destroy();
  }
  uint32_t RefCount() const noexcept { return refs_; }

 protected:
  // Containers defer their destruction when releases nest deeply (long chains).
  virtual void Destroy() noexcept { delete this; }

 private:
  friend class Heap;
  mutable uint32_t refs_ = 0;
};

// Intrusive counted pointer to a heap object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : p_(p) {  // NOLINT: implicit from raw pointers is intended
    if (p_) p_->AddRef();
  }
  Ref(const Ref& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U>
  Ref(const Ref<U>& o) : Ref(o.get()) {}
  ~Ref() {
    if (p_) p_->Release();
  }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() { *this = Ref(); }

 private:
  T* p_ = nullptr;
};

class StringObject;

class Value {
 public:
  Value() noexcept : type_(Type::Undefined) { u_.p = nullptr; }
  Value(const Value& o) noexcept : type_(o.type_), unit_(o.unit_), u_(o.u_) {
    if (IsHeap()) u_.p->AddRef();
  }
  Value(Value&& o) noexcept : type_(o.type_), unit_(o.unit_), u_(o.u_) { o.type_ = Type::Undefined; }
  ~Value() {
    if (IsHeap()) u_.p->Release();
  }
  Value& operator=(const Value& o) noexcept {
    Value t(o);
    Swap(t);
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    Value t(std::move(o));
    Swap(t);
    return *this;
  }
  void Swap(Value& o) noexcept {
    std::swap(type_, o.type_);
    std::swap(unit_, o.unit_);
    std::swap(u_, o.u_);
  }

  static Value Null() { return Value(Type::Null); }
  static Value Boolean(bool b) {
    Value v(Type::Boolean);
    v.u_.b = b;
    return v;
  }
  static Value Integer(int32_t i) {
    Value v(Type::Integer);
    v.u_.i = i;
    return v;
  }
  static Value Float(double f) {
    Value v(Type::Float);
    v.u_.f = f;
    return v;
  }
  static Value Length(double f, Unit unit) {
    Value v(Type::Length);
    v.u_.f = f;
    v.unit_ = unit;
    return v;
  }
  // A symbol by its name (interned process-wide): Symbol(u"standard") is #standard.
  static Value Symbol(std::u16string_view name);
  static Value SymbolById(int32_t id) {
    Value v(Type::Symbol);
    v.u_.i = id;
    return v;
  }
  static Value String(std::u16string s);
  static Value String(std::string_view utf8);
  // Wraps a heap object of the given kind (used by the runtime).
  static Value FromHeap(Type t, HeapObject* p) {
    Value v(t);
    v.u_.p = p;
    if (p) p->AddRef();
    return v;
  }

  Type type() const { return type_; }
  bool IsHeap() const { return type_ >= Type::String; }
  bool IsUndefined() const { return type_ == Type::Undefined; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsUndefinedOrNull() const { return type_ <= Type::Null; }
  bool IsBoolean() const { return type_ == Type::Boolean; }
  bool IsInteger() const { return type_ == Type::Integer; }
  bool IsFloat() const { return type_ == Type::Float; }
  bool IsNumber() const { return type_ == Type::Integer || type_ == Type::Float; }
  bool IsLength() const { return type_ == Type::Length; }
  bool IsSymbol() const { return type_ == Type::Symbol; }
  bool IsString() const { return type_ == Type::String; }
  bool IsArray() const { return type_ == Type::Array; }
  bool IsObject() const { return type_ == Type::Object; }
  bool IsFunction() const { return type_ == Type::Function; }
  bool IsNamespace() const { return type_ == Type::Namespace; }
  bool IsClass() const { return type_ == Type::Class; }
  bool IsRegExp() const { return type_ == Type::RegExp; }
  bool IsNative() const { return type_ == Type::Native; }
  bool IsList() const { return type_ == Type::List; }

  bool AsBoolean() const { return u_.b; }
  int32_t AsInteger() const { return u_.i; }
  double AsFloat() const { return u_.f; }
  // Integer or float as a double.
  double AsNumber() const { return type_ == Type::Integer ? u_.i : u_.f; }
  Unit LengthUnit() const { return unit_; }
  int32_t SymbolId() const { return u_.i; }
  // The name of a symbol (without '#'); empty for any other value.
  std::u16string_view SymbolName() const;
  // The text of a string; an empty text for any other value.
  const std::u16string& AsString() const;
  std::string AsUtf8() const;
  HeapObject* heap() const { return IsHeap() ? u_.p : nullptr; }

  // Identity for heap values, content for strings, value for simple kinds
  // (1 and 1.0 are equal); the script's === operator.
  bool StrictEquals(const Value& o) const;

 private:
  explicit Value(Type t) noexcept : type_(t) { u_.p = nullptr; }
  Type type_;
  Unit unit_ = Unit::None;
  union {
    bool b;
    int32_t i;
    double f;
    HeapObject* p;
  } u_;
};

// Process-wide symbol table.
int32_t InternSymbol(std::u16string_view name);
std::u16string_view SymbolName(int32_t id);

// Text conversions used at the host boundary.
using qiv::logging::Utf16ToUtf8;
using qiv::logging::Utf8ToUtf16;

}  // namespace scrt::script

// Engine values. Strings, arrays, maps and functions keep their payload on
// the heap with a reference count; a copy shares it, and a change to a shared
// array or map copies it first, so values behave like values.
#include "members.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace scrt::members {

namespace {

using Text = std::basic_string<SC_WCHAR>;

// The count starts at 1 for the value that Assign stores the payload in, so storing a new payload
// must not count it up again.
struct Payload {
  Payload() = default;
  // A copy is a new payload, held once.
  Payload(const Payload&) : references(1) {}
  Payload& operator=(const Payload&) = delete;
  // Release deletes through a Payload pointer, so the text, the slots or the tag are given up only
  // because this is virtual.
  virtual ~Payload() = default;
  // Atomic, so values that share a payload can be copied and released on different threads; the
  // contents have no lock of their own.
  std::atomic<long> references{1};
};

struct StringPayload : Payload {
  explicit StringPayload(Text text) : text(std::move(text)) {}
  Text text;
};

void Release(SCITER_VALUE& value) noexcept;
void CopyInto(SCITER_VALUE& target, const SCITER_VALUE& source) noexcept;

// An owned copy of a value inside an array or a map.
struct Slot {
  // CopyInto releases its target first, so the value must be a valid undefined one before anything
  // is copied into it.
  Slot() : value{T_UNDEFINED, 0, 0} {}
  explicit Slot(const SCITER_VALUE& source) : Slot() { CopyInto(value, source); }
  // Only the count of a payload goes up, so copying a whole array or map shares its nested arrays
  // and maps until they are changed themselves.
  Slot(const Slot& other) : Slot(other.value) {}
  Slot& operator=(const Slot& other) {
    CopyInto(value, other.value);
    return *this;
  }
  ~Slot() { Release(value); }
  SCITER_VALUE value;
};

struct ArrayPayload : Payload {
  std::vector<Slot> items;
};

// Entries stay in the order in which their keys were first set. ValueNthElementKey and
// ValueNthElementValue use the same index into it, and lookups scan it from the front.
struct MapPayload : Payload {
  std::vector<std::pair<Slot, Slot>> entries;
};

struct FunctionPayload : Payload {
  FunctionPayload(NATIVE_FUNCTOR_INVOKE* invoke, NATIVE_FUNCTOR_RELEASE* release, void* tag)
      : invoke(invoke), release(release), tag(tag) {}
  // A second payload with the same tag would call release on it twice.
  FunctionPayload(const FunctionPayload&) = delete;
  // Runs when the last value holding the function lets go; a null release means that nothing is to
  // be done for the tag.
  ~FunctionPayload() override {
    if (release != nullptr) {
      release(tag);
    }
  }
  NATIVE_FUNCTOR_INVOKE* const invoke;
  NATIVE_FUNCTOR_RELEASE* const release;
  void* const tag;
};

// Lists the types whose `d` is a Payload pointer. The others keep their content in `d` itself,
// which must never be counted or deleted as a payload.
bool HasPayload(SC_UINT type) {
  return type == T_STRING || type == T_ARRAY || type == T_MAP || type == T_FUNCTION;
}

Payload* PayloadOf(const SCITER_VALUE& value) {
  return reinterpret_cast<Payload*>(static_cast<std::uintptr_t>(value.d));
}

// The cast is unchecked: callers look at the value's type first.
template <class P>
P& As(const SCITER_VALUE& value) {
  return *static_cast<P*>(PayloadOf(value));
}

// Leaves the value undefined, so a second call does nothing. Deleting an array or map releases its
// slots in turn.
void Release(SCITER_VALUE& value) noexcept {
  if (HasPayload(value.t)) {
    Payload* payload = PayloadOf(value);
    if (--payload->references == 0) {
      delete payload;
    }
  }
  value = {T_UNDEFINED, 0, 0};
}

// Safe when target and source are the same value, or one holds the other.
void CopyInto(SCITER_VALUE& target, const SCITER_VALUE& source) noexcept {
  // The fields are read before the release, because the source may lie inside the payload that the
  // release deletes.
  const SCITER_VALUE copy = source;
  if (HasPayload(copy.t)) {
    // Counted up before the target lets go: copying a sole holder onto itself goes 1, 2, 1, while
    // the other order would reach 0 and delete the payload.
    ++PayloadOf(copy)->references;
  }
  Release(target);
  target = copy;
}

// Takes over the reference a new payload is born with. Type and units come by value because
// Unshared passes the target's own fields, which the release resets.
void Assign(SCITER_VALUE& target, SC_UINT type, SC_UINT units, Payload* payload) {
  Release(target);
  target = {type, units, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(payload))};
}

// The payload of an array or map that this value alone holds, copied first if shared.
template <class P>
P& Unshared(SCITER_VALUE& value) {
  // With two holders the count is 2: the changing value gets a copy with count 1, and the old
  // payload drops to 1 for the other holder. The copy is complete before Assign, so a failed
  // allocation leaves the value as it was.
  if (PayloadOf(value)->references.load() != 1) {
    auto* copy = new P(As<P>(value));
    Assign(value, value.t, value.u, copy);
  }
  return As<P>(value);
}

// Keys are equal when they have one type and one content; strings compare by text.
bool SameKey(const SCITER_VALUE& a, const SCITER_VALUE& b) {
  // No conversion takes place: the integer 1 and the float 1.0 are different keys.
  if (a.t != b.t) {
    return false;
  }
  // Units are left out here, so a plain string and an error string with the same text are one key.
  if (a.t == T_STRING) {
    return As<StringPayload>(a).text == As<StringPayload>(b).text;
  }
  // Floats compare by their bits, so 0.0 and -0.0 differ; arrays, maps and functions match only
  // when they share one payload.
  return a.u == b.u && a.d == b.d;
}

Text Ascii(const std::string& text) { return Text(text.begin(), text.end()); }

// Arrays are joined recursively without brackets, so [1, [2, 3]] becomes "1,2,3" and an empty
// array an empty text.
Text SimpleText(const SCITER_VALUE& value) {
  switch (value.t) {
    case T_NULL:
      return Ascii("null");
    case T_BOOL:
      return Ascii(value.d != 0 ? "true" : "false");
    case T_INT:
      // `d` holds the 32 bits zero-extended; the cast brings back the sign.
      return Ascii(std::to_string(static_cast<std::int32_t>(value.d)));
    case T_FLOAT: {
      double number;
      static_assert(sizeof number == sizeof value.d);
      std::memcpy(&number, &value.d, sizeof number);
      char buffer[32];
      // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives "0.3". Sign, digits,
      // point and an exponent such as e-308 take at most 22 characters, which fit the buffer.
      std::snprintf(buffer, sizeof buffer, "%.15g", number);
      return Ascii(buffer);
    }
    case T_STRING:
      return As<StringPayload>(value).text;
    case T_ARRAY: {
      Text joined;
      const auto& items = As<ArrayPayload>(value).items;
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) {
          joined += SC_WCHAR(',');
        }
        joined += SimpleText(items[i].value);
      }
      return joined;
    }
    case T_MAP:
      return Ascii("[map]");
    case T_FUNCTION:
      return Ascii("[function]");
    default:
      return Ascii("undefined");
  }
}

// No exception crosses the table: a failure to allocate ends as a bad parameter.
template <class Body>
SC_UINT Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return HV_BAD_PARAMETER;
  }
}

}  // namespace

// Writes over the value without releasing it, so it is meant for raw storage; a payload already
// held there would lose its holder without being counted down.
SC_UINT SCAPI ValueInit(SCITER_VALUE* pval) {
  if (pval == nullptr) {
    return HV_BAD_PARAMETER;
  }
  *pval = {T_UNDEFINED, 0, 0};
  return HV_OK;
}

SC_UINT SCAPI ValueClear(SCITER_VALUE* pval) {
  if (pval == nullptr) {
    return HV_BAD_PARAMETER;
  }
  Release(*pval);
  return HV_OK;
}

// The destination must already be a valid value, since what it holds is released.
SC_UINT SCAPI ValueCopy(SCITER_VALUE* pdst, const SCITER_VALUE* psrc) {
  if (pdst == nullptr || psrc == nullptr) {
    return HV_BAD_PARAMETER;
  }
  CopyInto(*pdst, *psrc);
  return HV_OK;
}

SC_UINT SCAPI ValueType(const SCITER_VALUE* pval, SC_UINT* pType, SC_UINT* pUnits) {
  if (pval == nullptr) {
    return HV_BAD_PARAMETER;
  }
  if (pType != nullptr) {
    *pType = pval->t;
  }
  if (pUnits != nullptr) {
    *pUnits = pval->u;
  }
  return HV_OK;
}

// Hands out a pointer into the payload, not a copy: it lasts only while some value still holds
// that payload. The count leaves out the terminating 0.
SC_UINT SCAPI ValueStringData(const SCITER_VALUE* pval, SC_LPCWSTR* pChars, SC_UINT* pNumChars) {
  if (pval == nullptr || pChars == nullptr) {
    return HV_BAD_PARAMETER;
  }
  if (pval->t != T_STRING) {
    return HV_INCOMPATIBLE_TYPE;
  }
  const Text& text = As<StringPayload>(*pval).text;
  *pChars = text.c_str();
  if (pNumChars != nullptr) {
    *pNumChars = static_cast<SC_UINT>(text.size());
  }
  return HV_OK;
}

SC_UINT SCAPI ValueStringDataSet(SCITER_VALUE* pval, SC_LPCWSTR chars, SC_UINT numChars, SC_UINT units) {
  if (pval == nullptr || (chars == nullptr && numChars != 0) ||
      (units != UT_STRING_STRING && units != UT_STRING_ERROR)) {
    return HV_BAD_PARAMETER;
  }
  return Guarded([&] {
    // Built before Assign releases the old content: `chars` may point into the text this value
    // holds, and a failed allocation leaves the value unchanged.
    auto* payload = new StringPayload(chars != nullptr ? Text(chars, numChars) : Text());
    Assign(*pval, T_STRING, units, payload);
    return HV_OK;
  });
}

SC_UINT SCAPI ValueIntData(const SCITER_VALUE* pval, SC_INT* pData) {
  if (pval == nullptr || pData == nullptr) {
    return HV_BAD_PARAMETER;
  }
  if (pval->t != T_INT && pval->t != T_BOOL) {
    return HV_INCOMPATIBLE_TYPE;
  }
  *pData = static_cast<SC_INT>(static_cast<std::int32_t>(pval->d));
  return HV_OK;
}

SC_UINT SCAPI ValueIntDataSet(SCITER_VALUE* pval, SC_INT data, SC_UINT type, SC_UINT units) {
  if (pval == nullptr) {
    return HV_BAD_PARAMETER;
  }
  if (type != T_INT && type != T_BOOL) {
    return HV_INCOMPATIBLE_TYPE;
  }
  Release(*pval);
  // Booleans are reduced to 0 or 1, so 5 is stored as 1 and SameKey finds all true values equal.
  // An integer -1 is stored as 0xFFFFFFFF with the upper half of `d` zero.
  const std::int32_t stored = type == T_BOOL ? (data != 0) : data;
  *pval = {type, units, static_cast<std::uint32_t>(stored)};
  return HV_OK;
}

SC_UINT SCAPI ValueFloatData(const SCITER_VALUE* pval, double* pData) {
  if (pval == nullptr || pData == nullptr) {
    return HV_BAD_PARAMETER;
  }
  if (pval->t != T_FLOAT) {
    return HV_INCOMPATIBLE_TYPE;
  }
  std::memcpy(pData, &pval->d, sizeof *pData);
  return HV_OK;
}

SC_UINT SCAPI ValueFloatDataSet(SCITER_VALUE* pval, double data) {
  if (pval == nullptr) {
    return HV_BAD_PARAMETER;
  }
  Release(*pval);
  *pval = {T_FLOAT, 0, 0};
  std::memcpy(&pval->d, &data, sizeof data);
  return HV_OK;
}

// The count is set to 0 even when the value is neither an array nor a map.
SC_UINT SCAPI ValueElementsCount(const SCITER_VALUE* pval, SC_INT* pn) {
  if (pval == nullptr || pn == nullptr) {
    return HV_BAD_PARAMETER;
  }
  *pn = 0;
  if (pval->t == T_ARRAY) {
    *pn = static_cast<SC_INT>(As<ArrayPayload>(*pval).items.size());
  } else if (pval->t == T_MAP) {
    *pn = static_cast<SC_INT>(As<MapPayload>(*pval).entries.size());
  } else {
    return HV_INCOMPATIBLE_TYPE;
  }
  return HV_OK;
}

SC_UINT SCAPI ValueNthElementValue(const SCITER_VALUE* pval, SC_INT n, SCITER_VALUE* pretval) {
  if (pval == nullptr || pretval == nullptr) {
    return HV_BAD_PARAMETER;
  }
  if (pval->t == T_ARRAY) {
    const auto& items = As<ArrayPayload>(*pval).items;
    if (n < 0 || static_cast<std::size_t>(n) >= items.size()) {
      return HV_BAD_PARAMETER;
    }
    // The result may be the array value itself: CopyInto counts the item's payload up before the
    // array is released.
    CopyInto(*pretval, items[n].value);
    return HV_OK;
  }
  if (pval->t == T_MAP) {
    const auto& entries = As<MapPayload>(*pval).entries;
    if (n < 0 || static_cast<std::size_t>(n) >= entries.size()) {
      return HV_BAD_PARAMETER;
    }
    CopyInto(*pretval, entries[n].second.value);
    return HV_OK;
  }
  return HV_INCOMPATIBLE_TYPE;
}

// An undefined value becomes an array first. With three items, index 1 replaces, index 3 appends
// and index 4 is refused, so no gaps arise.
SC_UINT SCAPI ValueNthElementValueSet(SCITER_VALUE* pval, SC_INT n, const SCITER_VALUE* pv) {
  if (pval == nullptr || pv == nullptr || n < 0) {
    return HV_BAD_PARAMETER;
  }
  return Guarded([&]() -> SC_UINT {
    if (pval->t == T_UNDEFINED) {
      Assign(*pval, T_ARRAY, 0, new ArrayPayload());
    }
    if (pval->t != T_ARRAY) {
      return HV_INCOMPATIBLE_TYPE;
    }
    if (static_cast<std::size_t>(n) > As<ArrayPayload>(*pval).items.size()) {
      return HV_BAD_PARAMETER;
    }
    // The element is taken before the array is touched: it may be held by the array itself.
    const Slot element(*pv);
    // If the element is the array itself, the slot above makes its payload shared, so a copy is
    // changed here. Setting index 1 of a = [1] to a gives [1, [1]], never an array that contains
    // itself.
    auto& items = Unshared<ArrayPayload>(*pval).items;
    if (static_cast<std::size_t>(n) == items.size()) {
      items.push_back(element);
    } else {
      items[n] = element;
    }
    return HV_OK;
  });
}

SC_UINT SCAPI ValueNthElementKey(const SCITER_VALUE* pval, SC_INT n, SCITER_VALUE* pretval) {
  if (pval == nullptr || pretval == nullptr) {
    return HV_BAD_PARAMETER;
  }
  if (pval->t != T_MAP) {
    return HV_INCOMPATIBLE_TYPE;
  }
  const auto& entries = As<MapPayload>(*pval).entries;
  if (n < 0 || static_cast<std::size_t>(n) >= entries.size()) {
    return HV_BAD_PARAMETER;
  }
  CopyInto(*pretval, entries[n].first.value);
  return HV_OK;
}

SC_UINT SCAPI ValueGetValueOfKey(const SCITER_VALUE* pval, const SCITER_VALUE* pkey, SCITER_VALUE* pretval) {
  if (pval == nullptr || pkey == nullptr || pretval == nullptr) {
    return HV_BAD_PARAMETER;
  }
  if (pval->t != T_MAP) {
    return HV_INCOMPATIBLE_TYPE;
  }
  for (const auto& entry : As<MapPayload>(*pval).entries) {
    if (SameKey(entry.first.value, *pkey)) {
      // Returns at once, because the result may be the map value itself and the entries may be
      // gone after the copy.
      CopyInto(*pretval, entry.second.value);
      return HV_OK;
    }
  }
  // A missing key is no error: the result becomes undefined and the call succeeds.
  Release(*pretval);
  return HV_OK;
}

SC_UINT SCAPI ValueSetValueToKey(SCITER_VALUE* pval, const SCITER_VALUE* pkey, const SCITER_VALUE* pvalToSet) {
  if (pval == nullptr || pkey == nullptr || pvalToSet == nullptr) {
    return HV_BAD_PARAMETER;
  }
  return Guarded([&]() -> SC_UINT {
    if (pval->t == T_UNDEFINED) {
      Assign(*pval, T_MAP, 0, new MapPayload());
    }
    if (pval->t != T_MAP) {
      return HV_INCOMPATIBLE_TYPE;
    }
    // Both are held before the map is touched, as either may be the map value itself.
    const Slot key(*pkey);
    const Slot element(*pvalToSet);
    auto& entries = Unshared<MapPayload>(*pval).entries;
    for (auto& entry : entries) {
      if (SameKey(entry.first.value, key.value)) {
        // The entry keeps its place and its first key; only the element changes.
        entry.second = element;
        return HV_OK;
      }
    }
    entries.emplace_back(key, element);
    return HV_OK;
  });
}

SC_UINT SCAPI ValueToString(SCITER_VALUE* pval, SC_UINT how) {
  if (pval == nullptr || how != CVT_SIMPLE) {
    return HV_BAD_PARAMETER;
  }
  // A string is left alone with its units, so an error string stays one.
  if (pval->t == T_STRING) {
    return HV_OK;
  }
  return Guarded([&] {
    auto* payload = new StringPayload(SimpleText(*pval));
    Assign(*pval, T_STRING, UT_STRING_STRING, payload);
    return HV_OK;
  });
}

// Unless the result is HV_OK, no payload was made for this tag, so `prelease` is not called and
// the tag stays with the caller.
SC_UINT SCAPI ValueNativeFunctorSet(SCITER_VALUE* pval, NATIVE_FUNCTOR_INVOKE* pinvoke,
                                    NATIVE_FUNCTOR_RELEASE* prelease, void* tag) {
  if (pval == nullptr || pinvoke == nullptr) {
    return HV_BAD_PARAMETER;
  }
  return Guarded([&] {
    auto* payload = new FunctionPayload(pinvoke, prelease, tag);
    Assign(*pval, T_FUNCTION, 0, payload);
    return HV_OK;
  });
}

SC_UINT SCAPI ValueInvoke(const SCITER_VALUE* pval, SC_UINT argc, const SCITER_VALUE* argv, SCITER_VALUE* pretval) {
  if (pval == nullptr || pretval == nullptr || (argv == nullptr && argc != 0)) {
    return HV_BAD_PARAMETER;
  }
  if (pval->t != T_FUNCTION) {
    return HV_INCOMPATIBLE_TYPE;
  }
  // Held for the call: the function may clear the value it was called through.
  const Slot function(*pval);
  const FunctionPayload& payload = As<FunctionPayload>(function.value);
  // Released only after the function is held, as the result may be the very value that is called.
  // It stays undefined if the function writes nothing.
  Release(*pretval);
  payload.invoke(payload.tag, argc, argv, pretval);
  return HV_OK;
}

// Not run through Guarded: a failed allocation is thrown to the caller, before the old content is
// released.
void SetEmptyArray(SCITER_VALUE* pval) { Assign(*pval, T_ARRAY, 0, new ArrayPayload()); }

void SetEmptyMap(SCITER_VALUE* pval) { Assign(*pval, T_MAP, 0, new MapPayload()); }

}  // namespace scrt::members

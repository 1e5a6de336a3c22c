/*
 * Converts values in both directions between the engine's SCITER_VALUE and the script runtime's
 * Value. Arrays and maps are walked recursively and rebuilt on the other side, so later changes to
 * one side do not reach the other. A native function becomes a script closure that turns its
 * arguments into a HostArguments block, invokes the function and converts the answer back. The
 * closures and the nested conversions all go through one ScriptValues, which must outlive every
 * closure it has made.
 */
#include "window/ScriptValues.h"

#include "members.h"

#include <memory>
#include <string>
#include <vector>

namespace scrt::window {

using namespace scrt::members;
using script::Args;
using script::Runtime;
using script::Value;

std::u16string TextOf(const SCITER_VALUE& v) {
  SC_LPCWSTR chars = nullptr;
  SC_UINT count = 0;
  // The length comes from the value and not from a terminator, so text with embedded zeros keeps
  // its full length.
  if (ValueStringData(&v, &chars, &count) != HV_OK || chars == nullptr) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(chars), count);
}

void SetText(SCITER_VALUE& out, const std::u16string& text, SC_UINT units) {
  ValueStringDataSet(&out, reinterpret_cast<SC_LPCWSTR>(text.c_str()), static_cast<SC_UINT>(text.size()), units);
}

OwnedValue::OwnedValue() { ValueInit(&value); }

OwnedValue::OwnedValue(const SCITER_VALUE& v) : OwnedValue() { ValueCopy(&value, &v); }

OwnedValue::~OwnedValue() { ValueClear(&value); }

HostArguments::HostArguments(std::size_t count) : argv(count) {
  for (SCITER_VALUE& a : argv) ValueInit(&a);
}

HostArguments::HostArguments(ScriptValues& values, const Args& args) : HostArguments(args.size()) {
  for (std::size_t i = 0; i < args.size(); ++i) values.FromScript(args[i], argv[i]);
}

HostArguments::~HostArguments() {
  for (SCITER_VALUE& a : argv) ValueClear(&a);
}

ScriptValues::ScriptValues(Runtime& rt) : rt(rt) {}

Value ScriptValues::ToScript(const SCITER_VALUE& v) {
  SC_UINT type = T_UNDEFINED, units = 0;
  ValueType(&v, &type, &units);
  switch (type) {
    case T_NULL: return Value::Null();
    case T_BOOL:
    case T_INT: {
      SC_INT i = 0;
      // Booleans are read through the integer accessor too, so both types share this branch and
      // part only at the return.
      ValueIntData(&v, &i);
      return type == T_BOOL ? Value::Boolean(i != 0) : Value::Integer(i);
    }
    case T_FLOAT: {
      double f = 0;
      ValueFloatData(&v, &f);
      return Value::Float(f);
    }
    case T_STRING: return Value::String(TextOf(v));
    case T_ARRAY: {
      SC_INT n = 0;
      ValueElementsCount(&v, &n);
      Value list = rt.NewArray();
      for (SC_INT i = 0; i < n; ++i) {
        OwnedValue item;
        ValueNthElementValue(&v, i, &item.value);
        rt.ArrayPush(list, ToScript(item.value));
      }
      return list;
    }
    case T_MAP: {
      SC_INT n = 0;
      ValueElementsCount(&v, &n);
      Value object = rt.NewObject();
      for (SC_INT i = 0; i < n; ++i) {
        OwnedValue key, item;
        ValueNthElementKey(&v, i, &key.value);
        ValueNthElementValue(&v, i, &item.value);
        // Script properties are named by text, so a key of another type is converted first: an
        // integer key 5 becomes the property "5".
        ValueToString(&key.value, CVT_SIMPLE);
        rt.SetProperty(object, TextOf(key.value), ToScript(item.value));
      }
      return object;
    }
    case T_FUNCTION: {
      // The closure needs a copyable capture and OwnedValue cannot be copied, hence the shared
      // pointer. The function stays held until the last copy of the closure goes.
      auto held = std::make_shared<OwnedValue>(v);
      return rt.NewFunction(u"native", [this, held](Runtime&, const Value&, const Args& args) {
        HostArguments argv(*this, args);
        OwnedValue result;
        ValueInvoke(&held->value, argv.size(), argv.data(), &result.value);
        return ToScript(result.value);
      });
    }
    default: return Value();
  }
}

void ScriptValues::FromScript(const Value& v, SCITER_VALUE& out) {
  // Releases what out held before, and leaves it undefined for a value that no branch below
  // matches.
  ValueClear(&out);
  if (v.IsNull()) {
    out.t = T_NULL;
  } else if (v.IsBoolean()) {
    ValueIntDataSet(&out, v.AsBoolean() ? 1 : 0, T_BOOL, 0);
  } else if (v.IsInteger()) {
    ValueIntDataSet(&out, v.AsInteger(), T_INT, 0);
  } else if (v.IsFloat() || v.IsLength()) {
    // A length crosses over as a bare number; its unit is not passed on.
    ValueFloatDataSet(&out, v.AsNumber());
  } else if (v.IsString()) {
    SetText(out, v.AsString());
  } else if (v.IsSymbol()) {
    SetText(out, std::u16string(v.SymbolName()));
  } else if (v.IsArray()) {
    SetEmptyArray(&out);  // an empty array is still an array
    for (std::size_t i = 0; i < rt.ArrayLength(v); ++i) {
      OwnedValue item;
      FromScript(rt.ArrayItem(v, i), item.value);
      ValueNthElementValueSet(&out, static_cast<SC_INT>(i), &item.value);
    }
  } else if (v.IsObject()) {
    // In the order the keys were first set.
    SetEmptyMap(&out);
    for (const std::u16string& name : rt.Keys(v)) {
      script::Result item = rt.GetProperty(v, name);
      OwnedValue key, slot;
      SetText(key.value, name);
      // A property that cannot be read keeps its key, with a default Value converted in its place,
      // so one failure does not stop the rest.
      FromScript(item.ok ? item.value : Value(), slot.value);
      ValueSetValueToKey(&out, &key.value, &slot.value);
    }
  }
}

}  // namespace scrt::window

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

namespace {

// An engine value held by a script value: released with it.
struct Held {
  Held(const SCITER_VALUE& v) {
    ValueInit(&value);
    ValueCopy(&value, &v);
  }
  ~Held() { ValueClear(&value); }
  SCITER_VALUE value;
};

std::u16string TextOf(const SCITER_VALUE& v) {
  SC_LPCWSTR chars = nullptr;
  SC_UINT count = 0;
  if (ValueStringData(&v, &chars, &count) != HV_OK || chars == nullptr) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(chars), count);
}

void SetText(SCITER_VALUE& out, const std::u16string& text, SC_UINT units = UT_STRING_STRING) {
  ValueStringDataSet(&out, reinterpret_cast<SC_LPCWSTR>(text.c_str()), static_cast<SC_UINT>(text.size()), units);
}

}  // namespace

ScriptValues::ScriptValues(Runtime& rt) : rt(rt) {}

Value ScriptValues::ToScript(const SCITER_VALUE& v) {
  SC_UINT type = T_UNDEFINED, units = 0;
  ValueType(&v, &type, &units);
  switch (type) {
    case T_NULL: return Value::Null();
    case T_BOOL:
    case T_INT: {
      SC_INT i = 0;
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
        SCITER_VALUE item;
        ValueInit(&item);
        ValueNthElementValue(&v, i, &item);
        rt.ArrayPush(list, ToScript(item));
        ValueClear(&item);
      }
      return list;
    }
    case T_MAP: {
      SC_INT n = 0;
      ValueElementsCount(&v, &n);
      Value object = rt.NewObject();
      for (SC_INT i = 0; i < n; ++i) {
        SCITER_VALUE key, item;
        ValueInit(&key);
        ValueInit(&item);
        ValueNthElementKey(&v, i, &key);
        ValueNthElementValue(&v, i, &item);
        ValueToString(&key, CVT_SIMPLE);
        rt.SetProperty(object, TextOf(key), ToScript(item));
        ValueClear(&key);
        ValueClear(&item);
      }
      return object;
    }
    case T_FUNCTION: {
      auto held = std::make_shared<Held>(v);
      return rt.NewFunction(u"native", [this, held](Runtime&, const Value&, const Args& args) {
        std::vector<SCITER_VALUE> argv(args.size());
        for (std::size_t i = 0; i < args.size(); ++i) {
          ValueInit(&argv[i]);
          FromScript(args[i], argv[i]);
        }
        SCITER_VALUE result;
        ValueInit(&result);
        ValueInvoke(&held->value, static_cast<SC_UINT>(argv.size()), argv.empty() ? nullptr : argv.data(), &result);
        for (auto& a : argv) ValueClear(&a);
        Value back = ToScript(result);
        ValueClear(&result);
        return back;
      });
    }
    default: return Value();
  }
}

void ScriptValues::FromScript(const Value& v, SCITER_VALUE& out) {
  ValueClear(&out);
  if (v.IsNull()) {
    out.t = T_NULL;
  } else if (v.IsBoolean()) {
    ValueIntDataSet(&out, v.AsBoolean() ? 1 : 0, T_BOOL, 0);
  } else if (v.IsInteger()) {
    ValueIntDataSet(&out, v.AsInteger(), T_INT, 0);
  } else if (v.IsFloat() || v.IsLength()) {
    ValueFloatDataSet(&out, v.AsNumber());
  } else if (v.IsString()) {
    SetText(out, v.AsString());
  } else if (v.IsSymbol()) {
    SetText(out, std::u16string(v.SymbolName()));
  } else if (v.IsArray()) {
    SetEmptyArray(&out);  // an empty array is still an array
    for (std::size_t i = 0; i < rt.ArrayLength(v); ++i) {
      SCITER_VALUE item;
      ValueInit(&item);
      FromScript(rt.ArrayItem(v, i), item);
      ValueNthElementValueSet(&out, static_cast<SC_INT>(i), &item);
      ValueClear(&item);
    }
  } else if (v.IsObject()) {
    // In the order the keys were first set.
    SetEmptyMap(&out);
    for (const std::u16string& name : rt.Keys(v)) {
      script::Result item = rt.GetProperty(v, name);
      SCITER_VALUE key, slot;
      ValueInit(&key);
      ValueInit(&slot);
      SetText(key, name);
      FromScript(item.ok ? item.value : Value(), slot);
      ValueSetValueToKey(&out, &key, &slot);
      ValueClear(&key);
      ValueClear(&slot);
    }
  }
}

}  // namespace scrt::window

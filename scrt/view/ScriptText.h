// Script values as the engine's own code reads them: text, and a symbol's name.
#pragma once

#include "scrt/script/Host.h"

#include <string>

namespace scrt::view {

inline std::string Utf8(script::Runtime& rt, const script::Value& v) { return script::Utf16ToUtf8(rt.ToString(v)); }

// #left and "left" alike.
inline std::string SymbolText(script::Runtime& rt, const script::Value& v) {
  return v.IsSymbol() ? script::Utf16ToUtf8(v.SymbolName()) : Utf8(rt, v);
}

}  // namespace scrt::view

// Engine values and script values: what the host hands to scripts (strings,
// numbers, arrays, maps, its native functions) and what scripts give back.
#pragma once

#include "scrt/script/Host.h"
#include "scrt_api.h"

namespace scrt::window {

class ScriptValues {
public:
  explicit ScriptValues(script::Runtime& rt);

  // A T_FUNCTION becomes a script function that calls the host's native function.
  script::Value ToScript(const SCITER_VALUE& value);
  // Into an initialised value; elements and script functions give undefined.
  void FromScript(const script::Value& value, SCITER_VALUE& out);

private:
  script::Runtime& rt;
};

}  // namespace scrt::window

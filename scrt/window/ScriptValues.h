// Engine values and script values: what the host hands to scripts (strings,
// numbers, arrays, maps, its native functions) and what scripts give back.
#pragma once

#include "scrt/script/Host.h"
#include "scrt_api.h"

#include <string>
#include <vector>

namespace scrt::window {

// An engine value that one scope owns: cleared when the scope ends, also when
// a script error unwinds through it. Making a script value can fail the
// script that runs (past its memory limit), so every engine value held while
// one is made is owned this way.
struct OwnedValue {
  OwnedValue();
  // A copy of v: what a script function made for a host function holds.
  explicit OwnedValue(const SCITER_VALUE& v);
  ~OwnedValue();
  OwnedValue(const OwnedValue&) = delete;
  OwnedValue& operator=(const OwnedValue&) = delete;
  SCITER_VALUE value;
};

// An engine value's text; empty when it holds none.
std::u16string TextOf(const SCITER_VALUE& v);
// Makes out a text of the given kind (a plain string, an error).
void SetText(SCITER_VALUE& out, const std::u16string& text, SC_UINT units = UT_STRING_STRING);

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

// A script call's arguments as engine values for the host, in the one block
// that a host call takes, owned as OwnedValue is.
class HostArguments {
public:
  HostArguments(ScriptValues& values, const script::Args& args);
  ~HostArguments();
  HostArguments(const HostArguments&) = delete;
  HostArguments& operator=(const HostArguments&) = delete;
  SCITER_VALUE* data() { return argv.empty() ? nullptr : argv.data(); }
  SC_UINT size() const { return static_cast<SC_UINT>(argv.size()); }

private:
  // Made empty first: once it is, the destructor clears them however the
  // filling ends.
  explicit HostArguments(std::size_t count);

  std::vector<SCITER_VALUE> argv;
};

}  // namespace scrt::window

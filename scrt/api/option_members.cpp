// SciterSetOption: the process-wide options, checked and recorded. The parts
// of the engine that obey them read the record.
#include "members.h"

#include <map>
#include <mutex>

namespace scrt::members {

namespace {

std::mutex optionLock;
std::map<SC_UINT, SC_UINT_PTR> recorded;

bool IsFlag(SC_UINT_PTR value) { return value == 0 || value == 1; }

bool IsValid(SC_UINT option, SC_UINT_PTR value) {
  switch (option) {
    case SCITER_SET_SCRIPT_RUNTIME_FEATURES:
      return (value & ~static_cast<SC_UINT_PTR>(ALLOW_FILE_IO | ALLOW_SOCKET_IO | ALLOW_EVAL | ALLOW_SYSINFO)) == 0;
    case SCITER_SET_GFX_LAYER:
      return value == GFX_LAYER_GDI || value == GFX_LAYER_WARP || value == GFX_LAYER_D2D;
    case SCITER_SET_DEBUG_MODE:
    case SCITER_SET_UX_THEMING:
    case SCITER_SET_PX_AS_DIP:
      return IsFlag(value);
    default:
      return false;
  }
}

}  // namespace

SC_BOOL SCAPI SciterSetOption(SC_HWND hwnd, SC_UINT option, SC_UINT_PTR value) {
  // The engine keeps every option process-wide: none can be set for one window.
  if (hwnd != nullptr || !IsValid(option, value)) {
    return 0;
  }
  std::lock_guard<std::mutex> guard(optionLock);
  recorded[option] = value;
  return 1;
}

bool RecordedOption(SC_UINT option, SC_UINT_PTR& value) {
  std::lock_guard<std::mutex> guard(optionLock);
  const auto found = recorded.find(option);
  if (found == recorded.end()) {
    return false;
  }
  value = found->second;
  return true;
}

}  // namespace scrt::members

// The window, document and script members. This build of the engine has no
// document engine yet: each member refuses cleanly, so that a host sees an
// ordinary failure and not a crash.
#include "members.h"

namespace scrt::members {

void SCAPI SciterSetCallback(SC_HWND, LPSciterHostCallback, void*) {}

SC_BOOL SCAPI SciterLoadFile(SC_HWND, SC_LPCWSTR) { return 0; }

SC_BOOL SCAPI SciterDataReady(SC_HWND, SC_LPCWSTR, SC_LPCBYTE, SC_UINT) { return 0; }

SC_BOOL SCAPI SciterSetMediaVars(SC_HWND, const SCITER_VALUE*) { return 0; }

SC_INT SCAPI SciterWindowAttachEventHandler(SC_HWND, LPELEMENT_EVENT_PROC, void*, SC_UINT) {
  return SCDOM_NOT_SUPPORTED;
}

SC_INT SCAPI SciterWindowDetachEventHandler(SC_HWND, LPELEMENT_EVENT_PROC, void*) { return SCDOM_NOT_SUPPORTED; }

SC_LRESULT SCAPI SciterProcND(SC_HWND, SC_UINT, SC_WPARAM, SC_LPARAM, SC_BOOL* pbHandled) {
  if (pbHandled != nullptr) {
    *pbHandled = 0;
  }
  return 0;
}

SC_BOOL SCAPI SciterCall(SC_HWND, SC_LPCSTR, SC_UINT, const SCITER_VALUE*, SCITER_VALUE*) { return 0; }

}  // namespace scrt::members

// The window, document and script members: each finds the engine of the
// window it names and leaves the work to it.
#include "members.h"
#include "window/WindowEngine.h"

#include <string>

namespace scrt::members {

using window::WindowEngine;

namespace {

// Copies up to the terminating 0. A null pointer gives an empty string, so callers for which null
// is an error must test it beforehand.
std::u16string Text(SC_LPCWSTR s) {
  return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string();
}

}  // namespace

void SCAPI SciterSetCallback(SC_HWND hwnd, LPSciterHostCallback cb, void* cbParam) {
  if (WindowEngine* engine = WindowEngine::Get(hwnd)) engine->SetCallback(cb, cbParam);
}

SC_BOOL SCAPI SciterLoadFile(SC_HWND hwnd, SC_LPCWSTR url) {
  // The null test comes first, because Text would turn a missing url into an empty one. The result
  // 0 stands both for no engine and for a load the engine refused.
  WindowEngine* engine = url ? WindowEngine::Get(hwnd) : nullptr;
  return engine && engine->LoadFile(Text(url)) ? 1 : 0;
}

SC_BOOL SCAPI SciterDataReady(SC_HWND hwnd, SC_LPCWSTR uri, SC_LPCBYTE data, SC_UINT dataLength) {
  // Only the address is tested here; the data pointer and its length go to the engine as they
  // came.
  WindowEngine* engine = uri ? WindowEngine::Find(hwnd) : nullptr;
  return engine && engine->DataReady(Text(uri), data, dataLength) ? 1 : 0;
}

SC_BOOL SCAPI SciterSetMediaVars(SC_HWND hwnd, const SCITER_VALUE* mediaVars) {
  // Tested before the engine is looked up, since the value is passed on by dereferencing the
  // pointer.
  WindowEngine* engine = mediaVars ? WindowEngine::Get(hwnd) : nullptr;
  return engine && engine->SetMediaVars(*mediaVars) ? 1 : 0;
}

SC_INT SCAPI SciterWindowAttachEventHandler(SC_HWND hwnd, LPELEMENT_EVENT_PROC pep, void* tag, SC_UINT subscription) {
  WindowEngine* engine = WindowEngine::Get(hwnd);
  // Without an engine the caller gets the invalid-window code; otherwise the engine's own result
  // is passed through.
  return engine ? engine->Attach(pep, tag, subscription) : SCDOM_INVALID_HWND;
}

SC_INT SCAPI SciterWindowDetachEventHandler(SC_HWND hwnd, LPELEMENT_EVENT_PROC pep, void* tag) {
  WindowEngine* engine = WindowEngine::Find(hwnd);
  return engine ? engine->Detach(pep, tag) : SCDOM_INVALID_HWND;
}

SC_LRESULT SCAPI SciterProcND(SC_HWND hwnd, SC_UINT msg, SC_WPARAM wParam, SC_LPARAM lParam, SC_BOOL* pbHandled) {
  // Unhandled until the engine says otherwise, also when it fails on the way
  // and the table's guard gives the result 0.
  if (pbHandled != nullptr) *pbHandled = FALSE;
  WindowEngine* engine = WindowEngine::Find(hwnd);
  if (!engine) return 0;
  // The engine needs a variable to write to even when the caller passed no `pbHandled`; the flag
  // is copied out only after Proc has returned.
  BOOL handled = FALSE;
  const LRESULT result = engine->Proc(msg, wParam, lParam, handled);
  if (pbHandled != nullptr) *pbHandled = handled;
  return result;
}

SC_BOOL SCAPI SciterCall(SC_HWND hwnd, SC_LPCSTR functionName, SC_UINT argc, const SCITER_VALUE* argv,
                         SCITER_VALUE* retval) {
  // The result is required, as the engine writes to it by reference; the name and the arguments
  // are passed on untested.
  WindowEngine* engine = retval ? WindowEngine::Find(hwnd) : nullptr;
  return engine && engine->Call(functionName, argc, argv, *retval) ? 1 : 0;
}

}  // namespace scrt::members

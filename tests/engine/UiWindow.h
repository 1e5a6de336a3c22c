// Finds the window of the UI thread that a test started in this process.
#pragma once

#include <windows.h>

#include <string>

namespace uitest {

inline BOOL CALLBACK TakeUiWindow(HWND window, LPARAM result) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (process == GetCurrentProcessId() && std::wstring(name).rfind(L"WCEX.", 0) == 0) {
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
  }
  return TRUE;
}

// The UI's main window: the one top-level window of this process whose class is a channel's.
inline HWND FindUiWindow() {
  HWND found = nullptr;
  EnumWindows(&TakeUiWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace uitest

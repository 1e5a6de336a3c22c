// Reads this process's debug output for tests.
#pragma once

#include <windows.h>

#include <string>

// Catches this process's debug output the way a debug-output viewer does, through the shared buffer.
class DebugOutput {
public:
  DebugOutput()
      : ready(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY")),
        arrived(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY")),
        mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, L"DBWIN_BUFFER")),
        view(static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 4096))) {}
  ~DebugOutput() {
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(arrived);
    CloseHandle(ready);
  }

  bool Usable() const { return ready && arrived && view; }
  // The buffer must be free before the text is sent: the sender waits for it.
  void Arm() { SetEvent(ready); }
  // The next text of this process, or nothing after the wait.
  std::string Take(DWORD wait) {
    while (WaitForSingleObject(arrived, wait) == WAIT_OBJECT_0) {
      if (*reinterpret_cast<const DWORD*>(view) == GetCurrentProcessId()) return view + sizeof(DWORD);
      Arm();
    }
    return {};
  }

private:
  HANDLE ready;
  HANDLE arrived;
  HANDLE mapping;
  const char* view;
};

// The faults that arise outside the frames a module can unwind by itself: in
// the C runtime, in another library, in a noexcept function, and at address 0.
#pragma once

#include "../ProgramFolder.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace faultkinds {

inline volatile int* volatile nowhere = nullptr;

__attribute__((noinline)) inline void WriteNowhereNoexcept() noexcept { *nowhere = 3; }

inline void WcslenOfNull() {
  using Wcslen = std::size_t(__cdecl*)(const wchar_t*);
  const auto wcslenFn =
      reinterpret_cast<Wcslen>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"msvcrt.dll"), "wcslen")));
  wcslenFn(nullptr);
}

inline void FaultInProbeLibrary() {
  static const HMODULE probe = LoadLibraryW(testsupport::BesideTheProgram(L"fault-probe.dll").c_str());
  const auto write = reinterpret_cast<void(__cdecl*)()>(reinterpret_cast<void*>(GetProcAddress(probe, "FaultProbeWrite")));
  write();
}

inline void CallThroughNullPointer() {
  void (*volatile none)() = nullptr;
  none();
}

struct Kind {
  const char* name;
  void (*fault)();
};

inline const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds{
      {"msvcrt", &WcslenOfNull},
      {"second library", &FaultInProbeLibrary},
      {"noexcept", &WriteNowhereNoexcept},
      {"null function pointer", &CallThroughNullPointer},
  };
  return kinds;
}

}  // namespace faultkinds

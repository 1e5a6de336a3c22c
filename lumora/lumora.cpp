// The plug-in library that NSIS installers load.
#include <windows.h>

namespace {
HINSTANCE ModuleInstance = nullptr;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) ModuleInstance = instance;
  return TRUE;
}

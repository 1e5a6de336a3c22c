// A second library for the fault tests: it faults in its own code, which no
// unwind data of the calling module covers, and has no guard of its own.
#include <windows.h>

namespace {
volatile int* volatile nowhere = nullptr;
}

extern "C" __declspec(dllexport) void __cdecl FaultProbeWrite() { *nowhere = 4; }

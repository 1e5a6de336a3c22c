// A plug-in that only exercises the stack routines, for tests against the real
// installer host. Never shipped.
#include <engine/nsis>
#include <nsis/nsis>

#include <cstdio>
#include <mutex>
#include <string>

namespace {

HINSTANCE ModuleInstance = nullptr;
int Calls = 0;
std::wstring JournalPath;

void Journal(const char* line) {
  if (JournalPath.empty()) return;
  if (FILE* file = _wfopen(JournalPath.c_str(), L"a")) {
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
  }
}

UINT_PTR __cdecl OnPluginMessage(enum NSPIM message) {
  Journal(message == NSPIM_UNLOAD ? "unload" : "guiunload");
  return 0;
}

template <int Count>
void Echo(HWND, int string_size, wchar_t* variables, stack_t** stacktop) {
  EXDLL_INIT();
  nsis::RunExport({"tests/e2e/stackprobe/stackprobe", Count}, [] {
    std::unique_lock<std::mutex> lock(components::PluginMutex(), std::try_to_lock);
    if (!lock) qiv::error::Raise({"tests/e2e/stackprobe/stackprobe", 9}, qiv::error::InvalidState);
    components::PushResults(components::PopArguments(Count));
  });
}

}  // namespace

#define PROBE_EXPORT extern "C" __declspec(dllexport) void __cdecl

PROBE_EXPORT Echo0(HWND w, int s, wchar_t* v, stack_t** t, extra_parameters*) { Echo<0>(w, s, v, t); }
PROBE_EXPORT Echo1(HWND w, int s, wchar_t* v, stack_t** t, extra_parameters*) { Echo<1>(w, s, v, t); }
PROBE_EXPORT Echo2(HWND w, int s, wchar_t* v, stack_t** t, extra_parameters*) { Echo<2>(w, s, v, t); }

// One result far longer than any stack entry.
PROBE_EXPORT Long(HWND, int string_size, wchar_t* variables, stack_t** stacktop, extra_parameters*) {
  EXDLL_INIT();
  nsis::RunExport({"tests/e2e/stackprobe/stackprobe", 1}, [] {
    components::PopArguments(0);
    components::PushResults({std::wstring(5000, L'x')});
  });
}

// How often this loaded instance has been called: tells whether the library stayed loaded.
PROBE_EXPORT Counter(HWND, int string_size, wchar_t* variables, stack_t** stacktop, extra_parameters*) {
  EXDLL_INIT();
  nsis::RunExport({"tests/e2e/stackprobe/stackprobe", 2}, [] {
    components::PopArguments(0);
    components::PushResults({std::to_wstring(++Calls)});
  });
}

// Faults while it holds the request lock: the installer gets the error pair and the lock is free again.
PROBE_EXPORT Fault(HWND, int string_size, wchar_t* variables, stack_t** stacktop, extra_parameters*) {
  EXDLL_INIT();
  nsis::RunExport({"tests/e2e/stackprobe/stackprobe", 4}, [] {
    std::lock_guard<std::mutex> lock(components::PluginMutex());
    components::PopArguments(0);
    *static_cast<volatile int*>(nullptr) = 0;
  });
}

// Registers the unload callback; the journal file records the host's messages and the detach.
PROBE_EXPORT Register(HWND, int string_size, wchar_t* variables, stack_t** stacktop, extra_parameters* extra) {
  EXDLL_INIT();
  nsis::RunExport({"tests/e2e/stackprobe/stackprobe", 3}, [extra] {
    JournalPath = components::PopArguments(1)[0];
    extra->RegisterPluginCallback(ModuleInstance, OnPluginMessage);
    Journal("registered");
    components::PushResults({});
  });
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) ModuleInstance = instance;
  if (reason == DLL_PROCESS_DETACH) Journal("detach");
  return TRUE;
}

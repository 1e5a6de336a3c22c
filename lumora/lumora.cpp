// The plug-in library that NSIS installers load: its 21 exported commands, its
// start-up, reset and shutdown, and the unload callback.
#include <engine/components>
#include <engine/nsis>
#include <nsis/nsis>

#include "embedded_data.h"
#include "engine_configuration.h"

#include <mutex>

namespace {

constexpr const char* kSource = "lumora/lumora";

// Held by every body; a fault that the guard recovers without unwinding the
// body's frames releases it all the same, so the next command can run.
using RequestLock = qiv::windows::FaultSafeLock<std::mutex>;

HINSTANCE ModuleInstance = nullptr;
bool FirstInitPending = true;

components::StringList BootstrapEngine() {
  components::Engine& engine = components::Engine::Instance();
  engine.Init(lumora::EngineConfiguration(ModuleInstance));
  return engine.Call(L"Init", components::EmptyStringList());
}

UINT_PTR __cdecl PluginCallback(enum NSPIM message) {
  if (message == NSPIM_UNLOAD) {
    // The UI thread ends before the engine library it runs in is freed.
    components::Engine::Instance().Reset();
    components::ScrtLdr::Instance().Reset();
  }
  return 0;
}

void InitPlugin(extra_parameters*& extra) {
  const RequestLock lock(components::PluginMutex());
  components::PopArguments(0);
  if (FirstInitPending) {
    // An installer that passes no extra parameters cannot tell us when it unloads us.
    if (extra == nullptr) qiv::error::Raise({kSource, __LINE__}, qiv::error::InvalidArgument);
    extra->RegisterPluginCallback(ModuleInstance, PluginCallback);
    components::ScrtLdr::Instance().Init({"SciterRuntimeLoader", lumora::PackedRuntime()});
    FirstInitPending = false;
  }
  components::PushResults(BootstrapEngine());
}

void ResetPlugin() {
  const RequestLock lock(components::PluginMutex());
  components::PopArguments(0);
  components::Engine::Instance().Reset();
  components::PushResults(BootstrapEngine());
}

void ShutdownPlugin() {
  const RequestLock lock(components::PluginMutex());
  components::PopArguments(0);
  components::Engine::Instance().Reset();
  components::PushResults(components::EmptyStringList());
}

void ForwardRequest(const wchar_t* name, int count) {
  const RequestLock lock(components::PluginMutex());
  components::Engine& engine = components::Engine::Instance();
  const components::StringList arguments = components::PopArguments(count);
  components::PushResults(engine.Call(name, arguments));
}

}  // namespace

#define LUMORA_EXPORT extern "C" __declspec(dllexport) void __cdecl
#define LUMORA_ENTRY HWND, int string_size, wchar_t* variables, stack_t** stacktop, extra_parameters* extra
#define LUMORA_FORWARD(name, count, line)                                                        \
  LUMORA_EXPORT nsis##name(LUMORA_ENTRY) {                                                       \
    (void)extra;                                                                                 \
    EXDLL_INIT();                                                                                \
    nsis::RunExport({kSource, line}, [] { ForwardRequest(L## #name, count); });                  \
  }

LUMORA_EXPORT nsisInit(LUMORA_ENTRY) {
  EXDLL_INIT();
  nsis::RunExport({kSource, 72}, [&extra] { InitPlugin(extra); });
}

LUMORA_EXPORT nsisReset(LUMORA_ENTRY) {
  (void)extra;
  EXDLL_INIT();
  nsis::RunExport({kSource, 81}, [] { ResetPlugin(); });
}

LUMORA_EXPORT nsisShutdown(LUMORA_ENTRY) {
  (void)extra;
  EXDLL_INIT();
  nsis::RunExport({kSource, 90}, [] { ShutdownPlugin(); });
}

LUMORA_FORWARD(LoadPage, 2, 97)
LUMORA_FORWARD(SwapBuffers, 0, 104)
LUMORA_FORWARD(AnimateBuffers, 3, 111)
LUMORA_FORWARD(ChangeLanguage, 1, 118)
LUMORA_FORWARD(ChangeDefaultValue, 2, 125)
LUMORA_FORWARD(ChangeOverrideValue, 2, 132)
LUMORA_FORWARD(ChangeValue, 2, 139)
LUMORA_FORWARD(AppendValue, 3, 146)
LUMORA_FORWARD(TriggerUpdate, 1, 153)
LUMORA_FORWARD(CenterWindowOnPrimaryDisplay, 0, 161)
LUMORA_FORWARD(ShowWindow, 0, 168)
LUMORA_FORWARD(HideWindow, 0, 175)
LUMORA_FORWARD(MinimizeWindow, 0, 182)
LUMORA_FORWARD(RestoreWindow, 0, 189)
LUMORA_FORWARD(ShowWindowBorder, 0, 196)
LUMORA_FORWARD(HideWindowBorder, 1, 203)
LUMORA_FORWARD(WaitForSingleEvent, 0, 210)
LUMORA_FORWARD(MessageBox, 4, 217)

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) ModuleInstance = instance;
  // Unloaded without the installer's notice: the UI thread cannot be joined under the loader lock.
  if (reason == DLL_PROCESS_DETACH) {
    if (components::Engine* engine = components::Engine::Existing()) engine->Abandon();
  }
  return TRUE;
}

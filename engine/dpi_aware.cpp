/*
 * Sets the DPI awareness of the process through functions looked up at run time, so the component
 * still loads on a Windows that lacks the newer ones. Init loads one family of functions, newest
 * first, then tries the levels from per-monitor V2 down to system and keeps the one reached, which
 * EnableNonClientScaling consults later. Uninit drops the functions before it frees their
 * libraries, and it is also the rollback of an Init that fails.
 */
#include <engine/components>
#include <engine/winapi>

#include <versionhelpers.h>

namespace components {
namespace {

constexpr const char* kSource = "engine/dpi_aware";

// The DPI libraries are taken from the system folder by full path: the normal
// search order would look in the installer's own folder first, where anything
// may lie beside a downloaded installer.
std::wstring SystemLibrary(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  // On success the length leaves out the terminating null. A buffer that is too small yields the
  // needed size instead, which the second test below catches.
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    const DWORD error = GetLastError();
    qiv::error::Raise({kSource, __LINE__}, qiv::error::Win32, static_cast<std::int32_t>(error));
  }
  return std::wstring(folder, length) + L"\\" + name;
}

void LogLevelReached(std::int32_t line, const char* text) {
  qiv::logging::LogAt({kSource, line}, qiv::logging::LogLevel::Info, text);
}

}  // namespace

DpiAware::~DpiAware() { Uninit(); }

void DpiAware::Init(Config&& given) {
  if (config) qiv::error::Raise({kSource, 25}, qiv::error::InvalidState);
  qiv::logging::LogAt({kSource, 26}, qiv::logging::LogLevel::Info, [&] { return "Init " + given.name; });
  ScopeGuard rollback([this] { Uninit(); });
  // Stored before anything is loaded: Uninit does nothing without a config, so a rollback would
  // otherwise leave the libraries loaded.
  config = std::move(given);
  LoadApis();
  SelectAwareness();
  rollback.Dismiss();
}

void DpiAware::EnableNonClientScaling(HWND window) {
  if (!config) qiv::error::Raise({kSource, 39}, qiv::error::InvalidState);
  // Per-monitor V2 scales the title bar and borders by itself, and a level 2 reached through
  // shcore has no such function to call. An unset level differs from 2 as well and returns here.
  if (!contextApi || level != 2) return;
  if (!contextApi->enableNonClientDpiScaling(window))
    qiv::logging::LogAt({kSource, 45}, qiv::logging::LogLevel::Info,
                        "DPI scaling only available in the window client area");
}

void DpiAware::Uninit() noexcept {
  if (!config) return;
  level.reset();
  // The functions go before the libraries they point into, and config goes last because it marks
  // that there is something to undo.
  setProcessDPIAware.reset();
  setProcessDpiAwareness.reset();
  contextApi.reset();
  FreeModules();
  config.reset();
}

void DpiAware::LoadApis() {
  // The first family that loads ends the search, so at most one is set. The Try methods rely on
  // this when they pick a function by testing which one is there.
  if (LoadContextApi()) return;
  if (LoadShcoreApi()) return;
  LoadLegacyApi();
}

bool DpiAware::LoadContextApi() {
  if (!IsWindowsVersionOrGreater(10, 0, 0)) return false;
  const HMODULE module = LoadUser32();
  // Filled locally and moved to the member only once all three functions are found, so contextApi
  // is never half set. After a failure user32 stays loaded for LoadLegacyApi to reuse.
  ContextApi api;
  api.isValidDpiAwarenessContext = GetProcFunction<BOOL(DPI_AWARENESS_CONTEXT)>(module, "IsValidDpiAwarenessContext");
  if (!api.isValidDpiAwarenessContext) return false;
  api.setProcessDpiAwarenessContext =
      GetProcFunction<BOOL(DPI_AWARENESS_CONTEXT)>(module, "SetProcessDpiAwarenessContext");
  if (!api.setProcessDpiAwarenessContext) return false;
  api.enableNonClientDpiScaling = GetProcFunction<BOOL(HWND)>(module, "EnableNonClientDpiScaling");
  if (!api.enableNonClientDpiScaling) return false;
  contextApi = std::move(api);
  return true;
}

bool DpiAware::LoadShcoreApi() {
  if (!IsWindowsVersionOrGreater(6, 3, 0)) return false;
  auto function = GetProcFunction<HRESULT(PROCESS_DPI_AWARENESS)>(LoadShcore(), "SetProcessDpiAwareness");
  if (!function) return false;
  setProcessDpiAwareness = std::move(function);
  return true;
}

bool DpiAware::LoadLegacyApi() {
  if (!IsWindowsVersionOrGreater(6, 0, 0)) return false;
  auto function = GetProcFunction<BOOL()>(LoadUser32(), "SetProcessDPIAware");
  if (!function) return false;
  setProcessDPIAware = std::move(function);
  return true;
}

HMODULE DpiAware::LoadUser32() {
  // Loaded once and remembered, so that the single free in FreeModules balances it.
  if (!user32) user32 = CheckedLoadLibraryW(SystemLibrary(L"user32.dll").c_str());
  return *user32;
}

HMODULE DpiAware::LoadShcore() {
  if (!shcore) shcore = CheckedLoadLibraryW(SystemLibrary(L"shcore.dll").c_str());
  return *shcore;
}

void DpiAware::SelectAwareness() {
  if (TryPerMonitorV2()) {
    level = 3;
    LogLevelReached(134, "DPI Awareness Level: PER_MONITOR_V2");
  } else if (TryPerMonitor()) {
    level = 2;
    LogLevelReached(137, "DPI Awareness Level: PER_MONITOR_DPI_AWARE");
  } else if (TrySystem()) {
    level = 1;
    LogLevelReached(141, "DPI Awareness Level: SYSTEM_DPI_AWARE");
  } else {
    // The level stays unset here, which is how an unaware process is told from levels 1 to 3.
    LogLevelReached(143, "DPI Awareness Level: DPI_UNAWARE");
  }
}

bool DpiAware::TryPerMonitorV2() { return contextApi && TryContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2); }

bool DpiAware::TryPerMonitor() {
  if (contextApi) return TryContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  return setProcessDpiAwareness && TryProcessAwareness(PROCESS_PER_MONITOR_DPI_AWARE);
}

bool DpiAware::TrySystem() {
  if (contextApi) return TryContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
  if (setProcessDpiAwareness) return TryProcessAwareness(PROCESS_SYSTEM_DPI_AWARE);
  return setProcessDPIAware && (*setProcessDPIAware)() != FALSE;
}

// Access denied means the awareness was fixed already (by the installer's
// manifest, the installer, or an earlier run of this component): reached.
bool DpiAware::TryContext(DPI_AWARENESS_CONTEXT context) {
  // A Windows 10 without the V2 context refuses it here, and SelectAwareness goes on to level 2.
  if (!contextApi->isValidDpiAwarenessContext(context)) return false;
  if (contextApi->setProcessDpiAwarenessContext(context) == TRUE) return true;
  return GetLastError() == ERROR_ACCESS_DENIED;
}

bool DpiAware::TryProcessAwareness(PROCESS_DPI_AWARENESS awareness) {
  const HRESULT result = (*setProcessDpiAwareness)(awareness);
  return result == S_OK || result == E_ACCESSDENIED;
}

void DpiAware::FreeModules() noexcept {
  if (shcore) CheckedFreeLibrary(*shcore);
  shcore.reset();
  if (user32) CheckedFreeLibrary(*user32);
  user32.reset();
}

}  // namespace components

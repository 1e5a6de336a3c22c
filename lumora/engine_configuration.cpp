/*
 * Fills in the settings the engine starts with, from the channel sizes to the main window's style,
 * archive and resource lookups.
 */
#include "engine_configuration.h"

#include "embedded_data.h"
#include "resource_url.h"

namespace lumora {
namespace {

// Version 6.2 is Windows 8. The fields are compared in order of rank, so 10.0 passes on its major
// number although its minor number is below 2.
bool IsWindows8OrLater() {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  info.dwMajorVersion = 6;
  info.dwMinorVersion = 2;
  info.wServicePackMajor = 0;
  DWORDLONG mask = 0;
  mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != FALSE;
}

}  // namespace

components::Engine::Config EngineConfiguration(HINSTANCE module) {
  components::Engine::Config config;
  config.name = "Engine";
  config.module = module;
  config.bufferSize = 0x10000;
  // 20 minutes.
  config.timeoutMs = 1200000;
  // A power of two, as the index mask in TaskQueue::Post needs to reach each slot: after 15 comes
  // 16 & 15 = 0.
  config.taskQueueSize = 16;
  components::Core::UiConfig& ui = config.ui;
  ui.name = "Lumora";
  ui.windowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  ui.archive = lumora::UiArchive();
  ui.isValidResource = IsKnownResourcePath;
  ui.isValidResourceUrl = IsKnownResourceUrl;
  ui.getResourceUrl = LookupResourceUrl;
  ui.startUrl = L"this://app/main.htm";
  ui.brand = lumora::Brand();
  ui.useDirect2D = IsWindows8OrLater();
  ui.debug = false;
  return config;
}

}  // namespace lumora

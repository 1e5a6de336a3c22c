// Round trips per second of a no-op command through the whole road (installer
// thread, window message, UI thread, page script, host object, reply pipe),
// against the floor of a bare cross-thread SendMessage and a pipe write.
#include <engine/components>

#include "../../tests/ProgramFolder.h"
#include "embedded_data.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int kRounds = 2000;

double PerSecond(int rounds, std::chrono::steady_clock::duration elapsed) {
  return rounds / std::chrono::duration<double>(elapsed).count();
}

double WholeRoad() {
  static const components::ByteVector archive = testsupport::ReadBytes(testsupport::BesideTheProgram(L"page.sar"));
  components::ScrtLdr::Instance().Init({"SciterRuntimeLoader", lumora::PackedRuntime()});
  components::Engine::Config config;
  config.name = "Engine";
  config.module = GetModuleHandleW(nullptr);
  config.bufferSize = 0x10000;
  config.timeoutMs = 60000;
  config.taskQueueSize = 16;
  config.ui.windowStyle = 0x00CA0000;
  config.ui.archive = {archive.data(), static_cast<std::uint32_t>(archive.size())};
  config.ui.isValidResource = [](const std::wstring_view& path) { return path == L"main.htm"; };
  config.ui.isValidResourceUrl = [](const std::wstring_view& url) { return url == L"this://app/main.htm"; };
  config.ui.getResourceUrl = [](const std::wstring_view&) { return std::wstring_view(L"this://app/main.htm"); };
  config.ui.startUrl = L"this://app/main.htm";
  config.ui.brand = L"tirvo";
  components::Engine engine;
  engine.Init(std::move(config));
  engine.Call(L"Init", {});
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) engine.Call(L"Init", {});
  const auto elapsed = std::chrono::steady_clock::now() - start;
  engine.Reset();
  components::ScrtLdr::Instance().Reset();
  return PerSecond(kRounds, elapsed);
}

HANDLE floorPipeWrite = nullptr;

LRESULT CALLBACK FloorWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    const std::uint8_t reply[5] = {0, 0, 0, 0, 0};
    DWORD written = 0;
    WriteFile(floorPipeWrite, reply, sizeof reply, &written, nullptr);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

double Floor() {
  HANDLE readEnd = nullptr;
  CreatePipe(&readEnd, &floorPipeWrite, nullptr, 0);
  HWND window = nullptr;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread ui([&] {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = FloorWindow;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LumoraBenchFloor";
    RegisterClassExW(&wc);
    window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
    SetEvent(ready);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  });
  WaitForSingleObject(ready, INFINITE);
  std::uint8_t reply[5];
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    SendMessageW(window, WM_USER, 0, 0);
    DWORD read = 0;
    ReadFile(readEnd, reply, sizeof reply, &read, nullptr);
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  PostMessageW(window, WM_QUIT, 0, 0);
  ui.join();
  CloseHandle(readEnd);
  CloseHandle(floorPipeWrite);
  CloseHandle(ready);
  return PerSecond(kRounds, elapsed);
}

}  // namespace

int main() {
  const double road = WholeRoad();
  const double floor = Floor();
  std::printf("whole road: %.0f round trips/s\n", road);
  std::printf("floor (SendMessage + pipe write): %.0f round trips/s\n", floor);
  const double ratio = floor / road;
  std::printf("ratio floor/road: %.2f\n", ratio);
  std::printf("BENCH|no-op round trip|%.2fx floor|<= 1.5x|%s\n", ratio, ratio <= 1.5 ? "yes" : "no");
  return 0;
}

// Round trips per second of a no-op command through the whole road (installer
// thread, window message, UI thread, page script, host object, reply pipe),
// against the floor of a bare cross-thread SendMessage and a pipe write. The
// two are timed in alternating rounds, so that a change in the machine's load
// falls on both, and the ratio is the median of the rounds' ratios.
#include <engine/components>

#include "../../tests/ProgramFolder.h"
#include "embedded_data.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kRounds = 15;
constexpr int kTripsPerRound = 200;

double PerSecond(const std::function<void()>& trip) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kTripsPerRound; ++i) trip();
  return kTripsPerRound / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

components::Engine::Config RoadConfig() {
  static const components::ByteVector archive = testsupport::ReadBytes(testsupport::BesideTheProgram(L"page.sar"));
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
  return config;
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

// The floor: a thread with a window that answers each sent message with a pipe write.
class Floor {
public:
  Floor() {
    CreatePipe(&readEnd, &floorPipeWrite, nullptr, 0);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ui = std::thread([this, ready] {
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
    CloseHandle(ready);
  }
  ~Floor() {
    PostMessageW(window, WM_QUIT, 0, 0);
    ui.join();
    CloseHandle(readEnd);
    CloseHandle(floorPipeWrite);
  }
  void Trip() {
    std::uint8_t reply[5];
    SendMessageW(window, WM_USER, 0, 0);
    DWORD read = 0;
    ReadFile(readEnd, reply, sizeof reply, &read, nullptr);
  }

private:
  HANDLE readEnd = nullptr;
  HWND window = nullptr;
  std::thread ui;
};

}  // namespace

int main() {
  components::ScrtLdr::Instance().Init({"SciterRuntimeLoader", lumora::PackedRuntime()});
  components::Engine engine;
  engine.Init(RoadConfig());
  engine.Call(L"Init", {});
  std::vector<double> roads, floors, ratios;
  {
    Floor floor;
    for (int round = 0; round < kRounds; ++round) {
      roads.push_back(PerSecond([&] { engine.Call(L"Init", {}); }));
      floors.push_back(PerSecond([&] { floor.Trip(); }));
      ratios.push_back(floors.back() / roads.back());
    }
  }
  engine.Reset();
  components::ScrtLdr::Instance().Reset();
  const double ratio = Median(ratios);
  std::printf("whole road: %.0f round trips/s (median of %d rounds)\n", Median(roads), kRounds);
  std::printf("floor (SendMessage + pipe write): %.0f round trips/s\n", Median(floors));
  std::printf("ratio floor/road: %.2f\n", ratio);
  std::printf("BENCH|no-op round trip|%.2fx floor|<= 1.5x|%s\n", ratio, ratio <= 1.5 ? "yes" : "no");
  return 0;
}

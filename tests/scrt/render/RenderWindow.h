// A top-level window showing a live view through the renderer, its files
// served from memory: the part of the engine window that drawing and input
// need, without the engine's API around it. The window procedure hands
// every message to the renderer first, runs the view's timers and keys as
// the engine window does, and updates the drawing after each.
#pragma once

#include "../view/MemoryHost.h"
#include "render/WindowRenderer.h"
#include "view/View.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>

namespace scrt::render::testing {

class RenderWindow : public view::testing::MemoryHost {
public:
  // The view's clock; a test may give a virtual one before Open.
  const dom::Clock* clock = &steady;

  RenderWindow() = default;
  ~RenderWindow() override {
    renderer.reset();
    view.reset();
    if (hwnd) DestroyWindow(hwnd);
  }

  // Opens a borderless window whose client area is width x height at (0, 0)
  // and loads url into it, laid out for a display of dpi pixels per inch.
  bool Open(const std::string& url, int width, int height, double dpi = 96) {
    static const wchar_t* kClass = L"ScrtRenderTestWindow";
    WNDCLASSW wc{};
    wc.lpfnWndProc = &RenderWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, kClass, L"render", WS_POPUP, 0, 0, width, height, nullptr, nullptr, wc.hInstance, this);
    if (!hwnd) return false;
    view = std::make_unique<view::View>(view::View::Config{this, clock, dpi});
    if (!view->Load(url)) return false;
    renderer = std::make_unique<WindowRenderer>(WindowRenderer::Config{hwnd, view.get()});
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    renderer->Update();
    UpdateWindow(hwnd);
    Pump();
    return true;
  }

  // Serves the messages that are waiting, for a while.
  void Pump(DWORD ms = 50) {
    DWORD until = GetTickCount() + ms;
    do {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      Sleep(1);
    } while (static_cast<LONG>(until - GetTickCount()) > 0);
  }

  HWND hwnd = nullptr;
  std::unique_ptr<view::View> view;
  std::unique_ptr<WindowRenderer> renderer;

  // ViewHost
  // As the engine's window answers: the laid-out box in client pixels.
  int ElementBox(const dom::Element& element, const std::string& part, const std::string& edge,
                 const std::string& relativeTo) override {
    std::optional<Rect> box = renderer ? renderer->BoxOf(element, edge) : std::nullopt;
    if (!box) return 0;
    return (relativeTo == "self" ? box->Moved(-box->x, -box->y) : *box).Part(part);
  }
  void TimersChanged() override {
    if (!view || !hwnd) return;
    std::optional<std::int64_t> due = view->Timers().NextDue();
    if (!due) {
      KillTimer(hwnd, kViewTimer);
      return;
    }
    std::int64_t delay = std::max<std::int64_t>(0, *due - clock->NowMs());
    SetTimer(hwnd, kViewTimer, static_cast<UINT>(delay), nullptr);
  }

private:
  static constexpr UINT_PTR kViewTimer = 1;

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<RenderWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || !self->renderer) return DefWindowProcW(hwnd, msg, wParam, lParam);
    LRESULT result = 0;
    if (self->renderer->Handle(msg, wParam, lParam, result)) return result;
    switch (msg) {
      case WM_TIMER:
        if (wParam != kViewTimer) break;
        self->view->RunTimers();
        self->renderer->Update();
        return 0;
      case WM_KEYDOWN:
        self->view->GetInput().KeyDown(static_cast<int>(wParam), GetKeyState(VK_SHIFT) < 0 ? dom::modifiers::Shift : 0);
        self->renderer->Update();
        return 0;
      case WM_KEYUP:
        self->view->GetInput().KeyUp(static_cast<int>(wParam));
        self->renderer->Update();
        return 0;
      default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }

  dom::SteadyClock steady;
};

}  // namespace scrt::render::testing

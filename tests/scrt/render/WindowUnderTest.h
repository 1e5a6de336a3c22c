// The render window as the window tests use it: what a test finds and
// measures in it, and what it does there as a person would.
#pragma once

#include "RenderWindow.h"

#include <gtest/gtest.h>

namespace scrt::render::testing {

class WindowUnderTest : public RenderWindow {
public:
  dom::Element& Get(const char* selector) {
    dom::Element* e = view->Find(selector);
    EXPECT_NE(e, nullptr) << selector;
    return *e;
  }
  // The laid-out border box in client pixels; empty (and a failure) without one.
  Rect BoxOf(const dom::Element& e) {
    std::optional<Rect> box = renderer->BoxOf(e);
    EXPECT_TRUE(box);
    return box.value_or(Rect{});
  }
  POINT Centre(const dom::Element& e) {
    Rect r = BoxOf(e);
    return {static_cast<LONG>(r.x + r.w / 2), static_cast<LONG>(r.y + r.h / 2)};
  }
  void MoveTo(POINT p) {
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    Pump();
  }
  void ClickAt(POINT p) {
    LPARAM at = MAKELPARAM(p.x, p.y);
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    Pump();
  }
  // The pixel on screen once the window has drawn what changed.
  COLORREF PixelAt(POINT p, DWORD settleMs = 50) {
    renderer->Update();
    Pump(settleMs);
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, p.x, p.y);
    ReleaseDC(hwnd, dc);
    return c;
  }
  // The pixel once it has become `expected` while the window runs on the real
  // clock, or the last one seen when it has not within `limitMs`: a loaded
  // machine may serve the window's timers late, never in another order.
  COLORREF PixelBecoming(POINT p, COLORREF expected, DWORD limitMs = 5000) {
    DWORD start = GetTickCount();
    COLORREF c = PixelAt(p);
    while (c != expected && GetTickCount() - start < limitMs) c = PixelAt(p);
    return c;
  }
};

}  // namespace scrt::render::testing

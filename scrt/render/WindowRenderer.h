// Draws a live view in its window and brings the user's mouse to it. It
// takes the window's messages for painting (double-buffered through a
// back-buffer surface, so nothing flickers), sizing and the mouse: the
// element under the pointer gets hover, press and release through the
// view's input, exactly as a person's clicks, and the cursor it asks for;
// the wheel scrolls the scrolling box under the pointer. Keys stay with the
// view's input; the focus moves with Tab there.
//
// Whoever owns the window procedure calls Handle first for every message
// and Update after anything else that may change the documents (timers,
// script calls, keys, media changes): Update lays out again and invalidates
// only what changed, and the elements whose scripts asked to be drawn again.
// Pictures that move (animated GIFs, a running progress bar's highlight)
// follow the view's clock.
#pragma once

#include "render/Box.h"
#include "render/Damage.h"
#include "render/GdiTextMetrics.h"
#include "render/Painter.h"
#include "render/PictureCache.h"
#include "render/Surface.h"
#include "view/View.h"

#include <windows.h>

#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scrt::render {

class WindowRenderer {
public:
  struct Config {
    HWND hwnd = nullptr;
    view::View* view = nullptr;
  };

  explicit WindowRenderer(Config config);
  ~WindowRenderer();
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  // True when the renderer took the message; result is then its answer.
  bool Handle(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void Update();

  // The layout of the documents as they are now.
  const Box* Root();
  // The element under a point of the client area, in device pixels.
  dom::Element* ElementAt(int x, int y);
  // An element's box in client coordinates: its "border" box, or its
  // "margin", "padding" or "inner" (content) box; none when it has no box.
  std::optional<Rect> BoxOf(const dom::Element& element, const std::string& edge = "border");
  // Paints the part of the client area into dc, as WM_PAINT does.
  void PaintTo(HDC dc, RECT area);

private:
  void Relayout();
  // Nothing that the layout reads changed since it was made.
  bool LayoutHolds() const;
  // The moved elements' boxes take their new transforms and opacities as
  // laid out; the area to paint again.
  Rect Recompose(const std::vector<std::shared_ptr<dom::Element>>& moved);
  void Mouse(UINT msg, int x, int y);
  // The element under the resting pointer changed with the layout.
  void Rehover();

  Config config;
  GdiTextMetrics text;
  PictureCache pictures;
  Painter painter;
  Surface back;
  std::unique_ptr<Box> root;
  // Taken as the layout is made: looks are read from the live elements.
  Damage::Snapshot shown;
  // What the layout was made for: the client size and the documents' changes.
  struct LaidOut {
    int width = 0, height = 0;
    std::uint64_t changes = 0;
  } laidOut;
  bool tracking = false;
  bool painting = false;  // scripts may run while the painter draws
  int lastX = -1, lastY = -1;
};

}  // namespace scrt::render

#include "render/WindowRenderer.h"

#include "render/HitTest.h"
#include "render/Layout.h"
#include "render/Layers.h"
#include "render/Scrolling.h"

#include <windowsx.h>

#include <chrono>
#include <cmath>

namespace scrt::render {
namespace {

// The timer that moves animated pictures on, apart from the view's timers.
constexpr UINT_PTR kPictureTimer = 0x5C7A0101;
constexpr UINT kPictureFrameMs = 20;

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

RECT Outer(const Rect& r) {
  return {static_cast<LONG>(std::floor(r.x)) - 1, static_cast<LONG>(std::floor(r.y)) - 1,
          static_cast<LONG>(std::ceil(r.Right())) + 1, static_cast<LONG>(std::ceil(r.Bottom())) + 1};
}

}  // namespace

WindowRenderer::WindowRenderer(Config c)
    : config(c),
      pictures(c.view ? c.view->Env().Source() : nullptr),
      painter({&text, &pictures}, [this](dom::Element& e, view::PaintLayer layer, view::Graphics& g) {
        return config.view && view::RunScriptPainter(*config.view, e, layer, g);
      }) {}

WindowRenderer::~WindowRenderer() {
  if (config.hwnd) KillTimer(config.hwnd, kPictureTimer);
}

void WindowRenderer::Relayout() {
  // The boxes are new: no picture of the old ones stands for them.
  painter.KeptLayers().Clear();
  dom::Document* doc = config.view ? config.view->MainDocument() : nullptr;
  if (!doc) {
    root.reset();
    shown.clear();
    return;
  }
  RECT client{};
  GetClientRect(config.hwnd, &client);
  laidOut = {client.right - client.left, client.bottom - client.top, config.view->Env().Changes()};
  Layout layout({&text, config.view->Dpi(), [this](const std::string& url) { return pictures.SizeOf(url); }});
  root = layout.Run(doc->Root(), laidOut.width, laidOut.height);
  shown = root ? Damage::Take(*root) : Damage::Snapshot();
  // The styles the layout read may have started transitions, whose frames
  // wait on the window's timer.
  config.view->Host().TimersChanged();
}

bool WindowRenderer::LayoutHolds() const {
  if (!root || !config.view) return false;
  RECT client{};
  GetClientRect(config.hwnd, &client);
  return laidOut.width == client.right - client.left && laidOut.height == client.bottom - client.top &&
         laidOut.changes == config.view->Env().Changes();
}

Rect WindowRenderer::Recompose(const std::vector<std::shared_ptr<dom::Element>>& moved) {
  Layers& layers = painter.KeptLayers();
  Rect changed;
  for (const auto& e : moved) {
    Box* box = FindBox(*root, *e);
    if (!box) continue;
    // What the box paints, where it was and where it is now.
    changed = changed.United(Damage::SubtreeArea(*box));
    ReadCompositing(e->Style(), box->style.scale, box->style);
    changed = changed.United(Damage::SubtreeArea(*box));
    Damage::Refresh(*box, shown);
    // The box and the boxes stacked with it are painted again with every
    // frame: their pictures may be kept. A picture that holds the box is
    // stale.
    if (box->parent)
      for (const auto& sibling : box->parent->children) layers.Allow(*sibling);
    else
      layers.Allow(*box);
    for (const Box* above = box->parent; above; above = above->parent) layers.Refuse(*above);
  }
  return changed;
}

void WindowRenderer::Update() {
  // A script painter that asks for a box while the tree is drawn gets the
  // boxes being drawn; a new layout would pull them away under the painter.
  if (!config.hwnd || painting) return;
  // What scripts draw themselves shows in no snapshot: they ask.
  std::vector<std::shared_ptr<dom::Element>> repaints, moved;
  if (config.view) {
    repaints = config.view->TakeRepaints();
    moved = config.view->Env().TakeComposited();
  }
  if (!root) {
    Relayout();
    InvalidateRect(config.hwnd, nullptr, FALSE);
    return;
  }
  Rect changed;
  // Nothing that the layout reads changed (a script call that touched no
  // document, a timer with nothing due): the layout stands, and only what
  // moved or asked to be drawn again is drawn again.
  if (LayoutHolds()) {
    if (!moved.empty()) changed = Recompose(moved);
  } else {
    Damage::Snapshot before = std::move(shown);
    Relayout();
    if (!root) {
      InvalidateRect(config.hwnd, nullptr, FALSE);
      return;
    }
    changed = Damage::Between(before, shown);
  }
  for (const auto& e : repaints) {
    const Box* b = FindBox(*root, *e);
    if (!b) continue;
    changed = changed.United(Damage::PaintedArea(*b));
    for (const Box* kept = b; kept; kept = kept->parent) painter.KeptLayers().Refuse(*kept);
  }
  if (!changed.Empty()) {
    RECT r = Outer(changed);
    InvalidateRect(config.hwnd, &r, FALSE);
  }
}

const Box* WindowRenderer::Root() {
  // Boxes point at elements, which scripts may have removed since: answers
  // about them come from a layout of now.
  Update();
  return root.get();
}

dom::Element* WindowRenderer::ElementAt(int x, int y) {
  const Box* r = Root();
  return r ? HitTest(*r, {x + 0.5, y + 0.5}) : nullptr;
}

std::optional<Rect> WindowRenderer::BoxOf(const dom::Element& element, const std::string& edge) {
  const Box* r = Root();
  const Box* b = r ? FindBox(*r, element) : nullptr;
  if (!b) return std::nullopt;
  const Rect border = b->Absolute();
  if (edge == "padding") return b->PaddingBox().Moved(border.x, border.y);
  if (edge == "inner" || edge == "content") return b->ContentBox().Moved(border.x, border.y);
  if (edge == "margin") {
    return Rect{border.x - b->margin.left, border.y - b->margin.top, border.w + b->margin.Horizontal(),
                border.h + b->margin.Vertical()};
  }
  return border;
}

void WindowRenderer::PaintTo(HDC dc, RECT area) {
  RECT client{};
  GetClientRect(config.hwnd, &client);
  if (!back.Resize(client.right, client.bottom)) return;
  if (!root) Relayout();
  if (root) {
    painting = true;
    // Moving pictures follow the view's clock, as its animations do.
    painter.Paint(*root, back, area, config.view ? config.view->Timers().GetClock().NowMs() : NowMs());
    painting = false;
  } else {
    FillRect(back.Dc(), &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, back.Dc(), area.left, area.top,
         SRCCOPY);
  // Animated pictures ask for their next frame.
  if (painter.AnimatedAreas().empty()) KillTimer(config.hwnd, kPictureTimer);
  else SetTimer(config.hwnd, kPictureTimer, kPictureFrameMs, nullptr);
}

void WindowRenderer::Mouse(UINT msg, int x, int y) {
  if (!config.view) return;
  dom::Input& input = config.view->GetInput();
  lastX = x, lastY = y;
  input.MouseMove(ElementAt(x, y), x, y);
  if (msg == WM_LBUTTONDOWN) {
    SetCapture(config.hwnd);
    input.MouseDown(x, y);
  } else if (msg == WM_LBUTTONUP) {
    if (GetCapture() == config.hwnd) ReleaseCapture();
    input.MouseUp(x, y);
  }
  if (!tracking) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, config.hwnd, 0};
    tracking = TrackMouseEvent(&track) != FALSE;
  }
  config.view->Host().TimersChanged();
  Update();
  // A press may have opened or closed a popup under the resting pointer.
  if (msg != WM_MOUSEMOVE) Rehover();
}

void WindowRenderer::Rehover() {
  dom::Element* under = ElementAt(lastX, lastY);
  if (!config.view || under == config.view->GetInput().Hovered()) return;
  config.view->GetInput().MouseMove(under, lastX, lastY);
  Update();
}

bool WindowRenderer::Handle(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_ERASEBKGND:
      // The back buffer covers every pixel: erasing would only flicker.
      result = 1;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(config.hwnd, &ps);
      if (dc) PaintTo(dc, ps.rcPaint);
      EndPaint(config.hwnd, &ps);
      return true;
    }
    case WM_PRINTCLIENT: {
      RECT client{};
      GetClientRect(config.hwnd, &client);
      PaintTo(reinterpret_cast<HDC>(wParam), client);
      return true;
    }
    case WM_SIZE:
      Relayout();
      InvalidateRect(config.hwnd, nullptr, FALSE);
      return false;
    case WM_TIMER:
      if (wParam != kPictureTimer) return false;
      for (const Rect& r : painter.AnimatedAreas()) {
        RECT area = Outer(r);
        InvalidateRect(config.hwnd, &area, FALSE);
      }
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      Mouse(msg, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return true;
    case WM_MOUSEWHEEL: {
      // The wheel's position comes in screen coordinates.
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(config.hwnd, &at);
      Update();
      if (root && ScrollAt(*root, {at.x + 0.5, at.y + 0.5}, GET_WHEEL_DELTA_WPARAM(wParam) / double(WHEEL_DELTA))) {
        // The content moved within its box: what a layout shows changed.
        if (config.view) config.view->Env().ContentChanged();
        Update();
        // What lies under the resting pointer changed with the content.
        Rehover();
      }
      return true;
    }
    case WM_MOUSELEAVE:
      tracking = false;
      if (config.view && GetCapture() != config.hwnd) {
        config.view->GetInput().MouseMove(nullptr);
        Update();
      }
      return true;
    case WM_SETCURSOR: {
      if (LOWORD(lParam) != HTCLIENT) return false;
      // The cursor is inherited: the nearest element with a box tells.
      bool pointer = false;
      dom::Element* under = ElementAt(lastX, lastY);
      for (dom::Element* e = under; e && root; e = e->Parent())
        if (const Box* b = FindBox(*root, *e)) {
          pointer = b->style.pointerCursor;
          break;
        }
      SetCursor(LoadCursor(nullptr, pointer ? IDC_HAND : IDC_ARROW));
      result = TRUE;
      return true;
    }
    default: return false;
  }
}

}  // namespace scrt::render

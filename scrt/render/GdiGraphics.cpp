#include "render/GdiGraphics.h"

#include <algorithm>
#include <cmath>

namespace scrt::render {
namespace {

// Lines and paths go to GDI in sixteenths of a pixel, which it keeps.
constexpr int kFine = 16;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Where a rectangle of the DC's world coordinates lands on the device.
Rect DeviceBounds(HDC dc, const Rect& r) {
  XFORM x{};
  GetWorldTransform(dc, &x);
  double xs[4] = {r.x, r.Right(), r.Right(), r.x}, ys[4] = {r.y, r.y, r.Bottom(), r.Bottom()};
  double l = 1e300, t = 1e300, rt = -1e300, b = -1e300;
  for (int i = 0; i < 4; ++i) {
    double dx = xs[i] * x.eM11 + ys[i] * x.eM21 + x.eDx, dy = xs[i] * x.eM12 + ys[i] * x.eM22 + x.eDy;
    l = std::min(l, dx), t = std::min(t, dy), rt = std::max(rt, dx), b = std::max(b, dy);
  }
  return {l - 1, t - 1, rt - l + 2, b - t + 2};
}

}  // namespace

GdiGraphics::GdiGraphics(Surface& target, Surface& scratch, const Box& box)
    : target(target), scratch(scratch), box(box) {}

GdiGraphics::~GdiGraphics() {
  // A painter that forgot to pop its layers leaves no clip behind.
  while (layers > 0) PopLayer();
}

void GdiGraphics::PushLayer(Area area) {
  HDC dc = target.Dc();
  SaveDC(dc);
  ++layers;
  Rect r = area == Area::Padding   ? box.PaddingBox()
           : area == Area::Content ? box.ContentBox()
                                   : Rect{0, 0, box.rect.w, box.rect.h};
  double radius = area == Area::Background ? *std::max_element(box.style.radius, box.style.radius + 4) : 0;
  BeginPath(dc);
  if (radius > 0) {
    int d = Round(radius * 2);
    RoundRect(dc, Round(r.x), Round(r.y), Round(r.Right()), Round(r.Bottom()), d, d);
  } else {
    ::Rectangle(dc, Round(r.x), Round(r.y), Round(r.Right()), Round(r.Bottom()));
  }
  EndPath(dc);
  SelectClipPath(dc, RGN_AND);
}

void GdiGraphics::PopLayer() {
  if (layers == 0) return;
  RestoreDC(target.Dc(), -1);
  --layers;
}

void GdiGraphics::Draw(const Rect& bounds, const Pen& pen, int fine, const Shape& shape) {
  if (pen.fill && pen.fill->a > 0) DrawPart(bounds, *pen.fill, false, 0, fine, shape);
  if (pen.line && pen.line->a > 0 && pen.lineWidth > 0) {
    double w = pen.lineWidth;
    DrawPart({bounds.x - w, bounds.y - w, bounds.w + 2 * w, bounds.h + 2 * w}, *pen.line, true, w, fine, shape);
  }
}

void GdiGraphics::DrawPart(const Rect& bounds, dom::Color color, bool line, double width, int fine,
                           const Shape& shape) {
  auto paint = [&](HDC dc) {
    SaveDC(dc);
    if (fine > 1) {
      XFORM scale{1.0f / fine, 0, 0, 1.0f / fine, 0, 0};
      ModifyWorldTransform(dc, &scale, MWT_LEFTMULTIPLY);
    }
    HBRUSH brush = line ? nullptr : CreateSolidBrush(RGB(color.r, color.g, color.b));
    HPEN pen = nullptr;
    if (line) {
      LOGBRUSH lb{BS_SOLID, RGB(color.r, color.g, color.b), 0};
      DWORD penWidth = static_cast<DWORD>(std::max(1, Round(width * fine)));
      pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, penWidth, &lb, 0, nullptr);
    }
    SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
    SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
    shape(dc, line);
    RestoreDC(dc, -1);
    if (brush) DeleteObject(brush);
    if (pen) DeleteObject(pen);
  };
  HDC dc = target.Dc();
  if (color.a == 255) {
    paint(dc);
    return;
  }
  RECT area = target.Clip(DeviceBounds(dc, bounds));
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  bool clipped = GetClipRgn(dc, clip) == 1;
  if (clipped) {
    RECT limit{};
    GetRgnBox(clip, &limit);
    area = {std::max(area.left, limit.left), std::max(area.top, limit.top), std::min(area.right, limit.right),
            std::min(area.bottom, limit.bottom)};
  }
  if (area.right > area.left && area.bottom > area.top && scratch.Resize(target.Width(), target.Height())) {
    scratch.CopyFrom(target, area);
    HDC into = scratch.Dc();
    SetGraphicsMode(into, GM_ADVANCED);
    XFORM x{};
    GetWorldTransform(dc, &x);
    SetWorldTransform(into, &x);
    SelectClipRgn(into, clipped ? clip : nullptr);
    paint(into);
    target.BlendFrom(scratch, area, color.a / 255.0);
    SelectClipRgn(into, nullptr);
  }
  DeleteObject(clip);
}

void GdiGraphics::Rectangle(double x, double y, double width, double height, const Pen& pen) {
  Draw({x, y, width, height}, pen, 1,
       [=](HDC dc, bool) { ::Rectangle(dc, Round(x), Round(y), Round(x + width), Round(y + height)); });
}

void GdiGraphics::Ellipse(double x, double y, double rx, double ry, const Pen& pen) {
  Draw({x - rx, y - ry, 2 * rx, 2 * ry}, pen, 1,
       [=](HDC dc, bool) { ::Ellipse(dc, Round(x - rx), Round(y - ry), Round(x + rx), Round(y + ry)); });
}

void GdiGraphics::Line(double x1, double y1, double x2, double y2, const Pen& pen) {
  Pen line = pen;
  line.fill.reset();
  Draw({std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)}, line, kFine, [=](HDC dc, bool) {
    MoveToEx(dc, Round(x1 * kFine), Round(y1 * kFine), nullptr);
    LineTo(dc, Round(x2 * kFine), Round(y2 * kFine));
  });
}

void GdiGraphics::Path(const VectorPath& path, const Pen& pen) {
  Draw(path.Bounds(), pen, kFine, [&path](HDC dc, bool line) {
    BeginPath(dc);
    for (const VectorPath::Figure& f : path.figures) {
      MoveToEx(dc, Round(f.points[0].x * kFine), Round(f.points[0].y * kFine), nullptr);
      for (std::size_t i = 1; i < f.points.size(); ++i)
        LineTo(dc, Round(f.points[i].x * kFine), Round(f.points[i].y * kFine));
      if (f.closed) CloseFigure(dc);
    }
    EndPath(dc);
    line ? StrokePath(dc) : FillPath(dc);
  });
}

}  // namespace scrt::render

/*
 * Draws rectangles, ellipses, lines and vector paths with smooth edges and translucent colours
 * through GDI. Each shape method hands Draw its bounds and a callback; Draw runs DrawPart once for
 * the fill and once for the line. DrawPart renders the callback white into the shared mask, under
 * the target's transform and clip, and then has the target lay the colour through it. Layers are
 * saved states of the target's DC, so a clip pushed there limits the later shapes until it is
 * popped.
 */
#include "render/GdiGraphics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace scrt::render {
namespace {

// Shapes go to GDI in sixteenths of a pixel, which it keeps, and are drawn
// into a mask of kSamples x kSamples samples per pixel, for smooth edges.
constexpr int kFine = 16;
constexpr int kSamples = 4;

// Within what GDI's coordinates hold; NaN counts as 0.
int Round(double v) { return static_cast<int>(std::lround(v > -1e8 ? std::min(v, 1e8) : v < 0 ? -1e8 : 0)); }

// Where a rectangle of the DC's world coordinates lands on the device.
Rect DeviceBounds(HDC dc, const Rect& r) {
  XFORM x{};
  GetWorldTransform(dc, &x);
  // All four corners are mapped, since under a rotation any of them may be the outermost.
  double xs[4] = {r.x, r.Right(), r.Right(), r.x}, ys[4] = {r.y, r.y, r.Bottom(), r.Bottom()};
  double l = 1e300, t = 1e300, rt = -1e300, b = -1e300;
  for (int i = 0; i < 4; ++i) {
    double dx = xs[i] * x.eM11 + ys[i] * x.eM21 + x.eDx, dy = xs[i] * x.eM12 + ys[i] * x.eM22 + x.eDy;
    l = std::min(l, dx), t = std::min(t, dy), rt = std::max(rt, dx), b = std::max(b, dy);
  }
  // The surface clips what is drawn; far beyond it all is alike.
  auto bounded = [](double v) { return v > -1e6 ? std::min(v, 1e6) : -1e6; };
  // One pixel more on each side leaves room for edges that touch a neighbouring pixel.
  l = bounded(l - 1), t = bounded(t - 1), rt = bounded(rt + 1), b = bounded(b + 1);
  return {l, t, rt - l, b - t};
}

}  // namespace

GdiGraphics::GdiGraphics(Surface& target, Surface& mask, const Box& box) : target(target), mask(mask), box(box) {}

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
  // RoundRect has one rounding for all corners, so the largest radius serves; it takes the
  // diameter, so a radius of 6 gives d = 12.
  double radius = area == Area::Background ? *std::max_element(box.style.radius, box.style.radius + 4) : 0;
  BeginPath(dc);
  if (radius > 0) {
    int d = Round(radius * 2);
    RoundRect(dc, Round(r.x), Round(r.y), Round(r.Right()), Round(r.Bottom()), d, d);
  } else {
    ::Rectangle(dc, Round(r.x), Round(r.y), Round(r.Right()), Round(r.Bottom()));
  }
  EndPath(dc);
  // RGN_AND intersects with the clip already there, so a nested layer can only narrow it.
  SelectClipPath(dc, RGN_AND);
}

void GdiGraphics::PopLayer() {
  if (layers == 0) return;
  // -1 restores the latest SaveDC, so other saves made on this DC inside a layer must be restored
  // before the pop.
  RestoreDC(target.Dc(), -1);
  --layers;
}

void GdiGraphics::Draw(const Rect& bounds, const Pen& pen, const Shape& shape) {
  if (pen.fill && pen.fill->a > 0) DrawPart(bounds, *pen.fill, false, 0, shape);
  if (pen.line && pen.line->a > 0 && pen.lineWidth > 0) {
    // A mitred corner reaches further out than half the line's width.
    double w = pen.lineWidth * 2;
    DrawPart({bounds.x - w, bounds.y - w, bounds.w + 2 * w, bounds.h + 2 * w}, *pen.line, true, pen.lineWidth, shape);
  }
}

void GdiGraphics::DrawPart(const Rect& bounds, dom::Color color, bool line, double width, const Shape& shape) {
  HDC dc = target.Dc();
  RECT area = target.Clip(DeviceBounds(dc, bounds));
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 only when a clip is set, and needs an existing region to fill.
  bool clipped = GetClipRgn(dc, clip) == 1;
  if (clipped) {
    RECT limit{};
    GetRgnBox(clip, &limit);
    area = Intersect(area, limit);
  }
  const int w = area.right - area.left, h = area.bottom - area.top;
  // An area of 10 x 5 pixels needs a mask of 40 x 20 samples; an empty one draws nothing.
  if (w <= 0 || h <= 0 || !mask.Resize(w * kSamples, h * kSamples)) {
    DeleteObject(clip);
    return;
  }
  // The mask: the area's pixels kSamples times as fine in each direction,
  // black, with the shape and the clip in white.
  HDC into = mask.Dc();
  // World transforms can be set only in the advanced mode, so this comes first.
  SetGraphicsMode(into, GM_ADVANCED);
  ModifyWorldTransform(into, nullptr, MWT_IDENTITY);
  SelectClipRgn(into, nullptr);
  PatBlt(into, 0, 0, w * kSamples, h * kSamples, BLACKNESS);
  // Device pixels to mask samples: with area.left 10, device x 12 lands on 12 * 4 - 40 = 8.
  XFORM toMask{static_cast<FLOAT>(kSamples), 0, 0, static_cast<FLOAT>(kSamples),
               static_cast<FLOAT>(-area.left * kSamples), static_cast<FLOAT>(-area.top * kSamples)};
  if (clipped) {
    DWORD size = GetRegionData(clip, 0, nullptr);
    std::vector<char> data(size);
    if (size && GetRegionData(clip, size, reinterpret_cast<RGNDATA*>(data.data()))) {
      // The clip region is in device pixels, so the same transform scales it to the mask.
      HRGN fine = ExtCreateRegion(&toMask, size, reinterpret_cast<RGNDATA*>(data.data()));
      SelectClipRgn(into, fine);
      if (fine) DeleteObject(fine);
    }
  }
  XFORM world{}, combined{};
  GetWorldTransform(dc, &world);
  CombineTransform(&combined, &world, &toMask);
  SetWorldTransform(into, &combined);
  XFORM toFine{1.0f / kFine, 0, 0, 1.0f / kFine, 0, 0};
  // The left multiply makes this step apply first: sixteenths to box units, then to the device,
  // then to samples. An x of 2.5 is passed as 40 and becomes 2.5 again.
  ModifyWorldTransform(into, &toFine, MWT_LEFTMULTIPLY);
  HBRUSH brush = line ? nullptr : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  HPEN pen = nullptr;
  if (line) {
    LOGBRUSH lb{BS_SOLID, RGB(255, 255, 255), 0};
    // The width is in sixteenths too, so 1.5 becomes 24 and scales with the transform.
    DWORD penWidth = static_cast<DWORD>(std::max(1, Round(width * kFine)));
    pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, penWidth, &lb, 0, nullptr);
  }
  HGDIOBJ oldBrush = SelectObject(into, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(into, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
  shape(into, line);
  // The old objects go back first, because a pen still selected cannot be deleted.
  SelectObject(into, oldBrush);
  SelectObject(into, oldPen);
  if (pen) DeleteObject(pen);
  SelectClipRgn(into, nullptr);
  ModifyWorldTransform(into, nullptr, MWT_IDENTITY);
  target.Cover(area, mask, kSamples, color);
  DeleteObject(clip);
}

void GdiGraphics::Rectangle(double x, double y, double width, double height, const Pen& pen) {
  Draw({x, y, width, height}, pen, [=](HDC dc, bool) {
    ::Rectangle(dc, Round(x * kFine), Round(y * kFine), Round((x + width) * kFine), Round((y + height) * kFine));
  });
}

void GdiGraphics::Ellipse(double x, double y, double rx, double ry, const Pen& pen) {
  Draw({x - rx, y - ry, 2 * rx, 2 * ry}, pen, [=](HDC dc, bool) {
    ::Ellipse(dc, Round((x - rx) * kFine), Round((y - ry) * kFine), Round((x + rx) * kFine), Round((y + ry) * kFine));
  });
}

void GdiGraphics::Line(double x1, double y1, double x2, double y2, const Pen& pen) {
  Pen line = pen;
  // A horizontal line has bounds of no height; Draw widens them by the line width.
  line.fill.reset();
  Draw({std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)}, line, [=](HDC dc, bool) {
    MoveToEx(dc, Round(x1 * kFine), Round(y1 * kFine), nullptr);
    LineTo(dc, Round(x2 * kFine), Round(y2 * kFine));
  });
}

void GdiGraphics::Path(const VectorPath& path, const Pen& pen) {
  // The path is captured by reference, which holds because Draw runs the callback before it
  // returns.
  Draw(path.Bounds(), pen, [&path](HDC dc, bool line) {
    BeginPath(dc);
    for (const VectorPath::Figure& f : path.figures) {
      MoveToEx(dc, Round(f.points[0].x * kFine), Round(f.points[0].y * kFine), nullptr);
      for (std::size_t i = 1; i < f.points.size(); ++i)
        LineTo(dc, Round(f.points[i].x * kFine), Round(f.points[i].y * kFine));
      // Closing joins the last point to the first with a mitre instead of two flat ends.
      if (f.closed) CloseFigure(dc);
    }
    EndPath(dc);
    // Both calls use up the path, so the fill and the line each build it anew.
    line ? StrokePath(dc) : FillPath(dc);
  });
}

}  // namespace scrt::render

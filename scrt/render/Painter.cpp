/*
 * Draws a box tree by recursion: Paint readies the device context, PaintBox joins a box's
 * placement to its parent's matrix and sends translucent boxes through a layer, PaintWhole chooses
 * between a kept picture and fresh drawing, and PaintOwn draws one box and goes on to its
 * children. Drawing mostly uses the box's local coordinates through the world transform, while
 * clips and the recorded areas of animation are device rectangles. Children leave the clip and
 * transform changed, so a box sets both again before it draws over them. Brushes and frame bitmaps
 * are cached until the destructor frees them.
 */
#include "render/Painter.h"

#include "render/GdiGraphics.h"
#include "render/ImagePlacement.h"
#include "render/Scrolling.h"
#include "render/ThemeImage.h"
#include "render/VectorPath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace scrt::render {
namespace {

// Alpha is dropped here, as a COLORREF has no room for it; callers deal with translucent colours
// themselves.
COLORREF Ref(dom::Color c) { return RGB(c.r, c.g, c.b); }

int Round(double v) { return static_cast<int>(std::lround(v)); }

Painter::Matrix Multiply(const Painter::Matrix& a, const Painter::Matrix& b) {
  // First a, then b.
  return {a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22, a.m21 * b.m11 + a.m22 * b.m21,
          a.m21 * b.m12 + a.m22 * b.m22, a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

// The box's own coordinates into its parent's: placement, translation and
// rotation about the centre.
Painter::Matrix Local(const Box& box) {
  const Transform& t = box.style.transform;
  Painter::Matrix m;
  double x = box.rect.x + t.dx, y = box.rect.y + t.dy;
  if (t.degrees == 0) {
    m.dx = x, m.dy = y;
    return m;
  }
  // The offsets are chosen so that the centre stays put: applying the matrix to (cx, cy) gives (x
  // + cx, y + cy) whatever the angle.
  double a = t.degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
  double cx = box.rect.w / 2, cy = box.rect.h / 2;
  m.m11 = c, m.m12 = s, m.m21 = -s, m.m22 = c;
  m.dx = x + cx - (cx * c - cy * s);
  m.dy = y + cy - (cx * s + cy * c);
  return m;
}

}  // namespace

// A turned rectangle's extremes can be at any corner, so all four are mapped and the upright
// rectangle around them is returned.
Rect Painter::Matrix::Bounds(const Rect& r) const {
  Point corners[4] = {Apply({r.x, r.y}), Apply({r.Right(), r.y}), Apply({r.Right(), r.Bottom()}), Apply({r.x, r.Bottom()})};
  double l = corners[0].x, t = corners[0].y, rt = l, b = t;
  for (const Point& p : corners) l = std::min(l, p.x), t = std::min(t, p.y), rt = std::max(rt, p.x), b = std::max(b, p.y);
  return {l, t, rt - l, b - t};
}

Painter::Painter(Config c, ScriptPainter s) : config(c), scripts(std::move(s)) {}

Painter::~Painter() {
  for (auto& [color, brush] : brushes) DeleteObject(brush);
  for (auto& [frame, b] : bitmaps) {
    // GDI does not delete a bitmap while it is selected into a device context, so the object that
    // was there before goes back first.
    SelectObject(b.dc, b.previous);
    DeleteDC(b.dc);
    DeleteObject(b.bitmap);
  }
}

// The key is the colour without its alpha, so colours that differ only in alpha share one brush.
// The cache owns the brush: callers must not delete it.
HBRUSH Painter::Brush(dom::Color c) {
  std::uint32_t key = Ref(c);
  auto it = brushes.find(key);
  if (it != brushes.end()) return it->second;
  return brushes[key] = CreateSolidBrush(key);
}

// Relies on the flag left by the last Use, so the matrix for this drawing must have been set
// through Use beforehand.
void Painter::Fill(HDC dc, const RECT& r, HBRUSH brush) {
  if (!turned) {
    FillRect(dc, &r, brush);
    return;
  }
  // FillRect does not follow a turned world transform everywhere; a polygon does.
  POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  SelectObject(dc, brush);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, corners, 4);
}

void Painter::Use(HDC dc, const Matrix& m) {
  turned = m.Turned();
  // Unturned, a box lands on whole pixels, a half rounding upwards: moved by
  // whole pixels, everything in it moves alike.
  XFORM x{static_cast<FLOAT>(m.m11), static_cast<FLOAT>(m.m12), static_cast<FLOAT>(m.m21),
          static_cast<FLOAT>(m.m22), static_cast<FLOAT>(m.Turned() ? m.dx : std::floor(m.dx + 0.5)),
          static_cast<FLOAT>(m.Turned() ? m.dy : std::floor(m.dy + 0.5))};
  // A world transform only takes effect in GM_ADVANCED mode, so that mode must be set on a
  // surface's device context before this runs on it.
  SetWorldTransform(dc, &x);
}

void Painter::Paint(const Box& root, Surface& target, RECT area, std::int64_t nowMs) {
  now = nowMs;
  // The list describes one frame only: the areas of the last frame must be read before the next
  // Paint.
  animated.clear();
  HDC dc = target.Dc();
  SetGraphicsMode(dc, GM_ADVANCED);
  // The area is in device pixels, so the transform and clip of earlier drawing are undone before
  // the white fill.
  ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SelectClipRgn(dc, nullptr);
  // What no box covers shows white, as an empty page does.
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  PaintBox(root, target, Matrix{}, area);
  ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SelectClipRgn(dc, nullptr);
}

void Painter::PaintBox(const Box& box, Surface& target, const Matrix& parent, RECT clip) {
  const BoxStyle& s = box.style;
  // Leaving here drops the whole subtree, unlike a box that is merely not visible, whose children
  // are still painted.
  if (s.opacity <= 0 || IsEmpty(clip)) return;
  Matrix m = Multiply(Local(box), parent);

  if (s.opacity < 1) {
    // The layer must reach as far as the shadows do, or they would be cut off at the box's edge.
    // With blur 4 and spread 2, r is 6, so a box 100 wide with an unmoved shadow needs 112,
    // starting 6 to the left.
    Rect reach = m.Bounds({0, 0, box.rect.w, box.rect.h});
    for (const Shadow& sh : s.shadows) {
      double r = sh.blur + std::abs(sh.spread);
      reach = reach.United(m.Bounds({sh.x - r, sh.y - r, box.rect.w + 2 * r, box.rect.h + 2 * r}));
    }
    RECT area = Intersect(clip, target.Clip(reach));
    if (IsEmpty(area)) return;
    // Each depth of nesting has its own surface, since a translucent child paints while its
    // parent's layer is still in use. They are held by pointer, so the reference below stays valid
    // when a nested call makes the vector grow.
    if (static_cast<int>(layers.size()) <= layerDepth) layers.push_back(std::make_unique<Surface>());
    Surface& layer = *layers[layerDepth];
    if (!layer.Resize(target.Width(), target.Height())) return;
    // The layer starts as a copy of what lies below, so that the box is painted onto its real
    // surroundings. Blending back at the box's opacity then mixes the pixels before and after it,
    // and those the box did not touch blend with their own copy.
    layer.CopyFrom(target, area);
    ++layerDepth;
    SetGraphicsMode(layer.Dc(), GM_ADVANCED);
    PaintWhole(box, layer, m, area);
    --layerDepth;
    target.BlendFrom(layer, area, s.opacity);
    return;
  }
  PaintWhole(box, target, m, clip);
}

void Painter::PaintWhole(const Box& box, Surface& target, const Matrix& m, RECT clip) {
  // A turned box, or one that filters what lies below it, is painted.
  if (m.Turned() || !box.style.backdrop.Empty() || !kept.MayKeep(box)) return PaintOwn(box, target, m, clip);
  // Draws the subtree for the kept picture, shifted by (dx, dy) into the picture's surface.
  // Shadows of the box itself are left out, because they are painted afresh on the target below.
  // The result is false when something animated was met.
  auto paint = [&](Surface& into, int dx, int dy, RECT area) {
    Matrix moved = m;
    moved.dx += dx, moved.dy += dy;
    const std::size_t moving = animated.size();
    HDC dc = into.Dc();
    SetGraphicsMode(dc, GM_ADVANCED);
    PaintOwn(box, into, moved, area, false);
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    SelectClipRgn(dc, nullptr);
    // Pictures that move with time cannot be kept; their areas were not painted in the frame.
    const bool still = animated.size() == moving;
    // Areas recorded during this attempt are taken back, as they were measured with the shifted
    // matrix and not in the target.
    animated.resize(moving);
    return still;
  };
  const Point origin{m.dx, m.dy};
  // Without a usable picture the box is drawn directly, which also records the areas of its
  // animated pictures in their true places.
  if (!kept.Prepare(box, origin, target, paint)) return PaintOwn(box, target, m, clip);
  // The shadows go where the picture does not cover them.
  if (box.style.visible) PaintShadows(box, target, m, clip, kept.Covered(box, origin));
  kept.Draw(box, target, origin, clip);
}

void Painter::PaintShadows(const Box& box, Surface& target, const Matrix& m, RECT clip, RECT under) {
  for (const Shadow& sh : box.style.shadows) {
    // Inset shadows are passed over, as only those outside the box are drawn here.
    if (sh.inset) continue;
    // Spread widens the shadow on both sides: a box 100 wide with spread 3 casts one 106 wide that
    // starts 3 further left.
    Rect r{sh.x - sh.spread, sh.y - sh.spread, box.rect.w + 2 * sh.spread, box.rect.h + 2 * sh.spread};
    target.Shadow(m.Bounds(r), sh.blur, sh.color, clip, under);
  }
}

void Painter::PaintOwn(const Box& box, Surface& target, const Matrix& m, RECT clip, bool shadows) {
  const BoxStyle& s = box.style;
  HDC dc = target.Dc();
  Rect own{0, 0, box.rect.w, box.rect.h};
  // Clips to a device rectangle and leaves the identity transform behind, so drawing in local
  // coordinates needs a Use after it. SelectClipRgn keeps a copy of the region, which is why the
  // region can be deleted at once.
  auto clipTo = [&](RECT r) {
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    HRGN region = CreateRectRgnIndirect(&r);
    SelectClipRgn(dc, region);
    DeleteObject(region);
  };

  // The children of an earlier sibling may have narrowed the clip.
  clipTo(clip);
  if (s.visible) {
    if (!s.backdrop.Empty()) {
      // The filters work on pixels already in the target, so they come before anything of the box
      // itself; otherwise its own background would be filtered too.
      RECT under = Intersect(clip, target.Clip(m.Bounds(own)));
      if (s.backdrop.blur > 0) target.Blur(under, Round(s.backdrop.blur));
      if (s.backdrop.grayscale > 0) target.Grayscale(under, s.backdrop.grayscale);
    }
    if (shadows) PaintShadows(box, target, m, clip);
    // The transform is set again in each of these steps, because the clip, a script or the
    // background may have left another one.
    Use(dc, m);
    if (!Scripted(box, view::PaintLayer::Background, target)) PaintBackground(box, target, m);
    PaintBorders(box, dc);
  }

  // A script's content replaces the picture of an <img> and the box's own words.
  bool ownContent = !(s.visible && Scripted(box, view::PaintLayer::Content, target));
  if (ownContent && s.visible && !box.image.empty()) {
    Use(dc, m);
    if (const Picture* p = config.pictures->Get(box.image)) PaintPicture(*p, box.ContentBox(), true, false, dc, m);
  }
  // Text takes its own visibility: an inline element may hide its words.
  if (ownContent && !box.text.empty()) {
    // Scrolled text stays inside its box.
    if (box.scrollRange > 0) clipTo(Intersect(clip, target.Clip(m.Bounds(box.PaddingBox()))));
    Use(dc, m);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    for (const TextFragment& f : box.text) {
      // Only the words of the hidden box itself are skipped. Fragments that belong to other
      // elements in its lines are still drawn.
      if (!s.visible && f.element == box.element) continue;
      if (f.color.a == 0) continue;  // a transparent text only lends its size
      SelectObject(dc, config.text->Get(f.font, f.underline));
      SetTextColor(dc, Ref(f.color));
      GdiTextMetrics::Draw(dc, Round(f.rect.x), Round(f.rect.y), f.text, f.rtl);
      if (f.outline.width > 0) PaintOutline(dc, f.rect, f.outline.width, f.outline.color);
    }
  }

  if (!box.children.empty()) {
    // Only the children are held to the padding box; the box's foreground, scroll thumb and
    // outline go back to the wider clip afterwards.
    RECT inner = clip;
    if (s.clips) inner = Intersect(clip, target.Clip(m.Bounds(box.PaddingBox())));
    for (const Box* child : PaintOrder(box)) PaintBox(*child, target, m, inner);
  }

  // This test comes after the children, so that a visible child of a hidden box is still painted.
  if (!s.visible) return;
  clipTo(clip);
  Use(dc, m);
  if (!Scripted(box, view::PaintLayer::Foreground, target)) PaintForeground(box, target, m);
  const Rect thumb = ScrollThumb(box);
  if (!thumb.Empty()) {
    // A script or the foreground may have left a different clip or transform, so both are set
    // again before the thumb.
    clipTo(clip);
    Use(dc, m);
    RECT r{Round(thumb.x), Round(thumb.y), Round(thumb.Right()), Round(thumb.Bottom())};
    Fill(dc, r, Brush({0xA0, 0xA0, 0xA0, 255}));
  }
  if (Scripted(box, view::PaintLayer::Outline, target) || s.outline.width <= 0) return;
  clipTo(clip);
  Use(dc, m);
  // The offset moves the line away from the box on every side: with an offset of 2, a box 100 wide
  // gets its line around a rectangle of 104.
  double o = s.outlineOffset;
  PaintOutline(dc, {-o, -o, box.rect.w + 2 * o, box.rect.h + 2 * o}, s.outline.width, s.outline.color);
}

void Painter::PaintBackground(const Box& box, Surface& target, const Matrix& m) {
  const BoxStyle& s = box.style;
  HDC dc = target.Dc();
  Rect own{0, 0, box.rect.w, box.rect.h};
  Use(dc, m);
  // RoundRect takes one ellipse for all corners, so the largest of the four radii serves them all.
  // It wants diameters, hence a radius of 4 is passed as 8.
  double radius = *std::max_element(s.radius, s.radius + 4);
  if (s.background.a == 255) {
    SelectObject(dc, Brush(s.background));
    SelectObject(dc, GetStockObject(NULL_PEN));
    if (radius > 0) {
      int d = Round(radius * 2);
      RoundRect(dc, 0, 0, Round(box.rect.w) + 1, Round(box.rect.h) + 1, d, d);
    } else {
      RECT r{0, 0, Round(box.rect.w), Round(box.rect.h)};
      Fill(dc, r, Brush(s.background));
    }
  } else if (s.background.a > 0) {
    // Translucent colours cannot go through a solid GDI brush, so the surface fills the box's
    // device bounds instead; the transform is then set again for the picture that follows.
    target.Fill(m.Bounds(own), s.background);
    Use(dc, m);
  }
  PaintImage(s.backgroundImage, own, s.backgroundStretch, s.backgroundRepeat, box, target, m);
}

bool Painter::Scripted(const Box& box, view::PaintLayer layer, Surface& target) {
  // Boxes without an element, such as anonymous text, have no script to ask, and the engine draws
  // their layer.
  if (!box.element || !scripts) return false;
  GdiGraphics g(target, mask, box);
  return scripts(*box.element, layer, g);
}

void Painter::PaintImage(const std::string& url, const Rect& rect, bool stretch, bool repeat, const Box& box,
                         Surface& target, const Matrix& m) {
  if (url.empty()) return;
  const BoxStyle& s = box.style;
  // Theme and path addresses are recognised first, and only what is neither is looked up among the
  // pictures. A picture the cache does not give leaves the area as it was.
  if (ThemePart part = ParseThemeUrl(url); part != ThemePart::None) {
    ThemeState state;
    if (box.element && box.element->BehaviorName() == "progress") state.fraction = ProgressFraction(*box.element);
    state.rtl = s.rtl;
    state.highlight = ParseThemeUrl(s.overlayImage) == ThemePart::ProgressOverlay;
    state.scale = s.scale;
    state.nowMs = now;
    GdiGraphics g(target, mask, box);
    // A part that moves with time reports its area in local coordinates; it is recorded in device
    // pixels for the next repaint.
    if (std::optional<Rect> moving = DrawThemePart(g, part, rect, state)) animated.push_back(m.Bounds(*moving));
    return;
  }
  if (std::optional<VectorPath> path = ParsePathUrl(url)) {
    Rect own = path->Bounds();
    // Unstretched, a path keeps its natural size times the scale: bounds of 10 x 20 at scale 1.5
    // are drawn 15 x 30 from the top left corner.
    Rect to = stretch ? rect : Rect{rect.x, rect.y, own.w * s.scale, own.h * s.scale};
    view::Graphics::Pen pen{s.fill, s.stroke, s.strokeWidth};
    // A path the style neither strokes nor fills shows in the text colour.
    if (!pen.fill && !pen.line) pen.fill = s.color;
    GdiGraphics(target, mask, box).Path(path->FittedTo(to), pen);
    return;
  }
  if (const Picture* p = config.pictures->Get(url)) PaintPicture(*p, rect, stretch, repeat, target.Dc(), m);
}

void Painter::PaintForeground(const Box& box, Surface& target, const Matrix& m) {
  const BoxStyle& s = box.style;
  const ImageLayer& f = s.foreground;
  if (f.url.empty()) {
    // A progress bar that its style does not draw still shows the theme's bar.
    bool bare = box.element && box.element->BehaviorName() == "progress" && s.background.a == 0 &&
                s.backgroundImage.empty();
    if (!bare) return;
    Rect content = box.ContentBox();
    // The back goes first, as the fill is drawn over the same content box.
    PaintImage("theme:h-progress-back", content, true, false, box, target, m);
    PaintImage("theme:h-progress-fill", content, true, false, box, target, m);
    return;
  }
  std::optional<Point> natural;  // none for a theme picture: it fills its area
  if (std::optional<VectorPath> path = ParsePathUrl(f.url)) {
    natural = Point{path->Bounds().w * s.scale, path->Bounds().h * s.scale};
  } else if (ParseThemeUrl(f.url) == ThemePart::None) {
    const Picture* p = config.pictures->Get(f.url);
    if (!p) return;
    natural = Point{static_cast<double>(p->width), static_cast<double>(p->height)};
  }
  GdiGraphics area(target, mask, box);
  area.PushLayer(f.area == Area::Padding   ? view::Graphics::Area::Padding
                 : f.area == Area::Content ? view::Graphics::Area::Content
                                           : view::Graphics::Area::Background);
  // The placement already holds the final size and position, so the picture is stretched into it
  // and not repeated.
  PaintImage(f.url, PlaceImage(f, box, natural), true, false, box, target, m);
}

void Painter::PaintOutline(HDC dc, const Rect& around, double width, dom::Color color) {
  HBRUSH b = Brush(color);
  // A line is at least one pixel wide, so a thin one does not round away. Around a rectangle from
  // 10 to 30 with width 2, the strips span 8 to 32.
  int ow = std::max(1, Round(width));
  int l = Round(around.x) - ow, t = Round(around.y) - ow, r = Round(around.Right()) + ow, btm = Round(around.Bottom()) + ow;
  RECT sides[4] = {{l, t, r, t + ow}, {l, btm - ow, r, btm}, {l, t, l + ow, btm}, {r - ow, t, r, btm}};
  for (RECT& side : sides) Fill(dc, side, b);
}

void Painter::PaintBorders(const Box& box, HDC dc) {
  const BoxStyle& s = box.style;
  const Border* b = s.border;  // top, right, bottom, left
  if (b[0].width <= 0 && b[1].width <= 0 && b[2].width <= 0 && b[3].width <= 0) return;
  int w = Round(box.rect.w), h = Round(box.rect.h);
  double radius = *std::max_element(s.radius, s.radius + 4);
  bool uniform = b[0].width == b[1].width && b[1].width == b[2].width && b[2].width == b[3].width &&
                 b[0].color == b[1].color && b[1].color == b[2].color && b[2].color == b[3].color;
  if (radius > 0 && uniform) {
    // The ring between the outer and the inner rounded rectangle.
    int bw = Round(b[0].width), d = Round(radius * 2), di = std::max(0, Round((radius - b[0].width) * 2));
    BeginPath(dc);
    RoundRect(dc, 0, 0, w + 1, h + 1, d, d);
    RoundRect(dc, bw, bw, w - bw + 1, h - bw + 1, di, di);
    EndPath(dc);
    SetPolyFillMode(dc, ALTERNATE);
    SelectObject(dc, Brush(b[0].color));
    FillPath(dc);
    return;
  }
  int t = Round(b[0].width), r = Round(b[1].width), btm = Round(b[2].width), l = Round(b[3].width);
  // The strips overlap at the corners and are drawn in this order, so the later one wins: right
  // over top, bottom over right, and left over both top and bottom.
  RECT sides[4] = {{0, 0, w, t}, {w - r, 0, w, h}, {0, h - btm, w, h}, {0, 0, l, h}};
  for (int i = 0; i < 4; ++i)
    if (b[i].width > 0) Fill(dc, sides[i], Brush(b[i].color));
}

// The cache goes by the frame's address, so a frame must keep its place and pixels while the
// painter lives. Map entries do not move, so the returned pointer outlasts later insertions.
const Painter::Bitmap* Painter::FrameBitmap(const Picture::Frame& frame, int width, int height) {
  auto it = bitmaps.find(&frame);
  if (it != bitmaps.end()) return &it->second;
  void* bits = nullptr;
  Bitmap b;
  b.bitmap = CreatePixelBitmap(width, height, &bits);
  if (!b.bitmap) return nullptr;
  // AlphaBlend wants premultiplied pixels.
  auto* out = static_cast<std::uint32_t*>(bits);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    std::uint32_t p = frame.pixels[i], a = p >> 24;
    // Each channel is scaled by alpha: 0x80FF0000, red at alpha 128, becomes 0x80800000, since 255
    // * 128 / 255 = 128.
    out[i] = a << 24 | (((p >> 16) & 0xFF) * a / 255) << 16 | (((p >> 8) & 0xFF) * a / 255) << 8 | (p & 0xFF) * a / 255;
  }
  b.dc = CreateCompatibleDC(nullptr);
  b.previous = SelectObject(b.dc, b.bitmap);
  return &(bitmaps[&frame] = b);
}

void Painter::PaintPicture(const Picture& picture, const Rect& local, bool stretch, bool repeat, HDC dc,
                           const Matrix& m) {
  const Picture::Frame& frame = picture.FrameAt(now);
  const Bitmap* b = FrameBitmap(frame, picture.width, picture.height);
  if (!b) return;
  // Recorded even when the current frame is unchanged, so the area is repainted as time goes on.
  if (picture.Animated()) animated.push_back(m.Bounds(local));
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  if (stretch) {
    AlphaBlend(dc, Round(local.x), Round(local.y), Round(local.w), Round(local.h), b->dc, 0, 0, picture.width,
               picture.height, blend);
    return;
  }
  // At its size from the top left corner, tiled over the box when it repeats.
  int right = Round(local.Right()), bottom = Round(local.Bottom());
  for (int y = Round(local.y); y < bottom; y += picture.height) {
    for (int x = Round(local.x); x < right; x += picture.width) {
      // The last tile in a row or column is cut to what is left: a 40 wide picture across 100
      // pixels is drawn 40, 40 and 20 wide.
      int w = std::min(picture.width, right - x), h = std::min(picture.height, bottom - y);
      AlphaBlend(dc, x, y, w, h, b->dc, 0, 0, w, h, blend);
      if (!repeat) return;
    }
  }
}

}  // namespace scrt::render

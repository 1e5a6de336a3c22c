// Paints a tree of boxes with GDI into a surface: shadows, backgrounds
// (colours and pictures, stretched or at their size), borders with radius,
// text, pictures of <img>, foreground pictures, outlines, the vector and
// theme pictures, and the layers that scripts paint themselves (a true
// answer from the script leaves the engine's own drawing of that layer
// out); translucent boxes through a layer,
// translations and rotations through the world transform, clipping for
// overflow, and the backdrop filters of the overlay on the pixels below it.
#pragma once

#include "render/Box.h"
#include "render/GdiTextMetrics.h"
#include "render/Layers.h"
#include "render/PictureCache.h"
#include "render/Surface.h"
#include "view/Graphics.h"
#include "view/ScriptPainter.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace scrt::render {

class Painter {
public:
  struct Config {
    GdiTextMetrics* text = nullptr;
    PictureCache* pictures = nullptr;
  };
  // Runs an element's script painter of a layer; true when it drew the layer.
  using ScriptPainter = std::function<bool(dom::Element&, view::PaintLayer, view::Graphics&)>;

  explicit Painter(Config config, ScriptPainter scripts = {});
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Paints what lies within area; nowMs picks the frames of animated pictures.
  void Paint(const Box& root, Surface& target, RECT area, std::int64_t nowMs);
  // Where animated pictures were painted, for the next frame's repaint.
  const std::vector<Rect>& AnimatedAreas() const { return animated; }
  // The subtrees kept as pictures between frames that only move or fade boxes.
  Layers& KeptLayers() { return kept; }

  // A 2 x 3 affine matrix: device = local * matrix.
  struct Matrix {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    Point Apply(Point p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }
    Rect Bounds(const Rect& r) const;
    bool Turned() const { return m12 != 0 || m21 != 0; }
  };

private:
  struct Bitmap {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
  };

  void PaintBox(const Box& box, Surface& target, const Matrix& parent, RECT clip);
  // The box and all below it: from its kept picture when there is one.
  void PaintWhole(const Box& box, Surface& target, const Matrix& m, RECT clip);
  void PaintOwn(const Box& box, Surface& target, const Matrix& m, RECT clip, bool shadows = true);
  // The box's outer shadows, leaving the pixels under as they are.
  void PaintShadows(const Box& box, Surface& target, const Matrix& m, RECT clip, RECT under = {});
  void PaintBorders(const Box& box, HDC dc);
  void PaintBackground(const Box& box, Surface& target, const Matrix& m);
  // True when the element's script drew the layer.
  bool Scripted(const Box& box, view::PaintLayer layer, Surface& target);
  // A picture, a "path:" or a "theme:" picture into rect of the box.
  void PaintImage(const std::string& url, const Rect& rect, bool stretch, bool repeat, const Box& box,
                  Surface& target, const Matrix& m);
  void PaintForeground(const Box& box, Surface& target, const Matrix& m);
  // A line of width around a rectangle, outside it.
  void PaintOutline(HDC dc, const Rect& around, double width, dom::Color color);
  void PaintPicture(const Picture& picture, const Rect& local, bool stretch, bool repeat, HDC dc, const Matrix& m);
  HBRUSH Brush(dom::Color color);
  const Bitmap* FrameBitmap(const Picture::Frame& frame, int width, int height);
  void Use(HDC dc, const Matrix& m);
  void Fill(HDC dc, const RECT& r, HBRUSH brush);

  Config config;
  ScriptPainter scripts;
  std::int64_t now = 0;
  std::vector<Rect> animated;
  std::map<std::uint32_t, HBRUSH> brushes;
  std::map<const Picture::Frame*, Bitmap> bitmaps;
  std::vector<std::unique_ptr<Surface>> layers;  // one per depth of nested translucency
  int layerDepth = 0;
  Surface mask;  // of smooth shapes
  bool turned = false;  // the world transform in use rotates
  Layers kept;
};

}  // namespace scrt::render

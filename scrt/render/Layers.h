// Pictures of whole subtrees of boxes, kept between the frames in which boxes
// only move or fade as they were laid out (a page sliding over another, a
// page fading out): such a frame is composed from the pictures instead of
// painting every box again. A subtree is kept only when its picture stands
// for it exactly: it covers a rectangle fully, whatever lies below it,
// paints nothing around it (its root's own shadows are painted with each
// frame), and holds nothing that moves with time. The window says which
// boxes may be kept; a layout makes new boxes and forgets every picture.
#pragma once

#include "render/Box.h"
#include "render/Surface.h"

#include <windows.h>

#include <functional>
#include <map>
#include <set>

namespace scrt::render {

class Layers {
public:
  // Whether the box's subtree may be kept at all: checked before the caller
  // builds its painting for Prepare.
  bool MayKeep(const Box& box) const { return allowed.count(&box) && !refused.count(&box); }
  // Paints the box's subtree into a surface (without the box's own
  // shadows), moved by whole pixels from where the frame paints it and cut
  // to clip; false when what it painted moves with time.
  using PaintSubtree = std::function<bool(Surface& into, int dx, int dy, RECT clip)>;

  // After a layout the boxes are new: nothing is kept or allowed.
  void Clear();
  // The box is painted again with every frame: its subtree may be kept.
  void Allow(const Box& box);
  // What the box holds changes by itself (a script draws it again, a box in
  // it moves): its picture goes, and it is painted until the next layout.
  void Refuse(const Box& box);

  // Makes sure the picture of box's subtree is kept for a box whose top
  // left corner the frame puts at origin (device pixels); false when the box
  // is not allowed or its subtree cannot be kept: the caller paints it.
  // Pictures stay within a few times the frame's size.
  bool Prepare(const Box& box, Point origin, const Surface& frame, const PaintSubtree& paint);
  // Whether a picture of the box's subtree is kept now.
  bool Holds(const Box& box) const { return kept.count(&box) != 0; }
  // The pixels the kept picture of a prepared box covers, for a box at origin.
  RECT Covered(const Box& box, Point origin) const;
  // Copies the kept picture of a prepared box into target, cut to clip.
  void Draw(const Box& box, Surface& target, Point origin, RECT clip) const;

private:
  struct Layer {
    Surface pixels;
    RECT covered{};  // the rectangle it covers, in its own pixels
    POINT at{};      // its pixel 0, 0 from the box's corner, rounded
    Point fraction;  // of the corner's place, which all below it share
  };

  // The pixels the layer covers for its box at origin.
  static RECT CoveredAt(const Layer& layer, Point origin);

  bool Build(const Box& box, Point origin, const Surface& frame, const PaintSubtree& paint, Layer& layer);

  std::map<const Box*, Layer> kept;
  std::set<const Box*> allowed, refused;
  Surface white;  // the second painting, over white
};

}  // namespace scrt::render

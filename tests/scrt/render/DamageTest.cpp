/*
 * Checks which rectangle has to be painted again when a laid-out page changes. The common path is
 * to take a snapshot of the box tree, change the document, run a new layout over the same root
 * element and compare the two snapshots. The later tests also ask for the area of a single
 * subtree, and bring a snapshot up to date from a moved box without a layout. Expected rectangles
 * follow from the 400 by 300 area given to the layout.
 */
#include "LayoutFixture.h"
#include "render/Damage.h"

#include <gtest/gtest.h>

namespace scrt::render {
namespace {

using testing::Laid;

// Overwrites the caller's snapshot with the state before the new layout. It has to be taken before
// the root is replaced, or both snapshots would describe the same new tree and nothing could
// differ.
Rect Relayout(Laid& laid, Damage::Snapshot& before) {
  before = Damage::Take(*laid.root);
  Layout layout({&laid.metrics, 96, {}});
  laid.root = layout.Run(laid.doc->Root(), 400, 300);
  return Damage::Between(before, Damage::Take(*laid.root));
}

TEST(Damage, NothingChangedPaintsNothing) {
  Laid laid(R"(<div #a style="height: 10px"></div>)");
  Damage::Snapshot before;
  EXPECT_TRUE(Relayout(laid, before).Empty());
}

// The second box starts under the first one's 10px, so only y 10 to 20 is damaged, over the full
// width of 400.
TEST(Damage, ALookChangeRepaintsTheBoxOnly) {
  Laid laid(R"(<div #a style="height: 10px"></div><div #b style="height: 10px"></div>)");
  Damage::Snapshot before = Damage::Take(*laid.root);
  laid.Element("#b")->SetStyle("background-color", "red");
  Layout layout({&laid.metrics, 96, {}});
  laid.root = layout.Run(laid.doc->Root(), 400, 300);
  EXPECT_EQ(Damage::Between(before, Damage::Take(*laid.root)), (Rect{0, 10, 400, 10}));
}

// Both places come back as one rectangle. Across, the old shadow begins at -4 and the new one ends
// at 100 + 10 + 4 = 114, hence a width of 118. Down, it runs from -4 + 2 = -2 to 14 + 2 = 16,
// hence a height of 18.
TEST(Damage, AMoveRepaintsTheOldAndTheNewPlaceWithShadows) {
  Laid laid(R"(<div #a style="width: 10px; height: 10px; box-shadow: 0px 2px 3px 1px black"></div>)");
  Damage::Snapshot before = Damage::Take(*laid.root);
  laid.Element("#a")->SetStyle("transform", "translate(100px, 0px)");
  Layout layout({&laid.metrics, 96, {}});
  laid.root = layout.Run(laid.doc->Root(), 400, 300);
  // The shadow reaches 4px around the box, moved 2px down.
  EXPECT_EQ(Damage::Between(before, Damage::Take(*laid.root)), (Rect{-4, -2, 118, 18}));
}

// The old snapshot alone knows the place of the box: y 20, below its margin, which is not part of
// the damage.
TEST(Damage, ABoxThatGoesRepaintsWhereItWas) {
  Laid laid(R"(<div #a style="height: 10px; margin-top: 20px"></div>)");
  Damage::Snapshot before = Damage::Take(*laid.root);
  laid.Element("#a")->SetStyle("display", "none");
  Layout layout({&laid.metrics, 96, {}});
  laid.root = layout.Run(laid.doc->Root(), 400, 300);
  EXPECT_EQ(Damage::Between(before, Damage::Take(*laid.root)), (Rect{0, 20, 400, 10}));
}

}  // namespace
}  // namespace scrt::render

namespace scrt::render {
namespace {

// Only the value is set here, no style and no size, so the comparison has to notice a behaviour's
// value as well.
TEST(Damage, ABehavioursValueRepaintsItsBox) {
  testing::Laid laid(R"(<progress #p max="100" style="display: block; height: 10px"></progress>)");
  Damage::Snapshot before = Damage::Take(*laid.root);
  laid.Element("#p")->SetValue(dom::Value(50));
  Layout layout({&laid.metrics, 96, {}});
  laid.root = layout.Run(laid.doc->Root(), 400, 300);
  EXPECT_EQ(Damage::Between(before, Damage::Take(*laid.root)), (Rect{0, 0, 400, 10}));
}

}  // namespace
}  // namespace scrt::render

namespace scrt::render {
namespace {

// The line is 10px high, so with the outline it spans -2 to 12. The damage is as wide as the
// line's box, 400, and not just as wide as the link.
TEST(Damage, AFocusOutlineOnAnAnchorRepaintsAroundItsWords) {
  testing::Laid laid(R"(<div style="font-size: 10px; line-height: 100%">go <a #link href="">here</a></div>)",
                     "a:focus { outline: 2px solid red; }");
  Damage::Snapshot before = Damage::Take(*laid.root);
  laid.Element("#link")->SetState(dom::State::Focus, true);
  Layout layout({&laid.metrics, 96, {}});
  laid.root = layout.Run(laid.doc->Root(), 400, 300);
  // The words belong to the line's box; the outline reaches 2px above and below it.
  EXPECT_EQ(Damage::Between(before, Damage::Take(*laid.root)), (Rect{0, -2, 400, 14}));
}

}  // namespace
}  // namespace scrt::render

namespace scrt::render {
namespace {

// The shadowed child of #clip would reach far past its parent but is cut to 50 by 20. #open does
// not clip, so its area grows to the child's 80 by 30, starting at y 20 under #clip.
TEST(Damage, ASubtreePaintsAsFarAsItsClippingBoxesLetIt) {
  testing::Laid laid(R"(<div #clip style="width: 50px; height: 20px; overflow: hidden">
      <div style="width: 200px; height: 100px; box-shadow: 0px 0px 0px 5px black"></div></div>
      <div #open style="width: 50px; height: 20px"><div style="width: 80px; height: 30px"></div></div>)");
  EXPECT_EQ(Damage::SubtreeArea(*FindBox(*laid.root, *laid.Element("#clip"))), (Rect{0, 0, 50, 20}));
  EXPECT_EQ(Damage::SubtreeArea(*FindBox(*laid.root, *laid.Element("#open"))), (Rect{0, 20, 80, 30}));
}

// The short way for a move: the new transform is read into the existing box and the snapshot
// refreshed from it. A full layout afterwards must find nothing left to repaint, for the inner box
// as well as the moved one.
TEST(Damage, AMovedBoxLeavesTheSnapshotAsALayoutWouldTakeIt) {
  testing::Laid laid(R"(<div #a style="width: 10px; height: 10px"><div style="height: 4px"></div></div>)");
  Damage::Snapshot shown = Damage::Take(*laid.root);
  laid.Element("#a")->SetStyle("transform", "translate(30px, 5px)");
  // This box belongs to the present tree, so it has to be used before the layout below puts
  // another root in its place.
  Box* a = FindBox(*laid.root, *laid.Element("#a"));
  ReadCompositing(laid.Element("#a")->Style(), a->style.scale, a->style);
  Damage::Refresh(*a, shown);
  Layout layout({&laid.metrics, 96, {}});
  laid.root = layout.Run(laid.doc->Root(), 400, 300);
  EXPECT_TRUE(Damage::Between(shown, Damage::Take(*laid.root)).Empty());
}

// Halves round towards the greater number, not away from zero: 2.5 becomes 3, but -3.5 becomes -3
// and -10.5 becomes -10.
TEST(Damage, ATranslationMovesByWholePixels) {
  struct Case {
    const char* transform;
    double dx, dy;
  } cases[] = {{"translate(10.4px, -3.5px)", 10, -3}, {"translate(-10.5px, 2.5px)", -10, 3},
               {"translatex(0.5px)", 1, 0}};
  for (const Case& c : cases) {
    testing::Laid laid(std::string(R"(<div #a style="height: 10px; transform: )") + c.transform + R"("></div>)");
    const Transform& t = FindBox(*laid.root, *laid.Element("#a"))->style.transform;
    EXPECT_EQ(t.dx, c.dx) << c.transform;
    EXPECT_EQ(t.dy, c.dy) << c.transform;
  }
}

}  // namespace
}  // namespace scrt::render

/*
 * Checks which element answers for a point on a laid-out page. A table gives small page bodies,
 * each with points and the id expected there. The parameterised test lays a body out once and
 * sends its points through HitTest one after another.
 */
#include "LayoutFixture.h"
#include "render/HitTest.h"

#include <gtest/gtest.h>

namespace scrt::render {
namespace {

using testing::Laid;

// Coordinates are those of the whole page, not of the box expected to answer.
struct Probe {
  Point at;
  const char* expected;  // id, or "" for the body
};

struct Case {
  const char* name;
  const char* body;
  std::vector<Probe> probes;
};

// For the turned shape, the box lies at x 50 to 150 and y 50 to 60 with its centre at (100, 55).
// After a quarter turn it covers x 95 to 105 and y 5 to 105, so (100, 100) hits it and (55, 55),
// inside the unturned box, falls to the body.
const Case kCases[] = {
    {"the innermost box under the point",
     R"~(<div #outer style="height: 50px; padding: 10px"><div #inner style="height: 10px"></div></div>)~",
     {{{5, 5}, "outer"}, {{20, 15}, "inner"}, {{20, 100}, ""}}},
    {"a higher z-index wins where boxes overlap, whatever the order",
     R"~(<div style="flow: stack; height: 100px"><div #top style="position: relative; z-index: 2"></div><div #under style="position: relative; z-index: 1"></div></div>)~",
     {{{50, 50}, "top"}}},
    {"a hidden box lets the point through to what lies under it",
     R"~(<div style="flow: stack; height: 100px"><div #under></div><div #hidden style="visibility: hidden"></div></div>)~",
     {{{50, 50}, "under"}}},
    {"overflow hidden clips the children",
     R"~(<div #clip style="width: 50px; height: 50px; overflow: hidden"><div #wide style="width: 200px; height: 10px"></div></div>)~",
     {{{20, 5}, "wide"}, {{100, 5}, ""}}},
    {"a translated box answers where it is drawn",
     R"~(<div #moved style="width: 20px; height: 20px; transform: translate(100px, 50px)"></div>)~",
     {{{5, 5}, ""}, {{105, 55}, "moved"}}},
    {"a rotated box answers inside its turned shape",
     R"~(<div #turned style="margin: 50px; width: 100px; height: 10px; transform: rotate(90deg)"></div>)~",
     {{{55, 55}, ""}, {{100, 60}, "turned"}, {{100, 100}, "turned"}}},
    {"text answers with the inline element it belongs to",
     R"~(<div #p style="font-size: 10px">go <a #link href="">here</a></div>)~",
     {{{2, 5}, "p"}, {{20, 5}, "link"}}},
    {"an overlay over everything takes every point",
     R"~(<div style="position: relative; height: 100px"><div #button style="height: 20px"></div><div #overlay style="position: absolute; z-index: 100; width: *; height: *"></div></div>)~",
     {{{5, 5}, "overlay"}}},
};

// Makes every table entry a test of its own, so a failing page does not stop the others.
class HitTable : public ::testing::TestWithParam<Case> {};

TEST_P(HitTable, FindsTheElement) {
  const Case& c = GetParam();
  Laid laid(c.body);
  ASSERT_NE(laid.root, nullptr);
  for (const Probe& p : c.probes) {
    dom::Element* hit = HitTest(*laid.root, p.at);
    // Even a point beside all the named boxes must find an element, the body, so null is a failure
    // and ends this case before the pointer is used.
    ASSERT_NE(hit, nullptr) << c.name;
    // The body is written as an empty id. An element with an empty id would read the same, so a
    // box that a probe should tell from the body needs one.
    std::string id = hit->Tag() == "body" ? "" : hit->Id();
    EXPECT_EQ(id, p.expected) << c.name << " at " << p.at.x << "," << p.at.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, HitTable, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace scrt::render

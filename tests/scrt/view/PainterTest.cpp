// Script painters as the view runs them: the element's paint functions with
// a graphics object, colour values, the repaints that scripts ask for, and
// mouse coordinates on the element that measures them.
#include "MemoryHost.h"
#include "dom/Input.h"
#include "view/ScriptPainter.h"
#include "view/View.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace scrt::view {
namespace {

// Writes down every shape with its pen.
class Recorder : public Graphics {
public:
  // Kept in drawing order, so a test can compare layers and shapes as one list.
  std::vector<std::string> calls;

  void PushLayer(Area area) override {
    calls.push_back(std::string("push ") + (area == Area::Background ? "background"
                                            : area == Area::Padding  ? "padding"
                                                                     : "content"));
  }
  void PopLayer() override { calls.push_back("pop"); }
  void Rectangle(double x, double y, double w, double h, const Pen& pen) override {
    calls.push_back("rectangle " + Numbers({x, y, w, h}) + Text(pen));
  }
  void Ellipse(double x, double y, double rx, double ry, const Pen& pen) override {
    calls.push_back("ellipse " + Numbers({x, y, rx, ry}) + Text(pen));
  }
  void Line(double x1, double y1, double x2, double y2, const Pen& pen) override {
    calls.push_back("line " + Numbers({x1, y1, x2, y2}) + Text(pen));
  }

private:
  // %g drops trailing zeros, so 10.0 is written as "10" and 2.5 as "2.5"; the expected strings
  // rely on that short form.
  static std::string Numbers(std::initializer_list<double> values) {
    std::string out;
    for (double v : values) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", v);
      out += (out.empty() ? "" : ",") + std::string(buf);
    }
    return out;
  }
  // The width is part of the text only when the pen has a line: red at width 2 gives "line
  // #FF0000/2", and a pen without a line gives "line none" whatever its width.
  static std::string Text(const Pen& pen) {
    return " fill " + (pen.fill ? pen.fill->ToString() : "none") + " line " +
           (pen.line ? pen.line->ToString() + "/" + Numbers({pen.lineWidth}) : "none");
  }
};

// Adds to the file map a settable element position and a list of script failures, so that tests
// can place #b in the window and see errors that painters raise.
class Host : public testing::MemoryHost {
public:
  std::vector<std::string> errors;
  // Where the window laid the element out, in client pixels.
  int left = 0, top = 0;

  // Answers for left and top measured against the view; other parts and other reference boxes give
  // 0. The element itself is ignored, so all elements share one position.
  int ElementBox(const dom::Element&, const std::string& part, const std::string&,
                 const std::string& relativeTo) override {
    if (relativeTo != "view") return 0;
    return part == "left" ? left : part == "top" ? top : 0;
  }
  void ScriptFailed(const std::string& text) override { errors.push_back(text); }
};

// Builds a page around a test's script, with a single div #b that carries the painters, and paints
// that element's layers into the recorder.
class PainterTest : public ::testing::Test {
protected:
  // The files must be in the host before the view loads them. `b` points into the loaded document
  // and is not owned here, so it is usable only while that element exists.
  void Load(const std::string& script) {
    host.files["this://app/main.htm"] =
        "<html><head><script type=\"text/tiscript\">" + script + "</script></head><body><div #b/></body></html>";
    view = std::make_unique<View>(View::Config{&host, &clock, 96.0});
    ASSERT_TRUE(view->Load("this://app/main.htm"));
    b = view->Find("#b");
    ASSERT_NE(b, nullptr);
  }
  // Gives the result as the script's own string conversion, or "error: " and the bare message
  // without its place in the script.
  std::string Call(std::string_view name) {
    script::Result r = view->Call(name, {});
    return r.ok ? script::Utf16ToUtf8(view->Runtime().ToString(r.value)) : "error: " + r.error.message;
  }
  bool Paint(PaintLayer layer) { return RunScriptPainter(*view, *b, layer, recorder); }

  // The view is given pointers to the host and the clock; declared before it, they are destroyed
  // after it.
  Host host;
  dom::VirtualClock clock;
  std::unique_ptr<View> view;
  dom::Element* b = nullptr;
  Recorder recorder;
};

// Each script function turns its colours into text, so the channels can be compared as numbers
// from 0 to 255: #09884C is 9, 136, 76 and, with no alpha given, 255.
TEST_F(PainterTest, ColourValuesComeFromTextChannelsAndOtherColours) {
  Load(R"~(
    function Channels(c) { return [c.r, c.g, c.b, c.a].join(" "); }
    function Styled() { return Channels(color("#09884C")); }
    function Numbers() { return color(1, 2, 3).toString() + " " + Channels(color(1, 2, 300, 0.5)); }
    function Faded() { var c = color("#09884C"); return Channels(c.opacity(0.5)) + " / " + Channels(c); }
    function Copied() { return Channels(color(color("rgba(10, 20, 30, 0.2)"))); }
    function Tinted() { return color("tint(#000000, 0.5)").toString(); }
    function Broken() { return color("nonsense"); }
  )~");
  EXPECT_EQ(Call("Styled"), "9 136 76 255");
  // A channel of 300 is held at 255, and an alpha of 0.5 is 127.5 of 255, rounded up to 128.
  EXPECT_EQ(Call("Numbers"), "#010203 1 2 255 128");
  EXPECT_EQ(Call("Faded"), "9 136 76 128 / 9 136 76 255");  // a new colour; the old one stays
  // An alpha of 0.2 becomes 0.2 * 255 = 51, and it survives making a colour from a colour.
  EXPECT_EQ(Call("Copied"), "10 20 30 51");
  // Black tinted by 0.5 goes halfway to white: 127.5 rounds to 128, which is 80 in hexadecimal.
  EXPECT_EQ(Call("Tinted"), "#808080");
  EXPECT_EQ(Call("Broken"), "error: 'nonsense' is not a colour");
}

// Pen settings last from one shape to the next: the ellipse after noLine() still has no line, and
// the one after line() keeps the red line of width 2. The half-opaque white shows as 0.502 because
// its alpha is stored as 128, and 128 / 255 is 0.502.
TEST_F(PainterTest, APainterDrawsItsLayerWithTheGraphicsObject) {
  Load(R"~(
    var answer = true;
    $(#b).paintBackground = function(gfx) {
      gfx.pushLayer(#background-area);
      gfx.fillColor(color("#102030")).noLine().rectangle(0, 0, 10, 5);
      gfx.fillColor(color("#FFFFFF").opacity(0.5)).ellipse(4, 3, 2.5, 2.5);
      gfx.lineColor("red").lineWidth(2).noFill().line(0, 0, 10, 5).ellipse(1, 1, 3, 2);
      gfx.popLayer();
      return answer;
    };
    function Answer(a) { answer = a; }
  )~");
  EXPECT_TRUE(Paint(PaintLayer::Background));
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{
                                "push background",
                                "rectangle 0,0,10,5 fill #102030 line none",
                                "ellipse 4,3,2.5,2.5 fill rgba(255,255,255,0.502) line none",
                                "line 0,0,10,5 fill none line #FF0000/2",
                                "ellipse 1,1,3,2 fill none line #FF0000/2",
                                "pop",
                            }));
  // Only the layers that have a painter, and only a true answer replaces the engine's drawing.
  EXPECT_FALSE(Paint(PaintLayer::Foreground));
  // The text "drawn" would pass as true in a condition, but the painter's answer has to be the
  // boolean itself.
  view->Runtime().Call(view->MainNamespace(), "Answer", {u"drawn"});
  EXPECT_FALSE(Paint(PaintLayer::Background));
  EXPECT_EQ(host.errors, std::vector<std::string>{});
}

// One painter names an unknown area and the other passes text as a coordinate. Both stop before
// their return true, so Paint reports false and the failure goes to the host instead of the
// caller.
TEST_F(PainterTest, AFailingPainterLeavesTheLayerToTheEngine) {
  Load(R"~(
    var kept;
    $(#b).paintForeground = function(gfx) { kept = gfx; gfx.pushLayer(#nowhere); return true; };
    $(#b).paintOutline = function(gfx) { gfx.rectangle(0, 0, "wide", 1); return true; };
    function Later() { kept.rectangle(0, 0, 1, 1); return "drawn"; }
  )~");
  EXPECT_FALSE(Paint(PaintLayer::Foreground));
  EXPECT_FALSE(Paint(PaintLayer::Outline));
  ASSERT_EQ(host.errors.size(), 2u);
  EXPECT_NE(host.errors[0].find("Unknown layer area 'nowhere'"), std::string::npos) << host.errors[0];
  EXPECT_NE(host.errors[1].find("A coordinate must be a number"), std::string::npos) << host.errors[1];
  // The object a script kept draws nothing once its painter has returned.
  EXPECT_EQ(Call("Later"), "error: The graphics object draws only while its painter runs");
  EXPECT_TRUE(recorder.calls.empty());
}

// Two updates in one call, setting a painter and clearing it each leave a single entry for the
// element.
TEST_F(PainterTest, UpdateAndPainterChangesAskForOneRepaint) {
  Load(R"~(
    function Update() { $(#b).update(); $(#b).update(); }
    function SetPainter() { $(#b).paintContent = function(gfx) { return true; }; }
    function ClearPainter() { $(#b).paintContent = undefined; }
  )~");
  // Loading must leave nothing waiting, or the first count below would include it.
  EXPECT_TRUE(view->TakeRepaints().empty());
  for (const char* fn : {"Update", "SetPainter", "ClearPainter"}) {
    Call(fn);
    auto repaints = view->TakeRepaints();
    ASSERT_EQ(repaints.size(), 1u) << fn;
    EXPECT_EQ(repaints[0].get(), b);
    // Taking the repaints also empties the list, so each round of the loop starts from none.
    EXPECT_TRUE(view->TakeRepaints().empty());
  }
  // A cleared painter is no painter.
  EXPECT_FALSE(Paint(PaintLayer::Content));
}

// The handler on #b sees the window position less the element's corner: 130 - 100 = 30 and 62 - 50
// = 12. The key handler sits on the document and gets the last mouse position unchanged.
TEST_F(PainterTest, MouseEventsGiveThePositionOnTheElementThatSeesThem) {
  Load(R"~(
    var seen = [];
    $(#b).on("mousedown", function(evt) { seen.push(evt.type + " " + evt.x + "," + evt.y); });
    self.on("keydown", function(evt) { seen.push(evt.type + " " + evt.x + "," + evt.y); });
    function Seen() { return seen.join("; "); }
  )~");
  host.left = 100, host.top = 50;
  dom::Input& input = view->GetInput();
  // The press below carries no element, so this move has to come first to tell the input which one
  // is under the mouse.
  input.MouseMove(b, 130, 62);
  input.MouseDown(130, 62);
  input.SetFocus(b);
  input.KeyDown(65);
  // Other events keep the window's coordinates.
  EXPECT_EQ(Call("Seen"), "mousedown 30,12; keydown 130,62");
}

}  // namespace
}  // namespace scrt::view

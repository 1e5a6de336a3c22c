// Figures of the drawing, under Wine: the time to lay out and to paint a page
// of about 300 elements, and the frames per second of full-window
// transitions (a slide and a fade) painted into a window. Prints; asserts
// nothing.
#include "RenderWindow.h"
#include "render/GdiTextMetrics.h"
#include "render/Layout.h"
#include "render/Painter.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using scrt::render::testing::RenderWindow;

constexpr int kWidth = 800, kHeight = 500;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A page like the options page, repeated: groups of titles, check boxes and buttons.
std::string Page(int groups) {
  std::string html = R"(<html><head><style>
html, body { margin: 0; }
body { background-color: #2C354B; font-family: Arial; font-size: 13px; color: #FFF; padding: 20px; }
group { flow: horizontal; border-spacing: 6px; margin-top: 4px; }
.title { width: max-content; }
.check { width: 12px; height: 12px; border: 1px solid black; background-color: white; }
.button { padding: 2px 8px; border: 1px solid #E8E8E8; border-radius: 3px; background-color: #09884C; }
.card { width: *; height: 14px; box-shadow: 0px 2px 4px 0px rgba(0, 0, 0, 0.3); background-color: #3A4560; }
</style></head><body>)";
  // A group makes nine elements, itself and eight divs, so 30 groups give 270 besides html, head,
  // style and body.
  for (int i = 0; i < groups; ++i)
    html += "<group><div .title>Option " + std::to_string(i) +
            "</div><div .check></div><div .check></div><div .button>Install</div><div .button>Back</div>"
            "<div .card></div><div .card></div><div .title>right</div></group>";
  return html + "</body></html>";
}

int CountElements(const scrt::dom::Element& e) {
  int n = 1;
  for (const scrt::dom::Element* c : e.ChildElements()) n += CountElements(*c);
  return n;
}

// Times layout and painting separately, painting into an off-screen surface; the window lends just
// its document and its source of files.
void LayoutAndPaint(RenderWindow& window) {
  // The painter and the layout are given the address of text, so it is declared before them and
  // destroyed after them.
  scrt::render::GdiTextMetrics text;
  scrt::render::PictureCache pictures(window.view->Env().Source());
  scrt::render::Painter painter({&text, &pictures});
  scrt::render::Surface surface;
  surface.Resize(kWidth, kHeight);
  scrt::dom::Element& root = window.view->MainDocument()->Root();
  constexpr int kRounds = 30;
  scrt::render::Layout layout({&text, 96, {}});
  std::unique_ptr<scrt::render::Box> box = layout.Run(root, kWidth, kHeight);  // fonts made once
  auto start = Clock::now();
  // Each assignment frees the previous box tree within the timed span, so the figure includes
  // that. The last tree is the one painted below.
  for (int i = 0; i < kRounds; ++i) box = layout.Run(root, kWidth, kHeight);
  double layoutMs = Ms(Clock::now() - start) / kRounds;
  start = Clock::now();
  for (int i = 0; i < kRounds; ++i) painter.Paint(*box, surface, RECT{0, 0, kWidth, kHeight}, 0);
  double paintMs = Ms(Clock::now() - start) / kRounds;
  std::printf("page of %d elements: layout %.2f ms, paint %.2f ms\n", CountElements(root), layoutMs, paintMs);
}

// Drives one style property of #front from progress 0 towards 1 over two seconds and counts the
// frames. The document must contain that element; value turns the progress into the property's
// text.
void Transition(RenderWindow& window, const char* name, const char* property, std::string (*value)(double)) {
  scrt::dom::Element* front = window.view->Find("#front");
  constexpr double kSeconds = 2.0;
  int frames = 0;
  auto start = Clock::now();
  for (;;) {
    // Progress follows the clock and not the frame count, so a slow machine draws fewer frames
    // over the same distance: 0.5 s gives progress 0.25, a slide of 200px. The test comes before
    // the drawing, so progress 1 is not drawn.
    double t = std::chrono::duration<double>(Clock::now() - start).count();
    if (t >= kSeconds) break;
    front->SetStyle(property, value(t / kSeconds));
    // Has to come before UpdateWindow, which sends a paint message only when part of the window is
    // marked for repainting.
    window.renderer->Update();
    UpdateWindow(window.hwnd);  // paints now, as the frame's timer step would
    ++frames;
  }
  // The next transition uses the same element; without this the fade would run on a page left
  // shifted almost 800px aside.
  front->ClearStyle(property);
  std::printf("%s transition, full window %dx%d: %.1f frames per second\n", name, kWidth, kHeight, frames / kSeconds);
}

}  // namespace

int main() {
  RenderWindow page;
  page.files["this://bench/page.htm"] = Page(30);
  if (!page.Open("this://bench/page.htm", kWidth, kHeight)) {
    std::printf("the page did not open: %lu\n", GetLastError());
    return 1;
  }
  LayoutAndPaint(page);

  RenderWindow frames;
  // Two copies of the same page lie on top of each other, so moving or fading #front uncovers
  // #back.
  frames.files["this://bench/frames.htm"] =
      R"(<html><head><style>html, body { margin: 0; } #stack { flow: stack; width: *; height: *; }
#stack > div { width: *; height: *; position: relative; }</style></head><body><div #stack>
<div #back style="z-index: -1"><frame src="page.htm" style="width: *; height: *"></frame></div>
<div #front><frame src="page.htm" style="width: *; height: *"></frame></div></div></body></html>)";
  frames.files["this://bench/page.htm"] = Page(30);
  if (!frames.Open("this://bench/frames.htm", kWidth, kHeight)) return std::puts("the frames did not open"), 1;
  Transition(frames, "slide", "transform", [](double p) {
    return "translate(" + std::to_string(static_cast<int>(p * kWidth)) + "px, 0px)";
  });
  Transition(frames, "fade", "opacity", [](double p) { return std::to_string(1.0 - p); });
  return 0;
}

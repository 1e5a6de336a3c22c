// Loads a page of about 300 elements with its style sheets and scripts into a
// live view (parsing, styling, running the scripts, binding a script class to
// every card) and prints how long a load takes.
#include "../../tests/scrt/view/MemoryHost.h"
#include "view/View.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace scrt;

using view::testing::MemoryHost;

// The 60 groups hold five elements each (group, card, caption, button and note), 300 in all, and
// the html, head, link, script and body elements come on top.
MemoryHost MakePage() {
  MemoryHost host;
  std::string body;
  for (int group = 0; group < 60; ++group) {
    body += "<div.group #g" + std::to_string(group) + "><div.card><span.caption>Card " + std::to_string(group) +
            "</span><button.action>Go</button><div.note>More text here</div></div></div>\n";
  }
  host.files["this://app/main.htm"] =
      "<html><head><link rel=\"stylesheet\" href=\"main.css\">"
      "<script type=\"text/tiscript\" src=\"main.js\"></script></head><body>" + body + "</body></html>";
  // The accent colour exists only inside the media block, so .caption gets its colour only when
  // the view's brand is "tirvo". The prototype rule binds card.js to 60 cards in each load.
  host.files["this://app/main.css"] =
      "@media brand == \"tirvo\" { @const accent: #2C354B; }\n"
      ".group { flow: vertical; margin: 4px; }\n.card { prototype: Card url(card.js); padding: 2px; }\n"
      ".caption { color: @accent; font-size: 13px; }\nbutton:hover { color: red; }\n";
  host.files["this://app/card.js"] =
      "class Card : Element {\n  this var clicks = 0;\n  function attached() { this.attributes[\"ready\"] = \"yes\"; }\n"
      "  event click $(button) (evt) { this.clicks += 1; return true; }\n}\n";
  host.files["this://app/main.js"] =
      "var cards = 0;\nfunction Count() { cards = $$(.card).length; return cards; }\n"
      "namespace Syscall { function Init() { return Count(); } }\n";
  return host;
}

}  // namespace

// Every round builds a new view and drops it again, so construction and destruction count towards
// the printed mean. So do the element query and the call of Syscall.Init. Host and clock are
// handed over by address and must outlive every view.
int main() {
  MemoryHost host = MakePage();
  dom::SteadyClock clock;
  constexpr int kLoads = 50;
  int elements = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kLoads; ++i) {
    view::View page({&host, &clock, 96.0});
    // Must come before Load, because the media rule in main.css tests the brand while the page is
    // being styled.
    page.SetMediaVariable("brand", "tirvo");
    page.Load("this://app/main.htm");
    elements = static_cast<int>(page.MainDocument()->Root().SelectAll("*").size());
    page.Call("Syscall.Init", {});
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("page of %d elements with style sheets and scripts: %.2f ms per load (%d loads)\n", elements,
              ms / kLoads, kLoads);
  return 0;
}

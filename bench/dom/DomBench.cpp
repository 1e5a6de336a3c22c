// Loads a page of about 300 elements with the shared style sheets the pages
// import (brand constants, style sets, resolution-dependent pictures), then
// computes every element's style again as a restyle after a change would.
#include "dom/Document.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace scrt::dom;

// An in-memory source: the page, its sheet and its script are found by exact URL, so serving them
// touches no disk. A URL that is not in the map gives nullopt, and the kind of resource asked for
// makes no difference.
class Archive : public DataSource {
public:
  std::map<std::string, std::string> files;
  std::optional<std::string> Fetch(const std::string& url, ResourceKind) override {
    auto it = files.find(url);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
};

// Assembles main.css as text. The mixin reads lu-primary-text-color, which this sheet defines
// nowhere but in the brand blocks, so the text colour of the controls depends on the brand
// variable that main sets before loading.
std::string MainSheet() {
  std::string css = R"(
    html, body { background: none; margin: 0; overflow: hidden; font-family: 'Segoe UI', Helvetica, sans-serif; }
    group { position: relative; display: block; flow: vertical; width: *; height: max-content; }
    group.left { horizontal-align: left; }  group.left:rtl { horizontal-align: right; }
    group.horizontal { flow: horizontal; }  group.spaced > * { margin: 0 *; }
    group.footer { margin-top: *; }  group.tight { width: max-content; }
  )";
  const char* brands[][3] = {{"tirvo", "#FFF", "70px"}, {"orlex", "#FFF", "54px"}, {"velobrix", "#000", "83px"}};
  for (auto& b : brands) {
    css += std::string("@media brand == \"") + b[0] + "\" { @const lu-primary-text-color: " + b[1] +
           "; @const lu-company-logo-width: " + b[2] + "; @const lu-button-border-radius: 3px; }\n";
  }
  css +=
      "@mixin lu-font-arial-10pt { font-family: Arial; font-size: 13.3334px; font-weight: 400; line-height: 100%; "
      "color: @lu-primary-text-color; }\n";
  const char* controls[] = {"lu-button", "lu-checkbox", "lu-dropdown",     "lu-title",
                            "lu-link",   "lu-progress", "lu-feature-card", "lu-company-logo"};
  // Each name yields seven rules inside its @set and two outside that attach it, 72 for the eight
  // names. The .js files named here are not in main's archive, so fetching one gives nullopt.
  for (const char* c : controls) {
    std::string n = c;
    css += "@set " + n + " {\n  :root { prototype: Control url(controls/" + n + ".js); @lu-font-arial-10pt; }\n" +
           "  :root:hover { border-color: #0078D7; }\n  :root:active { background-color: #CCE4F7; }\n" +
           "  :root:disabled { color: GrayText; }\n  :root.prominent { aspect: \"Ripple\" url(controls/" + n +
           ".js); }\n  :root > caption { white-space: nowrap; }\n  :root:checked > checkmark { visibility: visible; "
           "}\n}\n" +
           n + " { style-set: " + n + "; display: block; }\n" + n + ".inline { style-set: " + n +
           "; display: inline-block; }\n";
  }
  const char* pictures[] = {"be-secure", "browse-fast", "stay-private"};
  // The lower bound is exclusive and the upper inclusive, so neighbouring ranges do not overlap:
  // main's 144 fails the third row (144 > 144) but passes the second (120 < 144 <= 144), which
  // selects the .150.bmp pictures.
  const char* scales[][3] = {{"96dpi", "120dpi", "125"},
                             {"120dpi", "144dpi", "150"},
                             {"144dpi", "168dpi", "175"},
                             {"168dpi", "192dpi", "200"}};
  for (auto& s : scales) {
    css += std::string("@media (resolution > ") + s[0] + ") and (resolution <= " + s[1] + ") {\n";
    for (const char* p : pictures)
      css += std::string("  lu-feature-card.") + p + " { background-image: url(images/hidpi/" + p + "." + s[2] +
             ".bmp); }\n";
    css += "}\n";
  }
  return css;
}

std::string Page(int groups) {
  std::string html = R"(<html><head><link rel="stylesheet" href="../../main.css">
    <style> #page-title { margin-top: 8px; } .font-size-9pt { font-size: 12px; } </style>
    <script type="text/tiscript" src="options.js"></script></head><body><lu-page #content>)";
  // A group makes 11 elements: itself, a title, a check box with two children, a drop-down with
  // three options, a button and a card. Main's 27 groups give 297, and the index in each id keeps
  // the ids distinct.
  for (int g = 0; g < groups; ++g) {
    std::string id = std::to_string(g);
    html += "<group .left.horizontal #group-" + id + ">";
    html += "<lu-title .nowrap.font-size-9pt #label-" + id + ">Label " + id + "</lu-title>";
    html += "<lu-checkbox .font-size-9pt checked #check-" + id + "><checkmark/><caption>Check</caption></lu-checkbox>";
    html += "<lu-dropdown #drop-" + id + "><option>a</option><option>b</option><option>c</option></lu-dropdown>";
    html += "<lu-button .prominent.inline #button-" + id + ">OK</lu-button>";
    html += "<lu-feature-card .be-secure #card-" + id + "/>";
    html += "</group>";
  }
  return html + "<group .footer><lu-company-logo/></group></lu-page></body></html>";
}

int CountElements(const Element& e) {
  int n = 1;
  for (Element* c : e.ChildElements()) n += CountElements(*c);
  return n;
}

// Asks each element for its style, parents before children, and adds the value counts to the
// caller's total, which has to start at zero.
void StyleAll(const Element& e, std::size_t& values) {
  values += e.Style().Values().size();
  for (Element* c : e.ChildElements()) StyleAll(*c, values);
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main() {
  // Declared before env, which takes its address, so it is destroyed after env; the clock and the
  // timers keep the same order.
  Archive archive;
  archive.files["this://app/main.css"] = MainSheet();
  archive.files["this://app/pages/install/options.htm"] = Page(27);
  archive.files["this://app/pages/install/options.js"] = "function onPageLoaded(krnl) {}";

  SteadyClock clock;
  TimerQueue timers(clock);
  Environment env(timers, &archive);
  env.SetMediaVariable("brand", "tirvo");
  env.SetResolution(144);

  constexpr int kRuns = 50;
  double loadTotal = 0, styleTotal = 0;
  int elements = 0;
  std::size_t rules = 0, values = 0;
  for (int run = 0; run < kRuns; ++run) {
    auto start = std::chrono::steady_clock::now();
    auto doc = Document::Load(env, "this://app/pages/install/options.htm");
    auto loaded = std::chrono::steady_clock::now();
    // Comes after the loaded time stamp, so its cost counts as restyle. Without it the pass below
    // could reuse the styles computed during the load.
    env.InvalidateStyles();
    // Reset in each pass, so the printed count is that of one restyle and not of all 50.
    values = 0;
    StyleAll(doc->Root(), values);
    auto styled = std::chrono::steady_clock::now();
    loadTotal += Ms(loaded - start);
    styleTotal += Ms(styled - loaded);
    elements = CountElements(doc->Root());
    rules = doc->Styles().Rules().size();
  }
  std::printf("page: %d elements, %zu rules, %zu computed values\n", elements, rules, values);
  std::printf("load (parse, sheets, styles, bindings): %.3f ms per page\n", loadTotal / kRuns);
  std::printf("restyle of every element:               %.3f ms per page\n", styleTotal / kRuns);
  return 0;
}

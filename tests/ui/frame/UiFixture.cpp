/*
 * Runs the real main document in a view with a recording host in place of the native window, so
 * that tests can drive it by commands and compare what comes out. The host serves pages from its
 * own map or from disk, and writes each window call, message box and answer into lists. Building
 * the fixture registers the test pages, loads the main document and adds probe functions to its
 * namespace. A test then sends commands, moves the virtual clock, and takes the recorded lists or
 * evaluates script to see the result.
 */
#include "UiFixture.h"

#include "dom/Timers.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

namespace lumora::ui::test {
namespace {

using scrt::script::Args;
using scrt::script::Runtime;
using scrt::script::Value;

// Root of the URLs served from disk. Its 11 characters and the 6 of "pages/" are the 17 that
// TestBufferName cuts off, so a change here must change that number too.
const std::string kApp = "this://app/";

// A file that cannot be opened gives nullopt, an empty one an empty string; LoadData relies on
// this to try the next directory.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Text(Runtime& rt, const Value& v) { return scrt::script::Utf16ToUtf8(rt.ToString(v)); }

// A page as the product's pages are built: a content element bound to the
// kernel, a translated title, a button that reports an event, and the page's
// name as its one state item. `extra` adds page values to the bindings.
std::string TestPage(const std::string& name, const std::string& mainCss, const std::string& extra) {
  // `extra` is spliced in before the semicolon that ends the chain of calls, so it must be empty
  // or start with a dot.
  return R"(<html><head><link rel="stylesheet" type="text/css" href=")" + mainCss + R"(">
<script type="text/tiscript">
function getKrnl() { return $(#content).krnl; }
function reportEvent(eventName) { getKrnl().resolveSyscall("Event:" + eventName, "Page:)" + name + R"("); }
function onPageLoaded(krnl) {
  krnl.bindTo($(#content))
      .bindTranslation($(#title), "pageTitle", "IDS_OPTIONS")
      .setPropertyValue("view.clientArea", "400x265"))" + extra + R"(;
}
function onLanguageChanged(krnl) {}
function onChangeValue(krnl, propertyName, newValue) { krnl.defOnChangeValue(propertyName, newValue); }
function onSelfClosing(krnl) { reportEvent("WindowCloseButtonClick"); }
self.on("click", "#next", function() { reportEvent("NextButtonClick"); return true; });
</script></head>
<body><lu-page id="content"><div id="title"></div><button id="next">Next</button></lu-page></body></html>)";
}

// What the tests read back from the main document.
const char* kProbe = R"(
function TestBufferName(buffer) {
  if (buffer === undefined || buffer === null) return "none";
  if (!(buffer.first instanceof Element)) return "empty";
  return buffer.url.substr(17);
}
// Asks the frame first, as the kernel does: a back frame that no page could
// be loaded into does not count as a buffer.
function TestFrameState() {
  var frame = $(#page-frame);
  frame.IsBackBufferAvailable();
  var frames = 0, overlays = 0;
  for (var child = frame.first; child instanceof Element; child = child.next) {
    if (child.tag == "frame") ++frames;
    if (child.tag == "lu-overlay") ++overlays;
  }
  return "front=" + TestBufferName(frame.front) + " back=" + TestBufferName(frame.back) +
         " frames=" + frames + " overlays=" + overlays;
}
)";

}  // namespace

// Looks in the page map first, so a test page hides a file of the same URL; then in the generated
// directory, then in the source directory.
std::optional<std::string> UiHost::LoadData(const std::string& url, scrt::dom::ResourceKind) {
  auto page = pages.find(url);
  if (page != pages.end()) return page->second;
  if (url.rfind(kApp, 0) != 0) return std::nullopt;
  std::string path = url.substr(kApp.size());
  // A path with ".." anywhere is refused, which keeps reads from climbing out of the two
  // directories.
  if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;
  if (auto generated = ReadFile(std::string(LUMORA_UI_GEN_DIR) + "/" + path)) {
    return generated;
  }
  return ReadFile(std::string(LUMORA_UI_DIR) + "/" + path);
}

void UiHost::MoveWindow(int x, int y, int w, int h, bool client) {
  calls.push_back("move " + std::to_string(x) + "," + std::to_string(y) + " " + Size(w, h) + (client ? " client" : ""));
}

void UiHost::SetWindowCaption(const std::u16string& caption) {
  calls.push_back("caption " + scrt::script::Utf16ToUtf8(caption));
}

bool UiHost::Launch(const std::string& url) {
  calls.push_back("launch " + url);
  return true;
}

// Answers just "GetHost" without arguments, with a new object whose functions record into this
// host. They capture `this`, so the host must outlive the script that holds them.
bool UiHost::CallHostMethod(Runtime& rt, const std::string& name, const Args& args, Value& result) {
  if (name != "GetHost" || args.size() != 0) return false;
  result = rt.NewObject();
  auto define = [&](const std::string& fn, scrt::script::NativeFunction body) {
    std::u16string wide = scrt::script::Utf8ToUtf16(fn);
    rt.SetProperty(result, wide, rt.NewFunction(wide, std::move(body)));
  };
  // The window commands are only seen, in order.
  for (const char* fn : {"CenterWindowOnPrimaryDisplay", "ShowWindow", "HideWindow", "MinimizeWindow",
                         "RestoreWindow", "ShowWindowBorder", "HideWindowBorder", "EnableWindowCloseButton",
                         "DisableWindowCloseButton", "EnableWindowLayoutRTL", "DisableWindowLayoutRTL"}) {
    std::string call = fn;
    define(call, [this, call](Runtime&, const Value&, const Args&) {
      calls.push_back(call);
      return Value();
    });
  }
  define("GetBrand", [](Runtime&, const Value&, const Args&) { return Value::String(std::string_view("tirvo")); });
  // One call adds one answer: ["Event:NextButtonClick", "Page:options"] becomes an answer of two
  // strings. A missing argument or one that is no array still adds an empty answer, so tests can
  // count replies.
  define("ResolveSyscall", [this](Runtime& r, const Value&, const Args& a) {
    Answer answer;
    if (a.size() > 0 && a[0].IsArray())
      for (std::size_t i = 0; i < r.ArrayLength(a[0]); ++i) answer.push_back(Text(r, r.ArrayItem(a[0], i)));
    answers.push_back(answer);
    return Value();
  });
  // Takes a path below the root, such as "pages/splash.htm", and asks LoadData, so test pages and
  // files on disk both count.
  auto packaged = [this](const Args& a) {
    return a.size() > 0 && a[0].IsString() && LoadData(kApp + a[0].AsUtf8(), scrt::dom::ResourceKind::Other).has_value();
  };
  define("IsValidResource", [packaged](Runtime&, const Value&, const Args& a) { return Value::Boolean(packaged(a)); });
  // Takes the whole URL, unlike IsValidResource, and requires the root in front, since the page
  // map could answer for other URLs.
  define("IsValidResourceUrl", [this](Runtime&, const Value&, const Args& a) {
    return Value::Boolean(a.size() > 0 && a[0].IsString() && a[0].AsUtf8().rfind(kApp, 0) == 0 &&
                          LoadData(a[0].AsUtf8(), scrt::dom::ResourceKind::Other).has_value());
  });
  define("GetResourceUrl", [packaged](Runtime&, const Value&, const Args& a) {
    return packaged(a) ? Value::String(kApp + a[0].AsUtf8()) : Value();
  });
  for (const char* fn : {"MessageBoxOK", "MessageBoxOKCancel", "MessageBoxAbortRetryIgnore", "MessageBoxYesNoCancel",
                         "MessageBoxYesNo", "MessageBoxRetryCancel"}) {
    std::string call = fn;
    // Records the box as "MessageBoxOK(a|b)", with " rtl" added when the second argument is true.
    define(call, [this, call](Runtime& r, const Value&, const Args& a) {
      std::string record = call + "(";
      if (a.size() > 0 && a[0].IsArray())
        for (std::size_t i = 0; i < r.ArrayLength(a[0]); ++i) record += (i ? "|" : "") + Text(r, r.ArrayItem(a[0], i));
      record += ")";
      if (a.size() > 1 && a[1].IsBoolean() && a[1].AsBoolean()) record += " rtl";
      // Runs before the record is stored, so calls made by the hook come ahead of the box in the
      // list.
      if (whileBoxIsOpen) record += " " + whileBoxIsOpen();
      calls.push_back(record);
      return Value::String(std::string_view(messageBoxResult));
    });
  }
  define("IsEngineShuttingDown", [this](Runtime&, const Value&, const Args&) { return Value::Boolean(shuttingDown); });
  return true;
}

UiTest::UiTest() {
  host.pages[kApp + "pages/splash.htm"] =
      TestPage("splash", "../main.css", R"(.setPropertyValue("view.closeButton.disabled", true))");
  host.pages[kApp + "pages/install/welcome.htm"] =
      TestPage("welcome", "../../main.css", R"(.setPropertyValue("view.confirmExit", true))");
  host.pages[kApp + "pages/install/options.htm"] = TestPage("options", "../../main.css", "");
  // These pages report their directory as well, as in "Page:install/progress", where the ones
  // above use the bare name.
  for (const char* page : {"install/progress", "uninstall/welcome", "uninstall/progress", "uninstall/finish"})
    host.pages[kApp + "pages/" + page + ".htm"] = TestPage(page, "../../main.css", "");
  view = std::make_unique<scrt::view::View>(scrt::view::View::Config{&host, &clock, 96.0});
  // As the native side does before the start page loads.
  view->SetMediaVariable("brand", "tirvo");
  // The pages have to be in the map by now. The checks are EXPECT because a constructor cannot use
  // gtest's ASSERT macros.
  EXPECT_TRUE(view->Load(kApp + "main.htm"));
  scrt::script::Result probe = view->Runtime().Evaluate(kProbe, "test-probe.js", view->MainNamespace());
  EXPECT_TRUE(probe.ok) << probe.error.Text();
  EXPECT_EQ(host.errors, std::vector<std::string>{});
}

// Catches the errors reported since the constructor's check, so a test fails on them even if its
// own expectations hold.
UiTest::~UiTest() { EXPECT_EQ(host.errors, std::vector<std::string>{}); }

// Every argument arrives in script as a string, "250" included. A failed ASSERT leaves this
// function but not the calling test.
void UiTest::Command(const std::string& name, const std::vector<std::string>& args) {
  std::vector<std::u16string> wide;
  for (const std::string& a : args) wide.push_back(scrt::script::Utf8ToUtf16(a));
  scrt::script::Result r = view->Call("Syscall." + name, wide);
  ASSERT_TRUE(r.ok) << name << ": " << r.error.Text();
}

// Taking empties the list, so the next take sees just what was recorded in between.
std::vector<Answer> UiTest::TakeAnswers() { return std::exchange(host.answers, {}); }
std::vector<std::string> UiTest::TakeCalls() { return std::exchange(host.calls, {}); }

// A snippet containing "return" anywhere, even inside a string, is used as the whole function
// body; any other is wrapped, "1 + 1" becoming "return (1 + 1);". Failures come back as "error:
// ..." text, which shows up in the caller's comparison.
std::string UiTest::Eval(const std::string& snippet) {
  std::string body = snippet.find("return") == std::string::npos ? "return (" + snippet + ");" : snippet;
  Runtime& rt = view->Runtime();
  scrt::script::Result def =
      rt.Evaluate("function TestSnippet() {\n" + body + "\n}\n", "test-snippet.js", view->MainNamespace());
  if (!def.ok) return "error: " + def.error.Text();
  scrt::script::Result r = view->Call("TestSnippet", {});
  if (!r.ok) return "error: " + r.error.Text();
  return Text(rt, r.value);
}

// Reads the leading number and ignores what follows it, so "23.0px" gives 23.
double UiTest::EvalNumber(const std::string& snippet) {
  std::string text = Eval(snippet);
  double value = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%lf", &value), 1) << snippet << " gave " << text;
  return value;
}

std::string UiTest::FrameState() { return Eval("TestFrameState()"); }

// The view was built on this same clock, so time passes for it only by these steps, whatever the
// machine's speed.
void UiTest::Advance(int ms) {
  scrt::dom::AdvanceVirtualTime(clock, view->Timers(), ms);
  view->RunTimers();
}

// Drops the answers and calls of the start itself, so a test counts from zero. It may be called
// again within a test; recorded errors are kept.
void UiTest::StartWithPage(const std::string& htmlFile) {
  Command("Init");
  Command("LoadPage", {"Front", htmlFile});
  host.answers.clear();
  host.calls.clear();
}

}  // namespace lumora::ui::test

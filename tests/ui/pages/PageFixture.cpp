/*
 * Runs the interface's pages in a live view against a fake native side. Start builds a PageHost
 * and a View on top of it, and Command calls the page's Syscall functions. The page's scripts
 * fetch the host object through GetHost, and its functions write answers and window calls into the
 * PageHost, from where the Take methods hand them to the test. The view holds a plain pointer to
 * the host, so it has to be destroyed first. Start must come before anything that uses the view.
 */
#include "PageFixture.h"

#include "script/Value.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumora::ui::test {

// Paths are relative to the application root, the form in which LoadPage takes them.
const std::vector<std::string> kEveryPage{
    "splash.htm",          "common/background.htm", "install/welcome.htm",    "install/options.htm",
    "install/progress.htm", "uninstall/welcome.htm", "uninstall/progress.htm", "uninstall/finish.htm"};

namespace {

using scrt::script::Args;
using scrt::script::Runtime;
using scrt::script::Value;

constexpr std::string_view kAppUrl = "this://app/";

// The test application's files stand in for the main document and the frame;
// the interface tree and the build's generated scripts give the rest.
std::optional<std::string> ReadPackaged(const std::string& path) {
  // The first directory that has the file wins, so the order lets a test file replace one of the
  // same path in the interface tree.
  for (const char* root : {LUMORA_TEST_APP_DIR, LUMORA_UI_DIR, LUMORA_GEN_UI_DIR}) {
    std::filesystem::path file = std::filesystem::path(root) / path;
    std::error_code unreadable;  // a name too long for a file is no file, as in the archive
    if (!std::filesystem::is_regular_file(file, unreadable)) continue;
    // Binary mode keeps the bytes as they are on disk, without line-end conversion. An empty file
    // gives an empty string, which still counts as found.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return std::nullopt;
}

std::string Utf8(Runtime& rt, const Value& v) { return scrt::script::Utf16ToUtf8(rt.ToString(v)); }

}  // namespace

// Stands in for the native window and installer. Every function it gives to scripts captures this
// object, so they all share its records and must not run after it is gone.
class PageHost : public scrt::view::ViewHost {
 public:
  // Read when a script calls GetBrand, not when the host object is made.
  std::string brand = "tirvo";
  std::string messageBoxResult = "Yes";
  // One entry for each ResolveSyscall call, in order.
  std::vector<Answer> answers;
  // Window functions, message boxes and launches share this list, so their relative order can be
  // checked.
  std::vector<std::string> windowCalls;
  std::vector<std::string> errors;

  std::optional<std::string> LoadData(const std::string& url, scrt::dom::ResourceKind kind) override {
    // rfind with position 0 tests for the prefix only. Images get no data, even if the file
    // exists.
    if (url.rfind(kAppUrl, 0) != 0 || kind == scrt::dom::ResourceKind::Image) return std::nullopt;
    return ReadPackaged(url.substr(kAppUrl.size()));
  }

  bool CallHostMethod(Runtime& rt, const std::string& name, const Args&, Value& result) override {
    if (name != "GetHost") return false;
    // Each GetHost call builds a new object, but its functions write to the same records.
    result = rt.NewObject();
    auto define = [&](const char16_t* fn, scrt::script::NativeFunction body) {
      rt.SetProperty(result, fn, rt.NewFunction(fn, std::move(body)));
    };
    for (const char16_t* fn : {u"CenterWindowOnPrimaryDisplay", u"ShowWindow", u"HideWindow", u"MinimizeWindow",
                               u"RestoreWindow", u"ShowWindowBorder", u"HideWindowBorder", u"EnableWindowCloseButton",
                               u"DisableWindowCloseButton", u"EnableWindowLayoutRTL", u"DisableWindowLayoutRTL"}) {
      // Copied into the function below, which is called long after this loop has ended.
      std::string call = scrt::script::Utf16ToUtf8(fn);
      define(fn, [this, call](Runtime&, const Value&, const Args&) {
        windowCalls.push_back(call);
        return Value();
      });
    }
    define(u"GetBrand", [this](Runtime&, const Value&, const Args&) { return Value::String(std::string_view(brand)); });
    define(u"ResolveSyscall", [this](Runtime& r, const Value&, const Args& a) {
      Answer answer;
      // The size test comes before a[0] is touched, so a call without arguments still records an
      // answer, an empty one. That differs from no answer at all.
      for (std::size_t i = 0; a.size() > 0 && i < r.ArrayLength(a[0]); ++i) answer.push_back(Utf8(r, r.ArrayItem(a[0], i)));
      answers.push_back(answer);
      return Value();
    });
    // Takes a relative path, whereas IsValidResourceUrl below wants the full address with its
    // prefix. Anything but a string is invalid.
    define(u"IsValidResource", [](Runtime&, const Value&, const Args& a) {
      return Value::Boolean(a.size() > 0 && a[0].IsString() && ReadPackaged(a[0].AsUtf8()).has_value());
    });
    define(u"IsValidResourceUrl", [](Runtime&, const Value&, const Args& a) {
      std::string url = a.size() > 0 && a[0].IsString() ? a[0].AsUtf8() : "";
      return Value::Boolean(url.rfind(kAppUrl, 0) == 0 && ReadPackaged(url.substr(kAppUrl.size())).has_value());
    });
    define(u"GetResourceUrl", [](Runtime&, const Value&, const Args& a) {
      // A path without a file yields an empty value instead of an address that could not be
      // loaded.
      if (a.size() == 0 || !a[0].IsString() || !ReadPackaged(a[0].AsUtf8())) return Value();
      return Value::String(std::string(kAppUrl) + a[0].AsUtf8());
    });
    for (const char16_t* fn : {u"MessageBoxOK", u"MessageBoxOKCancel", u"MessageBoxAbortRetryIgnore",
                               u"MessageBoxYesNoCancel", u"MessageBoxYesNo", u"MessageBoxRetryCancel"}) {
      std::string call = scrt::script::Utf16ToUtf8(fn);
      define(fn, [this, call](Runtime& r, const Value&, const Args& a) {
        // Two items "a" and "b" are recorded as "MessageBoxOK(a|b)". The box returns at once with
        // the preset label, whichever buttons it was asked to show.
        std::string text = call + "(";
        for (std::size_t i = 0; a.size() > 0 && i < r.ArrayLength(a[0]); ++i)
          text += (i ? "|" : "") + Utf8(r, r.ArrayItem(a[0], i));
        windowCalls.push_back(text + ")");
        return Value::String(std::string_view(messageBoxResult));
      });
    }
    define(u"IsEngineShuttingDown", [](Runtime&, const Value&, const Args&) { return Value::Boolean(false); });
    return true;
  }

  void SetWindowCaption(const std::u16string& caption) override {
    windowCalls.push_back("caption " + scrt::script::Utf16ToUtf8(caption));
  }
  void SetWindowMinSize(int w, int h) override {
    windowCalls.push_back("min " + std::to_string(w) + "x" + std::to_string(h));
  }
  void SetWindowMaxSize(int w, int h) override {
    windowCalls.push_back("max " + std::to_string(w) + "x" + std::to_string(h));
  }
  // Position and the client flag are dropped; only the size is recorded.
  void MoveWindow(int, int, int w, int h, bool) override {
    windowCalls.push_back("move " + std::to_string(w) + "x" + std::to_string(h));
  }
  bool Launch(const std::string& url) override {
    windowCalls.push_back("launch " + url);
    return true;
  }
  void ScriptFailed(const std::string& text) override { errors.push_back(text); }
};

PageTest::PageTest() = default;
PageTest::~PageTest() {
  // The view goes first because it still points to the host.
  view.reset();
  host.reset();
}

void PageTest::Start(const std::string& brand, double dpi) {
  // The assignment below destroys the previous host, so the old view must be gone by then. With
  // new records and a new view, a test can call Start repeatedly.
  view.reset();
  host = std::make_unique<PageHost>();
  // Scripts read the brand from the host and style sheets from the media variable, so both are set
  // from the same argument.
  host->brand = brand;
  view = std::make_unique<scrt::view::View>(scrt::view::View::Config{host.get(), &clock, dpi});
  // The brand is known before the first sheet loads, as the native side sets it.
  view->SetMediaVariable("brand", brand);
  ASSERT_TRUE(view->Load("this://app/main.htm"));
  Command("Init");
  // Drops what loading and Init produced, so that a test sees only the effects of its own
  // commands.
  TakeAnswers();
  TakeWindowCalls();
}

void PageTest::Command(const std::string& name, const std::vector<std::string>& args) {
  std::vector<std::u16string> wide;
  for (const std::string& a : args) wide.push_back(scrt::script::Utf8ToUtf16(a));
  // "LoadPage" becomes a call to "Syscall.LoadPage" in the main document. A script error is a
  // fatal failure, but it leaves only this function, so the caller runs on.
  scrt::script::Result r = view->Call("Syscall." + name, wide);
  ASSERT_TRUE(r.ok) << name << ": " << r.error.Text();
}

void PageTest::Show(const std::string& htmlFile) {
  // The page is prepared in the back buffer and then swapped onto the screen. Only the answers are
  // discarded afterwards; window calls stay for the test to inspect.
  Command("LoadPage", {"Back", htmlFile});
  Command("SwapBuffers");
  TakeAnswers();
}

void PageTest::ShowInNewView(const std::string& htmlFile) {
  Start();
  Command("ChangeLanguage", {"en_US"});
  Show(htmlFile);
}

std::string PageTest::CallMain(const std::string& function, const std::string& argument) {
  scrt::script::Result r = view->Call(function, {scrt::script::Utf8ToUtf16(argument)});
  EXPECT_TRUE(r.ok) << function << ": " << r.error.Text();
  // A failed call and a result that is not a string both give an empty string; only the failed
  // call is reported.
  return r.ok && r.value.IsString() ? scrt::script::Utf16ToUtf8(r.value.AsString()) : std::string();
}

std::vector<std::string> PageTest::PropertyNamesOf(const std::string& htmlFile) {
  std::vector<std::string> names;
  // The names arrive as one text with a line for each. An empty text gives an empty list.
  std::istringstream lines(CallMain("PropertyNamesOf", htmlFile));
  for (std::string name; std::getline(lines, name);) names.push_back(name);
  return names;
}

scrt::dom::Element& PageTest::Get(const std::string& selector) {
  scrt::dom::Element* e = view->Find(selector);
  if (!e) {
    ADD_FAILURE() << "no element " << selector;
    // A missing element fails the test without stopping it, and the caller still needs a valid
    // reference. The static pointer keeps this substitute alive; it is shared by all later misses.
    static std::shared_ptr<scrt::dom::Element> none = scrt::dom::Element::Create("none");
    return *none;
  }
  return *e;
}

bool PageTest::Exists(const std::string& selector) const { return view->Find(selector) != nullptr; }

// Holds for all later boxes until it is set again or Start makes a new host.
void PageTest::AnswerMessageBoxesWith(const std::string& label) { host->messageBoxResult = label; }
// Taking leaves an empty list behind, so the next call returns only what was added since.
std::vector<Answer> PageTest::TakeAnswers() { return std::exchange(host->answers, {}); }
std::vector<std::string> PageTest::TakeWindowCalls() { return std::exchange(host->windowCalls, {}); }
// A copy, not a take: errors add up until the next Start, so a check at the end of a test covers
// everything since then.
std::vector<std::string> PageTest::ScriptErrors() const { return host->errors; }

// Timers run on the virtual clock, so no real time passes.
void PageTest::Advance(int ms) { scrt::dom::AdvanceVirtualTime(clock, view->Timers(), ms); }

}  // namespace lumora::ui::test

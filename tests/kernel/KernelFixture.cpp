#include "KernelFixture.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace lumora::kernel::test {
namespace {

using scrt::script::Args;
using scrt::script::Result;
using scrt::script::Runtime;
using scrt::script::Value;

// Three languages, one of them right to left, and the few texts the tests show.
const char* kLanguages = R"(
const LANGUAGE_MAP = {
  de_DE: { lang: "de-DE", dir: "ltr" },
  en_US: { lang: "en-US", dir: "ltr" },
  he_IL: { lang: "he-IL", dir: "rtl" }
};
)";

// Each text is a constant and also an entry of STRING_MAP under the same name, so a new one has to
// be added in both places. IDS_PRODUCT_NAME is left out here because onInit registers it as an
// alias of IDS_TIRVO_GLIDE. Labels such as IDS_OK have no text either, and the tests expect them
// only while no language is set.
const char* kStrings = R"(
const IDS_ARE_YOU_SURE_YOU_WISH_TO_CANCEL = { de_DE: "Abbrechen?", en_US: "Cancel?", he_IL: "Cancel-he?" };
const IDS_LANG_ENGLISH = { de_DE: "Englisch", en_US: "English", he_IL: "English-he" };
const IDS_LANG_GERMAN = { de_DE: "Deutsch", en_US: "German", he_IL: "German-he" };
const IDS_NO = { de_DE: "Nein", en_US: "No", he_IL: "No-he" };
const IDS_OPTIONS = { de_DE: "Optionen", en_US: "Options", he_IL: "Options-he" };
const IDS_PRODUCT_NAME_SETUP_CANCEL = { de_DE: "Setup abbrechen", en_US: "Setup: Cancel", he_IL: "Setup-he" };
const IDS_TIRVO_GLIDE = { de_DE: "Glide", en_US: "Glide", he_IL: "Glide" };
const IDS_YES = { de_DE: "Ja", en_US: "Yes", he_IL: "Yes-he" };
const STRING_MAP = {
  "IDS_ARE_YOU_SURE_YOU_WISH_TO_CANCEL": IDS_ARE_YOU_SURE_YOU_WISH_TO_CANCEL,
  "IDS_LANG_ENGLISH": IDS_LANG_ENGLISH,
  "IDS_LANG_GERMAN": IDS_LANG_GERMAN,
  "IDS_NO": IDS_NO,
  "IDS_OPTIONS": IDS_OPTIONS,
  "IDS_PRODUCT_NAME_SETUP_CANCEL": IDS_PRODUCT_NAME_SETUP_CANCEL,
  "IDS_TIRVO_GLIDE": IDS_TIRVO_GLIDE,
  "IDS_YES": IDS_YES
};
)";

// What the engine and the page frame provide, reduced to what the kernel uses.
// Every page is the same script object: a content element, a title, a checkbox
// and a dropdown, bound the way the real pages bind them.
const char* kPrelude = R"(
class Attributes {
  function this() { this.classes = []; }
  function addClass(name) { if (this.classes.indexOf(name) < 0) this.classes.push(name); }
  function removeClass(name) { this.classes.removeByValue(name); }
}

class Element {
  function this(tag = "div") {
    this.tag = tag;
    this.text = "";
    this.html = "";
    this.value = undefined;
    this.state = { checked: false, disabled: false };
    this.style = {};
    this.attributes = new Attributes();
    this.children = [];
  }
  function append(child) { this.children.push(child); }
  function clear() { this.children = []; }
  function select(tag) {
    for (var i = 0; i < this.children.length; ++i)
      if (this.children[i].tag == tag) return this.children[i];
    return undefined;
  }
  // The options as "value=text" pairs, for the tests.
  function optionList() {
    var items = [];
    for (var i = 0; i < this.children.length; ++i)
      items.push(this.children[i].attributes["value"] + "=" + this.children[i].text);
    return items.join(",");
  }
}

function MakePage(url) {
  var page = {
    url: url,
    calls: [],
    content: new Element("lu-page"),
    title: new Element("lu-title"),
    checkbox: new Element("lu-checkbox"),
    dropdown: new Element("lu-dropdown")
  };
  page.checkbox.append(new Element("caption"));
  page.dropdown.options = new Element("popup");
  page.onPageLoaded = function(krnl) {
    page.calls.push("loaded");
    krnl.bindTo(page.content)
        .bindTranslation(page.title, "pageTitle", "IDS_OPTIONS")
        .bindCheckbox(page.checkbox, "box", "IDS_YES", true, false, "visible", 3)
        .bindDropdown(page.dropdown, "languageDropdown", false, 30, 1)
        .setPropertyValue("view.clientArea", "400x265");
  };
  page.onLanguageChanged = function(krnl) { page.calls.push("language"); };
  page.onChangeValue = function(krnl, name, value) {
    page.calls.push("change " + name + "=" + value);
    krnl.defOnChangeValue(name, value);
  };
  page.report = function(name) {
    var krnl = page.content.krnl;
    krnl.resolveSyscall("Event:" + name,
                        "Box:" + krnl.printBooleanValue(krnl.getPropertyValue("box.checked")),
                        "Language:" + krnl.printStringValue(krnl.getPropertyValue("languageDropdown.current")));
  };
  page.onSelfClosing = function(krnl) { page.report("WindowCloseButtonClick"); };
  return page;
}

class FakeFrame : Element {
  function this() {
    super("lu-page-frame");
    this.front = new Element("frame");
    this.back = undefined;
    this.CurrentBuffer = this.front;
    this.pending = undefined;
    this.log = [];
  }
  function IsBackBufferAvailable() { return this.back !== undefined; }
  function IsLoadBufferAllowed(name) { return name == "Back" || (name == "Front" && !this.IsBackBufferAvailable()); }
  function GetBuffer(name) {
    if (name == "Front") return this.front;
    if (name != "Back") return undefined;
    if (this.back === undefined) this.back = new Element("frame");
    return this.back;
  }
  function GetBufferNS(buffer) { return buffer.page; }
  function LoadBuffer(buffer, url) {
    this.log.push("load " + url);
    buffer.page = MakePage(url);
    this.CurrentBuffer = buffer;
    return buffer.page;
  }
  function SwapBuffers(callback) {
    this.log.push("swap");
    if (this.back !== undefined) { this.front = this.back; this.back = undefined; }
    if (typeof callback == #function) callback();
  }
  // Holds the completion until the test ends the animation; what the frame
  // cannot animate it swaps at once.
  function AnimateBuffers(effect, duration, ease, callback) {
    if (effect == "Fade" && typeof duration == #integer && duration > 0 && ease == "Linear") {
      this.log.push("animate " + duration);
      this.pending = callback;
    } else {
      this.SwapBuffers(callback);
    }
  }
  function EndAnimation() {
    var callback = this.pending;
    this.pending = undefined;
    this.SwapBuffers(callback);
  }
  function ShowOverlay(params) { this.log.push("overlay " + params.blur + " " + params.grayscale); }
  function HideOverlay() { this.log.push("no overlay"); }
}

var view = {
  GetHost: function() { return FakeHost; },
  windowFrame: undefined,
  windowCaption: undefined,
  windowIcon: undefined,
  windowMinSize: undefined,
  windowMaxSize: undefined,
  moves: [],
  updates: 0,
  handlers: {},
  box: function(part, edge, relativeTo) { return part == #left ? 100 : (part == #top ? 50 : undefined); },
  move: function(x, y, w, h, client) { this.moves.push([x, y, w, h, client].join(" ")); },
  update: function() { this.updates += 1; },
  on: function(name, handler) { this.handlers[name] = handler; return this; }
};

var self = new Element("html");

var Sciter = { launched: [], launch: function(url) { this.launched.push(url); } };
)";

// The fixture itself never calls onInit; tests see its registrations after they have sent Init.
// The page not-packaged.htm is offered although kPackaged lacks it, to show that such a page is
// not taken. The append order fixes the option indices, 0 for de and 1 for en_US, which the
// dropdown tests count on.
const char* kMain = R"(include "gen/kernel.js";
var frame = new FakeFrame();
function onInit(ldr) {
  ldr.registerPageFrame(frame);
  ldr.registerPage("splash.htm");
  ldr.registerPage("install/welcome.htm");
  ldr.registerPage("install/options.htm");
  ldr.registerPage("not-packaged.htm");
  if (ldr.getBrand() == "tirvo") ldr.registerTranslation("IDS_PRODUCT_NAME", "IDS_TIRVO_GLIDE");
  ldr.changeDefaultValue("language.fallback", "en_US");
  ldr.appendValue("languageDropdown.options", "de", "IDS_LANG_GERMAN");
  ldr.appendValue("languageDropdown.options", "en_US", "IDS_LANG_ENGLISH");
}
)";

// Paths are relative to the application root and are compared exactly, so "Images/setup.ico" is
// not found. A page that tests want to load must be listed here and also registered in onInit.
const std::set<std::u16string> kPackaged = {
    u"main.htm", u"images/setup.ico", u"pages/splash.htm", u"pages/install/welcome.htm",
    u"pages/install/options.htm"};

// The path comes from the build as a macro. Binary mode keeps the bytes as they are, and a file
// that cannot be opened gives an empty text instead of an error at this point.
std::string ReadKernel() {
  std::ifstream in(LUMORA_KERNEL_JS, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The script's own text of any value, as the native side converts arguments.
std::string Utf8(Runtime& rt, const Value& v) { return Value::String(rt.ToString(v)).AsUtf8(); }

Runtime::Config MakeConfig() {
  Runtime::Config config;
  // Includes are served from memory, by their full address. An address that is not in the map
  // gives false and leaves the text untouched, so nothing is fetched from anywhere else.
  config.loader = [](const std::string& url, std::string& text) {
    // The map is static, so it is filled at the first request and the kernel file is read once per
    // process, although each test builds its own runtime.
    static const std::map<std::string, std::string> files = {
        {"this://app/gen/kernel.js", ReadKernel()},
        {"this://app/gen/language.js", kLanguages},
        {"this://app/gen/strings.js", kStrings}};
    auto it = files.find(url);
    if (it == files.end()) return false;
    text = it->second;
    return true;
  };
  return config;
}

}  // namespace

// The native functions capture this and write to the fixture's members when they are called, so
// each test sees its own records. GoogleTest makes a new fixture for each test, which is why
// overrides, languages and pages never carry over between tests.
KernelTest::KernelTest() : rt(MakeConfig()) {
  Value host = rt.NewObject();
  auto define = [&](const char16_t* name, scrt::script::NativeFunction fn) {
    rt.SetProperty(host, name, rt.NewFunction(name, std::move(fn)));
  };
  // The window commands only have to be seen, in order.
  for (const char16_t* name :
       {u"CenterWindowOnPrimaryDisplay", u"ShowWindow", u"HideWindow", u"MinimizeWindow", u"RestoreWindow",
        u"ShowWindowBorder", u"HideWindowBorder", u"EnableWindowCloseButton", u"DisableWindowCloseButton",
        u"EnableWindowLayoutRTL", u"DisableWindowLayoutRTL"}) {
    std::string utf8 = Value::String(std::u16string(name)).AsUtf8();
    // The border commands also show the engine's frame at the time of the call,
    // since the order of the two matters.
    bool border = utf8.find("Border") != std::string::npos;
    // The name is captured as a copy, because the function runs long after the loop has moved on.
    define(name, [this, utf8, border](Runtime& r, const Value&, const Args&) {
      std::string call = utf8;
      // The view is looked up at the time of the call. It does not exist yet when this function is
      // defined, since the prelude that creates it is evaluated further down.
      if (border) call += " frame=" + Utf8(r, r.GetProperty(r.Lookup("view"), u"windowFrame").value);
      hostCalls.push_back(call);
      return Value();
    });
  }
  // The brand is fixed, and it is what makes onInit register the product name alias.
  define(u"GetBrand", [](Runtime&, const Value&, const Args&) { return Value::String(std::string_view("tirvo")); });
  define(u"ResolveSyscall", [this](Runtime& r, const Value&, const Args& args) {
    Answer answer;
    // Something other than a list is recorded as a marker text, so a wrong call shows up as a
    // readable mismatch in the comparison.
    if (!args[0].IsArray()) {
      answer.push_back("<not a list>");
    } else {
      for (size_t i = 0; i < r.ArrayLength(args[0]); ++i) answer.push_back(Utf8(r, r.ArrayItem(args[0], i)));
    }
    // An empty list is recorded too, as an empty answer. Tests can thus tell a command answered
    // with nothing from one that was not answered.
    answers.push_back(answer);
    return Value();
  });
  define(u"IsValidResource", [](Runtime&, const Value&, const Args& args) {
    return Value::Boolean(args[0].IsString() && kPackaged.count(args[0].AsString()) > 0);
  });
  define(u"IsValidResourceUrl", [](Runtime&, const Value&, const Args& args) {
    return Value::Boolean(args[0].IsString() && args[0].AsString().rfind(u"this://app/", 0) == 0 &&
                          kPackaged.count(args[0].AsString().substr(11)) > 0);
  });
  define(u"GetResourceUrl", [](Runtime&, const Value&, const Args& args) {
    if (!args[0].IsString() || kPackaged.count(args[0].AsString()) == 0) return Value();
    return Value::String(u"this://app/" + args[0].AsString());
  });
  for (const char16_t* name : {u"MessageBoxOK", u"MessageBoxOKCancel", u"MessageBoxAbortRetryIgnore",
                               u"MessageBoxYesNoCancel", u"MessageBoxYesNo", u"MessageBoxRetryCancel"}) {
    std::string utf8 = Value::String(std::u16string(name)).AsUtf8();
    // The first argument is the list of texts and the second the right-to-left flag. A list of T,
    // C, Question, IDS_YES and IDS_NO is recorded as MessageBoxYesNo(T|C|Question|IDS_YES|IDS_NO),
    // with " rtl" behind it when the flag is true.
    define(name, [this, utf8](Runtime& r, const Value&, const Args& args) {
      std::string call = utf8 + "(";
      for (size_t i = 0; i < r.ArrayLength(args[0]); ++i) call += (i ? "|" : "") + Utf8(r, r.ArrayItem(args[0], i));
      call += std::string(")") + (args[1].IsBoolean() && args[1].AsBoolean() ? " rtl" : "");
      hostCalls.push_back(call);
      // The result is read when the box is shown, so a test can change messageBoxResult between
      // two boxes. The shutdown flag below works the same way.
      return Value::String(std::string_view(messageBoxResult));
    });
  }
  define(u"IsEngineShuttingDown", [this](Runtime&, const Value&, const Args&) { return Value::Boolean(shuttingDown); });
  // Script reaches the host through view.GetHost, which returns this global name.
  rt.Define("FakeHost", host);

  Result prelude = rt.Evaluate(kPrelude, "fake-engine.js");
  // GoogleTest's fatal assertions cannot be used in a constructor, so a script error is noted as a
  // failure and construction goes on.
  if (!prelude.ok) ADD_FAILURE() << prelude.error.Text();
  Result main = rt.Evaluate(kMain, "this://app/main.htm");
  if (!main.ok) ADD_FAILURE() << main.error.Text();
}

std::string KernelTest::Eval(const std::string& snippet) {
  // The word is searched for anywhere in the snippet, so an expression that contains "return" even
  // inside a string is taken for a function body. The snippet view.updates becomes return
  // (view.updates); and needs no semicolon of its own.
  std::string body = snippet.find("return") == std::string::npos ? "return (" + snippet + ");" : snippet;
  // Wrapping the snippet in a function keeps its variables local, so they cannot disturb a later
  // snippet. A snippet that does not compile fails here, one that fails while running does so in
  // the next step, and both come back as "error:" text that cannot match a normal expectation.
  Result def = rt.Evaluate("function testSnippet() {\n" + body + "\n}\n", "test.js");
  if (!def.ok) return "error:" + def.error.message;
  // The type is joined to the text in script, so the integer 96 arrives as "integer:96" and stays
  // distinct from the string "string:96".
  Result r = rt.Evaluate("var testResult = testSnippet(); testResult = (typeof testResult) + \":\" + testResult;",
                         "test.js");
  if (!r.ok) return "error:" + r.error.message;
  return rt.Lookup("testResult").AsUtf8();
}

void KernelTest::Run(const std::string& statements) {
  // The statements run at the top level, so variables declared here are globals that a later Eval
  // can read.
  Result r = rt.Evaluate(statements, "test.js");
  // A fatal assertion leaves this function but not the test that called it, so the test's
  // following lines still run after a failure. Command behaves the same.
  ASSERT_TRUE(r.ok) << r.error.Text();
}

void KernelTest::Command(const std::string& name, const std::vector<std::string>& args) {
  std::vector<std::u16string> wide;
  // Arguments are passed as strings whatever they look like: a number or a boolean word reaches
  // the kernel as text, and its processors have to convert it.
  for (const std::string& a : args) wide.push_back(Value::String(std::string_view(a)).AsString());
  Result r = rt.Call("Syscall." + name, wide);
  ASSERT_TRUE(r.ok) << name << ": " << r.error.Text();
}

// Clearing the records removes the calls of the first load, such as showing the window. The
// frame's own log is a script object and is not cleared, so it still holds that load. No language
// is set, so texts show as their ids.
void KernelTest::StartWithPage(const std::string& htmlFile) {
  Command("Init");
  Command("LoadPage", {"Front", htmlFile});
  answers.clear();
  hostCalls.clear();
}

// The old list is handed over and an empty one put in its place, so a second take right after the
// first gives nothing.
std::vector<Answer> KernelTest::TakeAnswers() { return std::exchange(answers, {}); }
std::vector<std::string> KernelTest::TakeHostCalls() { return std::exchange(hostCalls, {}); }

}  // namespace lumora::kernel::test

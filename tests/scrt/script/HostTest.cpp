// The host interface: evaluating files with includes, dotted calls, native
// functions and objects, element classes, errors, limits and memory.
#include <gtest/gtest.h>

#include <map>

#include "ScriptRun.h"

namespace scrt::script::test {
namespace {

// Apart from the URL test, each test builds a Runtime, evaluates script text in it and then
// inspects the outcome from C++ through Call, Lookup, CallFunction and the error fields. Failures
// arrive in a Result and not as C++ exceptions, so ok is checked before value or error is read.
// Native functions and objects lead the other way, from script into C++ locals captured by
// reference, which must stay alive while scripts can call them. Names a script refers to while it
// is evaluated, such as a base class or self, have to be defined beforehand.
TEST(Host, CallsDottedNamesWithStrings) {
  Runtime rt;
  ASSERT_TRUE(rt.Evaluate("namespace Syscall { function LoadPage(position, htmlFile) {\n"
                          "  return [typeof position, position, htmlFile]; } }\n",
                          "this://app/gen/kernel.js")
                  .ok);
  // Call follows the dotted name into the namespace and passes its arguments as script strings,
  // which is why typeof position is string.
  Result r = rt.Call("Syscall.LoadPage", {u"Back", u"install/welcome.htm"});
  ASSERT_TRUE(r.ok) << r.error.Text();
  ASSERT_TRUE(r.value.IsArray());
  EXPECT_EQ(rt.ToString(r.value), u"string,Back,install/welcome.htm");
  EXPECT_EQ(rt.ArrayLength(r.value), 3u);
  EXPECT_EQ(rt.ArrayItem(r.value, 2).AsString(), u"install/welcome.htm");

  // A name that leads nowhere gives a failed Result that quotes the whole dotted name.
  Result missing = rt.Call("Syscall.Nothing", {});
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error.message, "Function 'Syscall.Nothing' is not defined");
}

TEST(Host, ErrorsCarryFileAndLine) {
  Runtime rt;
  ASSERT_TRUE(rt.Evaluate("namespace Syscall {\n"
                          "  function Fail(text) {\n"
                          "    var o = {};\n"
                          "    return o.missing.field;\n"
                          "  }\n"
                          "  function Throw() { throw new Error(\"custom\"); }\n"
                          "}\n",
                          "this://app/main.js")
                  .ok);
  // o.missing alone is just undefined; it is the read of field on it that fails. The message
  // therefore names field, and the line is 4, where that read stands, not 2, where Fail is
  // declared.
  Result r = rt.Call("Syscall.Fail", {u"x"});
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.error.file, "this://app/main.js");
  EXPECT_EQ(r.error.line, 4);
  EXPECT_EQ(r.error.Text(), "this://app/main.js(4): Cannot read property 'field' of undefined");
  Result t = rt.Call("Syscall.Throw", {});
  ASSERT_FALSE(t.ok);
  EXPECT_EQ(t.error.Text(), "this://app/main.js(6): custom");

  // A text that does not parse is reported in the same form as a failure at run time, with the
  // line of the unexpected token.
  Result syntax = rt.Evaluate("var a = 1;\nvar b = ;\n", "broken.js");
  ASSERT_FALSE(syntax.ok);
  EXPECT_EQ(syntax.error.Text(), "broken.js(2): Unexpected ';'");
  // The runtime stays usable after failures.
  EXPECT_EQ(RunSnippet(rt, "1 + 1"), "integer:2");
}

TEST(Host, IncludesResolveAgainstTheIncludingFile) {
  // The keys are full URLs because the loader is asked for the resolved address, not for the name
  // as written in the include.
  std::map<std::string, std::string> files = {
      {"this://app/main.js", "include \"gen/kernel.js\";\nvar fromMain = Lumora.Twice(2);\n"},
      {"this://app/gen/kernel.js",
       "namespace Lumora {\n  include 'language.js';\n  function Twice(x) { return x * 2; }\n}\n"},
      {"this://app/gen/language.js", "const LANGUAGE_MAP = { en_US: { lang: \"en-US\", dir: \"ltr\" } };\n"},
      {"this://app/pages/install/welcome.js", "include \"../../controls/lu-util.js\";\n"},
      {"this://app/controls/lu-util.js", "namespace Util {\n  function Broken() {\n    return nope;\n  }\n}\n"},
      {"this://app/pages/bad.js", "include 'missing.js';\n"},
      {"this://app/pages/syntax.js", "include 'syntax-inc.js';\n"},
      {"this://app/pages/syntax-inc.js", "var ok = 1;\nvar = 2;\n"},
  };
  std::vector<std::string> loaded;
  Runtime::Config config;
  // Each request is recorded before the look-up. Returning false makes the include fail, and that
  // failure becomes a script error in the including file.
  config.loader = [&](const std::string& url, std::string& text) {
    loaded.push_back(url);
    auto it = files.find(url);
    if (it == files.end()) return false;
    text = it->second;
    return true;
  };
  Runtime rt(config);
  Result r = rt.Evaluate(files["this://app/main.js"], "this://app/main.js");
  ASSERT_TRUE(r.ok) << r.error.Text();
  // The included file has run before the next statement of main.js, so Lumora.Twice(2) is already
  // available there.
  EXPECT_EQ(RunSnippet(rt, "fromMain"), "integer:4");
  // language.js is included inside the namespace block, so its constant becomes a member of
  // Lumora. Its name is resolved against gen/, the folder of kernel.js, and not against that of
  // main.js.
  EXPECT_EQ(RunSnippet(rt, "Lumora.LANGUAGE_MAP[\"en_US\"].lang"), "string:en-US");
  // main.js is absent because the host passed its text in directly.
  EXPECT_EQ(loaded, (std::vector<std::string>{"this://app/gen/kernel.js", "this://app/gen/language.js"}));

  Value page = rt.NewNamespace(u"welcome");
  ASSERT_TRUE(rt.Evaluate(files["this://app/pages/install/welcome.js"], "this://app/pages/install/welcome.js", page).ok);
  // The function fails long after the include is done, yet the error must still name the file it
  // was written in, not the page that included it.
  Result broken = rt.Call(page, "Util.Broken", {});
  ASSERT_FALSE(broken.ok);
  EXPECT_EQ(broken.error.Text(), "this://app/controls/lu-util.js(3): Variable 'nope' is not declared");
  // Each document namespace has its own members; the built-in namespace is shared.
  EXPECT_TRUE(rt.Lookup("Util").IsUndefined());
  EXPECT_TRUE(rt.Lookup(page, "Util.Broken").IsFunction());
  // A value put in the shared namespace can be read from the default namespace and from page
  // alike.
  rt.Define(rt.BuiltinNamespace(), "Sciter.version", Value::Integer(4));
  EXPECT_EQ(RunSnippet(rt, "Sciter.version"), "integer:4");
  ASSERT_TRUE(rt.Evaluate("var v = Sciter.version;", "this://app/pages/v.js", page).ok);
  EXPECT_EQ(rt.Lookup(page, "v").AsInteger(), 4);

  // A file that cannot be loaded is the including file's error, at the line of the include, and
  // the message shows the resolved address.
  Result missing = rt.Evaluate(files["this://app/pages/bad.js"], "this://app/pages/bad.js");
  ASSERT_FALSE(missing.ok);
  EXPECT_EQ(missing.error.Text(), "this://app/pages/bad.js(1): Cannot include 'this://app/pages/missing.js'");
  Result syntax = rt.Evaluate(files["this://app/pages/syntax.js"], "this://app/pages/syntax.js");
  ASSERT_FALSE(syntax.ok);
  EXPECT_EQ(syntax.error.Text(), "this://app/pages/syntax-inc.js(2): Expected a name but found '='");
}

// The file name of the base is dropped first, then each ../ removes one folder:
// pages/install/options.js with ../../main.css leaves main.css directly under app. A leading slash
// starts right behind app, and a target with its own scheme replaces the base altogether.
TEST(Host, ResolvesUrls) {
  EXPECT_EQ(Runtime::ResolveUrl("this://app/main.js", "gen/kernel.js"), "this://app/gen/kernel.js");
  EXPECT_EQ(Runtime::ResolveUrl("this://app/pages/install/options.js", "../../main.css"), "this://app/main.css");
  EXPECT_EQ(Runtime::ResolveUrl("this://app/pages/a.js", "./b.js"), "this://app/pages/b.js");
  EXPECT_EQ(Runtime::ResolveUrl("this://app/pages/a.js", "/controls/x.js"), "this://app/controls/x.js");
  EXPECT_EQ(Runtime::ResolveUrl("this://app/a.js", "file://other/b.js"), "file://other/b.js");
  EXPECT_EQ(Runtime::ResolveUrl("dir/a.tis", "b.tis"), "dir/b.tis");
}

TEST(Host, NativeFunctionsAndValues) {
  Runtime rt;
  std::vector<std::u16string> resolved;
  Value host = rt.NewObject();
  // The items are read through the runtime and turned into text one by one, so a mixed list of a
  // string, 1 and true arrives as three strings.
  ASSERT_TRUE(rt.SetProperty(host, u"ResolveSyscall", rt.NewFunction(u"ResolveSyscall", [&](Runtime& r, const Value&, const Args& a) {
                  for (size_t i = 0; i < r.ArrayLength(a[0]); ++i) resolved.push_back(r.ToString(r.ArrayItem(a[0], i)));
                  return Value();
                })).ok);
  ASSERT_TRUE(rt.SetProperty(host, u"GetBrand", rt.NewFunction(u"GetBrand", [](Runtime&, const Value&, const Args&) {
                  return Value::String(u"tirvo");
                })).ok);
  rt.Define("view.host", host);
  // The return type has to be written out: the body only throws, so it would otherwise be deduced
  // as void and would not fit a function that gives a Value.
  rt.DefineFunction("Native.Fail", [](Runtime&, const Value&, const Args&) -> Value { throw ScriptError("native failure"); });
  // An ordinary C++ exception becomes a script error too, which the script can catch with the
  // exception's text as its message.
  rt.DefineFunction("Native.Std", [](Runtime&, const Value&, const Args&) -> Value { throw std::runtime_error("std failure"); });
  ASSERT_TRUE(rt.Evaluate("const Host = view.host;\n"
                          "function Answer() { Host.ResolveSyscall([\"Event:\" + Host.GetBrand(), 1, true]); }\n"
                          "function CallFail() {\n  return Native.Fail();\n}\n"
                          "function CallStd() { try { Native.Std(); } catch (e) { return \"caught \" + e.message; } }\n",
                          "k.js")
                  .ok);
  ASSERT_TRUE(rt.Call("Answer", {}).ok);
  EXPECT_EQ(resolved, (std::vector<std::u16string>{u"Event:tirvo", u"1", u"true"}));
  Result f = rt.Call("CallFail", {});
  ASSERT_FALSE(f.ok);
  EXPECT_EQ(f.error.Text(), "k.js(4): native failure");
  Result s = rt.Call("CallStd", {});
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.value.AsString(), u"caught std failure");
}

// A stand-in for a document element: a few native properties.
class FakeElement : public NativeObject {
 public:
  // True means that the name was handled here. With false the runtime goes on to the class and to
  // plain fields, which is how describe, clicks and krnl are found on the same object.
  bool GetProperty(Runtime& rt, std::u16string_view name, Value& out) override {
    if (name == u"id") {
      out = Value::String(id);
      return true;
    }
    if (name == u"text") {
      out = Value::String(text);
      return true;
    }
    if (name == u"on") {
      // Each read makes a new function that captures this, so it may only be called while the
      // element exists. The arguments are copied into the list so that the test can call the
      // handlers later.
      out = rt.NewFunction(u"on", [this](Runtime&, const Value&, const Args& a) {
        handlers.push_back(std::vector<Value>(a.begin(), a.end()));
        return Value();
      });
      return true;
    }
    if (name == u"append") {
      out = rt.NewFunction(u"append", [this](Runtime&, const Value&, const Args& a) {
        children.push_back(a[0].IsString() ? a[0].AsString() : u"?");
        return Value();
      });
      return true;
    }
    return false;
  }
  // Only text is stored natively. For other names false leaves the value to the runtime, which
  // keeps krnl as a field of its own.
  bool SetProperty(Runtime&, std::u16string_view name, const Value& v) override {
    if (name != u"text") return false;
    // A value that is not a string empties the text.
    text = v.IsString() ? v.AsString() : u"";
    return true;
  }
  std::u16string id = u"install-button";
  std::u16string text;
  std::vector<std::u16string> children;
  std::vector<std::vector<Value>> handlers;  // the arguments of each on() call
};

TEST(Host, ElementClassesRunOnNativeObjects) {
  Runtime rt;
  // The class and its native method must exist before the script is evaluated, as ButtonControl
  // names Element as its base.
  Value elementClass = rt.NewClass(u"Element");
  rt.DefineMethod(elementClass, u"describe", [](Runtime& r, const Value& self, const Args&) {
    return Value::String(u"element " + r.ToString(r.GetProperty(self, u"id").value));
  });
  rt.Define("Element", elementClass);
  // The test keeps a pointer of its own, so it can check the C++ side of the object after each
  // script step.
  auto fake = std::make_shared<FakeElement>();
  Value el = rt.NewNative(fake, elementClass);
  rt.Define("button", el);
  ASSERT_TRUE(rt.Evaluate("var log = [];\n"
                          "class ButtonControl : Element {\n"
                          "  this var clicks = 0;\n"
                          "  function attached() { log.push(\"attached \" + this.id); this.append(\"caption\"); this.text = \"OK\"; }\n"
                          "  function detached() { log.push(\"detached\"); }\n"
                          "  function click() { this.clicks++; return this.describe() + \" \" + this.clicks; }\n"
                          "  property caption(v) { get return \"[\" + this.text + \"]\"; set this.text = v; }\n"
                          "  event mouseup (evt) { return this.click() + \" \" + evt; }\n"
                          "  event click $(a#{this.id}-link) { return \"link\"; }\n"
                          "}\n",
                          "controls/lu-button.js")
                  .ok);
  Value cls = rt.Lookup("ButtonControl");
  ASSERT_TRUE(cls.IsClass());
  // AttachClass turns the existing element into a ButtonControl: it sets up clicks, hands both
  // event handlers to on() and runs attached(), which appends the caption and sets the text.
  Result a = rt.AttachClass(el, cls);
  ASSERT_TRUE(a.ok) << a.error.Text();
  EXPECT_EQ(fake->children, std::vector<std::u16string>{u"caption"});
  ASSERT_EQ(fake->handlers.size(), 2u);  // bound before attached() ran
  EXPECT_EQ(rt.ToString(fake->handlers[0][0]), u"mouseup");
  // el is passed as this, so click() raises its counter to 1. The count is kept on the element,
  // which is why the next click from script gives 2.
  Result up = rt.CallFunction(fake->handlers[0][1], el, {Value::String(u"evt")});
  ASSERT_TRUE(up.ok) << up.error.Text();
  EXPECT_EQ(up.value.AsString(), u"element install-button 1 evt");
  // The part in braces is filled in before on() is called, with the element as this. A selector
  // adds an argument: the click entry holds name, selector and function, the mouseup entry just
  // name and function.
  EXPECT_EQ(rt.ToString(fake->handlers[1][1]), u"a#install-button-link");
  ASSERT_TRUE(fake->handlers[1][2].IsFunction());
  EXPECT_EQ(fake->text, u"OK");
  EXPECT_EQ(RunSnippet(rt, "button.click()"), "string:element install-button 2");
  // The setter stores the plain text and only the getter adds brackets, so the native text is Go
  // without them.
  EXPECT_EQ(RunSnippet(rt, "button.caption = \"Go\"; return button.caption;"), "string:[Go]");
  EXPECT_EQ(fake->text, u"Go");
  EXPECT_EQ(RunSnippet(rt, "button.krnl = {k: 1}; return button.krnl.k;"), "integer:1");  // a plain field
  // Only fields held by the runtime are listed: the native id and text and the caption property do
  // not appear.
  EXPECT_EQ(rt.Keys(el), (std::vector<std::u16string>{u"clicks", u"krnl"}));
  EXPECT_EQ(RunSnippet(rt, "button.@ = {tabindex: \"3\"}; return button.@[\"tabindex\"];"), "string:3");
  EXPECT_EQ(RunSnippet(rt, "button instanceof Element && button instanceof ButtonControl"), "boolean:true");
  EXPECT_TRUE(rt.ClassOf(el).IsClass());
  // Detaching runs detached() and then leaves the element without a class; it does not fall back
  // to the Element class it was created with.
  ASSERT_TRUE(rt.DetachClass(el).ok);
  EXPECT_EQ(RunSnippet(rt, "log.join(\",\")"), "string:attached install-button,detached");
  EXPECT_EQ(RunSnippet(rt, "button instanceof ButtonControl"), "boolean:false");
  EXPECT_TRUE(rt.ClassOf(el).IsUndefined());
}

TEST(Host, HostClassesConstructNativeObjects) {
  Runtime rt;
  std::vector<std::shared_ptr<FakeElement>> made;
  // This function constructs the native object for Element and for script classes derived from it.
  // It names Element as the class in both cases, so for new Group the runtime has to make the
  // result a Group afterwards.
  Value elementClass = rt.NewClass(u"Element", Value(), [&](Runtime& r, const Value&, const Args& a) {
    made.push_back(std::make_shared<FakeElement>());
    made.back()->id = r.ToString(a[0]);
    return r.NewNative(made.back(), r.Lookup("Element"));
  });
  rt.Define("Element", elementClass);
  ASSERT_TRUE(rt.Evaluate("class Group : Element { this var tight = true; function kind() { return \"group \" + this.id; } }\n"
                          "var plain = new Element(\"option\");\n"
                          "var group = new Group(\"g1\");\n",
                          "new.js")
                  .ok);
  // Two uses of new give two native objects, so constructing a Group must not build an extra one
  // for its base.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(RunSnippet(rt, "plain.id + \" \" + (plain instanceof Element) + \" \" + (plain instanceof Group)"),
            "string:option true false");
  EXPECT_EQ(RunSnippet(rt, "group.kind() + \" \" + group.tight + \" \" + (group instanceof Group)"), "string:group g1 true true");
}

TEST(Host, EventDeclarationsAttachHandlersToSelf) {
  Runtime rt;
  struct Attached {
    std::vector<Value> args;
  };
  std::vector<Attached> attached;
  // Event declarations at file level go to the on method of self, so both must be in place before
  // the file is evaluated.
  Value self = rt.NewObject();
  rt.SetProperty(self, u"on", rt.NewFunction(u"on", [&](Runtime&, const Value&, const Args& a) {
    attached.push_back({std::vector<Value>(a.begin(), a.end())});
    return Value();
  }));
  rt.Define("self", self);
  ASSERT_TRUE(rt.Evaluate("var n = 2;\n"
                          "event click $(#install-button) (evt) { return \"clicked \" + evt; }\n"
                          "event change $(#item-{n}) { return \"changed\"; }\n"
                          "event resolutionchange { return \"dpi\"; }\n"
                          "var event = 1; event += 1;\n",
                          "page.js")
                  .ok);
  // The declarations arrive in source order. With a selector the arguments are name, selector and
  // function; without one the function comes second.
  ASSERT_EQ(attached.size(), 3u);
  EXPECT_EQ(rt.ToString(attached[0].args[0]), u"click");
  EXPECT_EQ(rt.ToString(attached[0].args[1]), u"#install-button");
  Result r = rt.CallFunction(attached[0].args[2], self, {Value::String(u"now")});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value.AsString(), u"clicked now");
  // n is 2, and on() receives the finished selector, not the pattern with braces.
  EXPECT_EQ(rt.ToString(attached[1].args[1]), u"#item-2");
  ASSERT_EQ(attached[2].args.size(), 2u);
  EXPECT_EQ(rt.ToString(attached[2].args[0]), u"resolutionchange");
  EXPECT_TRUE(attached[2].args[1].IsFunction());
  // The word event still works as a variable name: 1 and then += 1 gives 2.
  EXPECT_EQ(rt.Lookup("event").AsInteger(), 2);
}

TEST(Host, CallsFunctionValues) {
  Runtime rt;
  ASSERT_TRUE(rt.Evaluate("var count = 0;\n"
                          "function MakeHandler(step) { return function(evt) { count += step; return this.name + \":\" + evt; }; }\n"
                          "var failing = function() {\n  return undefined.x;\n};\n",
                          "h.js")
                  .ok);
  // This call only has to give back a function. Host arguments arrive as strings, so the handler
  // used below is made by script, with the number 3 as its step.
  Result h = rt.Call("MakeHandler", {u"ignored"});
  ASSERT_TRUE(h.ok);
  ASSERT_TRUE(rt.Evaluate("count = 0; var handler = MakeHandler(3);", "h2.js").ok);
  Value handler = rt.Lookup("handler");
  Value self = rt.NewObject();
  rt.SetProperty(self, u"name", Value::String(u"btn"));
  // this comes from the host and supplies btn, while step comes from the closure and takes count
  // from 0 to 3.
  Result r = rt.CallFunction(handler, self, {Value::String(u"click")});
  ASSERT_TRUE(r.ok) << r.error.Text();
  EXPECT_EQ(r.value.AsString(), u"btn:click");
  EXPECT_EQ(rt.Lookup("count").AsInteger(), 3);
  Result f = rt.CallFunction(rt.Lookup("failing"), Value(), {});
  ASSERT_FALSE(f.ok);
  // The error names h.js, where the function was written, although h2.js was evaluated last.
  EXPECT_EQ(f.error.Text(), "h.js(4): Cannot read property 'x' of undefined");
  Result m = rt.CallMethod(self, u"missing", {});
  EXPECT_FALSE(m.ok);
}

TEST(Host, LimitsEndRunawayScripts) {
  Runtime::Config config;
  // The limits are small so that the test ends soon, but the 1000 rounds in Fine have to fit
  // within this step budget.
  config.maxSteps = 100000;
  config.maxCallDepth = 50;
  Runtime rt(config);
  ASSERT_TRUE(rt.Evaluate("function Spin() { try { while (true) {} } catch (e) { return \"caught\"; } }\n"
                          "function Deep(n) { return Deep(n + 1); }\n"
                          "function Guarded() { try { return Deep(0); } catch (e) { return \"caught\"; } }\n"
                          "function Fine() { var s = 0; for (var i = 0; i < 1000; i++) s += i; return s; }\n",
                          "loop.js")
                  .ok);
  // Spin would return caught if its catch could swallow the limit. The failure must pass through
  // it and reach the host.
  Result spin = rt.Call("Spin", {});
  ASSERT_FALSE(spin.ok);
  EXPECT_EQ(spin.error.message, "Script runs too long");
  EXPECT_EQ(spin.error.line, 1);
  Result deep = rt.Call("Guarded", {});
  ASSERT_FALSE(deep.ok);
  EXPECT_EQ(deep.error.message, "Call depth limit exceeded");
  EXPECT_EQ(deep.error.line, 2);
  // The budget is per call from the host.
  Result fine = rt.Call("Fine", {});
  ASSERT_TRUE(fine.ok);
  // 0 + 1 + ... + 999 is 999 * 1000 / 2 = 499500. The call would fail if the steps used up by Spin
  // still counted.
  EXPECT_EQ(fine.value.AsInteger(), 499500);
}

TEST(Host, DefaultDepthLimitHoldsOnTheStack) {
  Runtime rt;
  // Each level builds an object and an array and leaves an addition and a multiplication pending,
  // so it needs more stack than a bare call. The default limit must stop the script before the
  // native stack runs out.
  ASSERT_TRUE(rt.Evaluate("function Deep(n) { var o = {a: [n]}; return 1 + Deep(n + 1) * 2; }", "deep.js").ok);
  Result r = rt.Call("Deep", {u"0"});
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.error.message, "Call depth limit exceeded");
}

TEST(Host, CyclesAreReclaimed) {
  Runtime rt;
  // Each round leaves objects that keep each other alive: a and b, self and its handler, and an
  // array holding itself. Once the variables are overwritten, no script can reach them.
  ASSERT_TRUE(rt.Evaluate("function Churn(n = 1000) {\n"
                          "  for (var i = 0; i < n; i++) {\n"
                          "    var a = {}; var b = {peer: a}; a.peer = b;\n"
                          "    var self = {}; self.handler = function() { return self; };\n"
                          "    var arr = []; arr.push(arr);\n"
                          "  }\n"
                          "}\n",
                          "gc.js")
                  .ok);
  // Counted after the evaluation, so that the function itself is not taken for a leak.
  size_t before = rt.GetStats().trackedObjects;
  // Without arguments n is 1000. Five such calls and the 50000 rounds below make 55000, and at
  // three objects each that is 165000, above the 150000 expected.
  for (int round = 0; round < 5; ++round) ASSERT_TRUE(rt.Call("Churn", {}).ok);
  ASSERT_TRUE(rt.Evaluate("Churn(50000);", "gc2.js").ok);
  rt.CollectGarbage();
  Runtime::Stats s = rt.GetStats();
  EXPECT_GT(s.collections, 1u);  // it also ran by itself
  EXPECT_GT(s.collected, 150000u);  // three cycle members per iteration
  EXPECT_LT(s.trackedObjects, before + 100);
}

TEST(Host, ReloadedDocumentsDoNotAccumulate) {
  Runtime rt;
  // Each load makes cycles: the control holds itself through items, and krnl.last keeps the
  // function and, through it, the page it belongs to.
  const char* page =
      "class PageControl { this var items = []; function attached() { this.items.push(this); } }\n"
      "var state = { page: null };\n"
      "function onPageLoaded(krnl) { state.page = new PageControl(); state.page.attached(); krnl.last = onPageLoaded; }\n";
  Value krnl = rt.NewObject();
  rt.Define("krnl", krnl);
  size_t baseline = 0;
  for (int load = 0; load < 200; ++load) {
    // A fresh namespace stands for a reloaded page. Its function then replaces krnl.last, which
    // was the outside reference to the page before.
    Value ns = rt.NewNamespace(u"page");
    ASSERT_TRUE(rt.Evaluate(page, "this://app/pages/page.js", ns).ok);
    Value fn = rt.Lookup(ns, "onPageLoaded");
    ASSERT_TRUE(rt.CallFunction(fn, Value(), {krnl}).ok);
    // The count is taken at the tenth load, once things made only the first time exist. ns and fn
    // still hold that page here, so the baseline includes one live page.
    if (load == 9) {
      rt.SetProperty(krnl, u"last", Value());
      rt.CollectGarbage();
      baseline = rt.GetStats().trackedObjects;
    }
  }
  rt.SetProperty(krnl, u"last", Value());
  rt.CollectGarbage();
  // After 190 more loads, with no page held, there may not be more objects than at the baseline.
  EXPECT_LE(rt.GetStats().trackedObjects, baseline);
}

TEST(Host, LongChainsAreFreedWithoutDeepRecursion) {
  Runtime rt;
  // Clearing head releases the first object, which releases the next, and so on 300000 times. One
  // nested call for each would exhaust the stack, so getting past this line is already part of the
  // test.
  ASSERT_TRUE(rt.Evaluate("var head = null; for (var i = 0; i < 300000; i++) head = {next: head}; head = null;", "chain.js").ok);
  // No collection is requested here, so the chain has to be gone by itself.
  EXPECT_LT(rt.GetStats().trackedObjects, 1000u);
}

TEST(Host, ValuesOutliveTheirRuntime) {
  // Declared outside the block so that it is destroyed after the runtime.
  Value kept;
  {
    Runtime rt;
    ASSERT_TRUE(rt.Evaluate("var o = {self: null}; o.self = o; var f = function() { return o; };", "k.js").ok);
    // The function reaches o, which refers to itself, so more than a single value survives the
    // runtime.
    kept = rt.Lookup("f");
  }
  // Asking for the type must work without a runtime, and so must releasing the value when the test
  // ends.
  EXPECT_TRUE(kept.IsFunction());
}

}  // namespace
}  // namespace scrt::script::test

/*
 * Loads one page, built from files in memory, into a fresh view before each test and drives it
 * with input, script calls and a virtual clock. Script handlers write to one shared log that the
 * tests read back as a string; requests to the window go to the host's list of calls, and script
 * failures to its list of errors. The page fetches an object from the host while it loads, and its
 * counter control logs its own attachment then, so both lists have an entry before a test's first
 * step.
 */
#include "MemoryHost.h"
#include "dom/Timers.h"
#include "view/View.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace scrt::view {
namespace {

using script::Value;

// Serves a map of files and records what the view asks of its window.
class FakeHost : public testing::MemoryHost {
public:
  // Method calls, strings passed to Resolve and window requests share this list, so their order
  // relative to each other can be checked.
  std::vector<std::string> calls;
  std::vector<std::string> errors;

  // "GetHost" gives an object with one native function that records its strings.
  bool CallHostMethod(script::Runtime& rt, const std::string& name, const script::Args& args,
                      Value& result) override {
    // Recorded before the name is checked, so a call that is refused below shows up as well. The
    // number after the slash is the argument count, as in "GetHost/0".
    calls.push_back(name + "/" + std::to_string(args.size()));
    if (name != "GetHost" || args.size() != 0) return false;
    result = rt.NewObject();
    // The function captures this host, so the host must outlive the runtime that holds the
    // function.
    rt.SetProperty(result, u"Resolve", rt.NewFunction(u"Resolve", [this](script::Runtime& r, const Value&,
                                                                           const script::Args& a) {
      std::string joined;
      // The script passes a single array, and its items are joined with a bar: "Event:Next" and
      // "Box:Yes" become "Event:Next|Box:Yes". The same text is recorded and returned, which lets
      // a test check both directions of the call.
      for (std::size_t i = 0; i < r.ArrayLength(a[0]); ++i)
        joined += (i ? "|" : "") + script::Utf16ToUtf8(r.ToString(r.ArrayItem(a[0], i)));
      calls.push_back("Resolve " + joined);
      return Value::String(joined);
    }));
    return true;
  }
  void SetWindowFrame(const std::string& frame) override { calls.push_back("frame " + frame); }
  void SetWindowCaption(const std::u16string& caption) override {
    calls.push_back("caption " + script::Utf16ToUtf8(caption));
  }
  void SetWindowIcon(const std::string& url) override { calls.push_back("icon " + url); }
  void SetWindowMinSize(int w, int h) override { calls.push_back("min " + std::to_string(w) + "x" + std::to_string(h)); }
  void SetWindowMaxSize(int w, int h) override { calls.push_back("max " + std::to_string(w) + "x" + std::to_string(h)); }
  // Accepts whatever reaches it, so a false seen by a script means that the view turned the
  // address down before asking the host.
  bool Launch(const std::string& url) override {
    calls.push_back("launch " + url);
    return true;
  }
  void ScriptFailed(const std::string& text) override { errors.push_back(text); }
};

// Gives each test its own host, clock and view with the main page already loaded.
class ViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto& f = host.files;
    // The include stands first because the handlers and the counter's class call Log, which that
    // file defines. Functions in the Syscall namespace are entry points for the tests, each
    // gathering its findings into one string or array. Both frames are filled by pages listed
    // further down.
    f["this://app/main.htm"] = R"(<html><head>
        <style>
          #box { behavior: check; }
          #choice { behavior: dropdown-select; }
          lu-counter { prototype: Counter url(controls/counter.js); }
        </style>
        <script type="text/tiscript">
          include "lib/log.js";
          const Host = view.GetHost();
          var allowClose = false;
          self.on("click", "#ok", function(evt) { Log("click " + this.id + " " + evt.type); return true; });
          self.on("change", "#box", function(evt) { Log("box " + this.value); return true; });
          self.on("change", "#choice", function(evt) { Log("choice " + this.value); return true; });
          self.closing = function(reason) { Log("closing " + reason); return allowClose; };
          view.on("resolutionchange", function() { Log("dpi " + 1in.toFloat(#px)); });
          function Animate() {
            $(#bar).animate(function(p) { Log("step " + p); return p < 0.5; }, function() { Log("end"); }, 100);
            var ticks = 0;
            $(#bar).timer(1500, function() { Log("tick"); return ++ticks < 2; });
          }
          namespace Syscall {
            function Echo(a, b) { return Host.Resolve([a, b]); }
            function Fail() { throw "broken"; }
            function Frames() {
              return $(#front).ns.Name() + "," + $(#back).ns.Name() + "," + $(#front).document.$(#title).text;
            }
            // A page's functions kept past the page: its document is gone, so
            // they find nothing there, again and again.
            function KeepThenReload() {
              var ns = $(#front).ns;
              $(#front).load("pages/b.htm");
              var found = [];
              for (var i = 0; i < 3; ++i) found.push(ns.Title() === null, ns.Count());
              return found.join(",");
            }
            function Reload() {
              var loaded = $(#front).load("pages/b.htm");
              return loaded + "," + $(#front).ns.Name() + "," + $(#front).url;
            }
            function Elements() {
              var out = [];
              var ok = $(#ok);
              ok.note = "kept";
              var box = $(#box);
              box.state.checked = true;
              out.push(box.value);
              ok.attributes["title"] = "Go";
              ok.attributes.addClass("big");
              out.push(ok.attributes["title"] + " " + ok.attributes.hasClass("big") + " " + ok.attributes["class"]);
              ok.style["margin-top"] = "3px";
              out.push(ok.style["margin-top"]);
              ok.append(Element.create("span", "new"));
              var made = new Element("b");
              made.text = "bold";
              ok.append(made);
              out.push(made instanceof Element);
              out.push(ok.html);
              ok.detach();
              self.$(body).append(ok);
              out.push($(#ok).note + " " + ($(#ok) === ok));
              var back = $(#back);
              back.detach();
              out.push($$(frame).length + " " + (back.ns === undefined));
              return out.join(",");
            }
            function Window() {
              view.windowFrame = #solid-with-shadow;
              view.windowCaption = "Setup";
              view.windowIcon = "images/setup.ico";
              view.windowMinSize = [400, 265];
              view.windowMaxSize = (800, 530);
              return [Sciter.launch("https://example.com/"), Sciter.launch("file:///c:/windows/notepad.exe"),
                      Sciter.launch("HTTP://example.com/")];
            }
          }
        </script></head>
        <body>
          <button #ok>OK</button>
          <div #box/>
          <div #choice><popup><option>a</option><option>b</option><option>c</option></popup></div>
          <div #bar/>
          <lu-counter #counter/>
          <frame #front src="pages/a.htm"/>
          <frame #back src="pages/b.htm"/>
        </body></html>)";
    // The log is a variable of the main page, which lets the page's handlers and the counter
    // control write to the same list.
    f["this://app/lib/log.js"] = R"(var log = []; function Log(s) { log.push(s); } function LogText() { return log.join("; "); })";
    // A press is logged by the mousedown event, while the count goes up in onMouse on mouseup; a
    // full click therefore leaves one "down" entry and adds one to the text. Other mouse events
    // return false and count nothing.
    f["this://app/controls/counter.js"] = R"(
        class Counter : Element {
          this var clicks = 0;
          function attached() { Log("attached " + this.id); this.text = "0"; }
          function detached() { Log("detached " + this.id); }
          event mousedown (evt) { Log("down " + this.id); }
          function onMouse(evt) {
            if (evt.type != "mouseup") return false;
            this.clicks += 1;
            this.text = this.clicks.toString();
            return true;
          }
        })";
    f["this://app/pages/a.htm"] = R"(<html><head><script type="text/tiscript" src="a.js"></script></head>
        <body><div #title>Welcome</div></body></html>)";
    // Title and Count search the document they belong to when they run, not when they are defined,
    // so they show what a kept function finds after its page is replaced.
    f["this://app/pages/a.js"] = R"(function Name() { return "a:" + $(#title).text; }
        function Title() { return $(#title); }
        function Count() { return $$(div).length; })";
    // Defines a Name of its own and has no #title, so the answer tells which page's function ran
    // and which document it searched.
    f["this://app/pages/b.htm"] = R"(<html><head><script type="text/tiscript">
        function Name() { return "b:" + ($(#title) === null ? "no title" : "title"); }
        </script></head><body><div #other/></body></html>)";
    // At 96 dots per inch; the resolution test later moves away from this value.
    view = std::make_unique<View>(View::Config{&host, &clock, 96.0});
    ASSERT_TRUE(view->Load("this://app/main.htm"));
  }

  std::string Log() {
    script::Result r = view->Call("LogText", {});
    return r.ok ? r.value.AsUtf8() : r.error.Text();
  }
  // Results go through the script's string conversion, so an array comes back with its items
  // joined by commas. An error comes with its place in the script, where one is known.
  std::string Call(std::string_view name, const std::vector<std::u16string>& args = {}) {
    script::Result r = view->Call(name, args);
    return r.ok ? script::Utf16ToUtf8(view->Runtime().ToString(r.value)) : "error: " + r.error.Text();
  }

  // The view holds pointers to the host and the clock, and the script holds a function that
  // captures the host; this order of declaration destroys the view first.
  FakeHost host;
  dom::VirtualClock clock;
  std::unique_ptr<View> view;
};

// Both pages define Name, yet each frame answers with its own. After front loads b.htm, its answer
// changes from "a:Welcome" to "b:no title", so the new page's functions have taken the place of
// the old ones.
TEST_F(ViewTest, FramesHaveNamespacesOfTheirOwn) {
  EXPECT_EQ(Call("Syscall.Frames"), "a:Welcome,b:no title,Welcome");
  EXPECT_EQ(Call("Syscall.Reload"), "true,b:no title,this://app/pages/b.htm");
  EXPECT_EQ(host.errors, std::vector<std::string>{});
  // A page function is not visible from the main document.
  EXPECT_EQ(view->Runtime().Lookup(view->MainNamespace(), "Name").IsUndefined(), true);
}

// The style sheet imports itself three times, so following the imports would mean 3, 9, 27 and
// more files; the load has to give up and fail. It uses a second view because the fixture's view
// already shows a document, and the refused one must end up with none.
TEST_F(ViewTest, APageThatReferencesTooManyFilesIsRefused) {
  host.files["this://app/loop.css"] = R"(@import "loop.css"; @import "loop.css"; @import "loop.css";)";
  host.files["this://app/loop.htm"] = R"(<html><head><link rel="stylesheet" href="loop.css"></head></html>)";
  View refused(View::Config{&host, &clock, 96.0});
  EXPECT_FALSE(refused.Load("this://app/loop.htm"));
  EXPECT_EQ(refused.MainDocument(), nullptr);
  EXPECT_EQ(refused.Call("Anything", {}).error.message, "No document is loaded");
}

// The script keeps the namespace of a.htm, replaces the page, then asks three times. Each round
// adds true, for a title that is null, and 0, for no div found.
TEST_F(ViewTest, FunctionsOfAClosedDocumentFindNothingInIt) {
  EXPECT_EQ(Call("Syscall.KeepThenReload"), "true,0,true,0,true,0");
  EXPECT_EQ(host.errors, std::vector<std::string>{});
}

TEST_F(ViewTest, CallsReachTheHostObjectAndGiveTheScriptsValueOrItsError) {
  // The page asks for the host object while it loads, ahead of any test step, so this is the first
  // entry.
  EXPECT_EQ(host.calls.front(), "GetHost/0");
  EXPECT_EQ(Call("Syscall.Echo", {u"Event:Next", u"Box:Yes"}), "Event:Next|Box:Yes");
  EXPECT_EQ(host.calls.back(), "Resolve Event:Next|Box:Yes");
  // The 17 counts from the line of the script tag, not from the top of the page. Adding or
  // removing a line between that tag and Fail changes this text.
  EXPECT_EQ(Call("Syscall.Fail"), "error: this://app/main.htm(17): broken");
  EXPECT_NE(Call("Syscall.Missing").find("error: "), std::string::npos);
}

// The single "attached" entry shows that the class was bound once, although two clicks followed.
TEST_F(ViewTest, PrototypeClassesBindOnceAndHandleTheirEvents) {
  dom::Element* counter = view->Find("#counter");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Text(), "0");
  ASSERT_TRUE(view->Click("#counter"));
  ASSERT_TRUE(view->Click("#counter"));
  EXPECT_EQ(counter->Text(), "2");
  // A moved element keeps its instance; a detached one runs detached.
  auto node = counter->Detach();
  // Detaching runs the script's detached function at once, so its entry is already the last one
  // here.
  EXPECT_EQ(Log(), "attached counter; down counter; down counter; detached counter");
  EXPECT_EQ(host.errors, std::vector<std::string>{});
}

// The results tell whether the element or entry exists, and the log tells whether anything
// happened: the second SetChecked returns true but adds no entry. Entries count from 0, so of the
// three options 2 is the last and 3 is refused.
TEST_F(ViewTest, ClickAndChangeHandlersSeeTheUsersInput) {
  EXPECT_TRUE(view->Click("#ok"));
  EXPECT_TRUE(view->SetChecked("#box", true));
  EXPECT_TRUE(view->SetChecked("#box", true));  // already checked: no click
  EXPECT_TRUE(view->Choose("#choice", 2));
  EXPECT_FALSE(view->Choose("#choice", 3));
  EXPECT_FALSE(view->Click("#nothing"));
  EXPECT_EQ(Log(), "attached counter; click ok click; box true; choice 2");

  // Keys go to the focused element: Down chooses the next entry... at the end there is none.
  view->GetInput().SetFocus(view->Find("#box"));
  // Space toggles the focused check box, which was on, so its change handler logs false.
  view->PressKey(dom::keys::Space);
  EXPECT_EQ(Log(), "attached counter; click ok click; box true; choice 2; box false");
}

// Steps come 16 ms apart over a length of 100 ms, so the step at 16 ms is 0.16 and 40 ms make room
// for two. At 0.48 the handler still returns true; at 0.64 it returns false, which ends the
// animation early. The timer's ticks fall at 1500 and 3000 ms, after the first 1040 ms and within
// the 4040 ms reached at the end.
TEST_F(ViewTest, AnimationsRunOnTheVirtualClock) {
  Call("Animate");
  dom::AdvanceVirtualTime(clock, view->Timers(), 40);
  EXPECT_EQ(Log(), "attached counter; step 0.16; step 0.32");
  dom::AdvanceVirtualTime(clock, view->Timers(), 1000);
  EXPECT_EQ(Log(), "attached counter; step 0.16; step 0.32; step 0.48; step 0.64; end");
  dom::AdvanceVirtualTime(clock, view->Timers(), 3000);  // a timer that runs twice
  EXPECT_EQ(Log(), "attached counter; step 0.16; step 0.32; step 0.48; step 0.64; end; tick; tick");
}

TEST_F(ViewTest, ClosingHandlerRefusesThenAllows) {
  EXPECT_FALSE(view->CanClose("by-chrome"));
  // Overwrites the page's own variable from outside; the closing handler reads it when it runs, so
  // the next request is allowed.
  view->Runtime().Define(view->MainNamespace(), "allowClose", Value::Boolean(true));
  EXPECT_TRUE(view->CanClose("by-code"));
  EXPECT_EQ(Log(), "attached counter; closing by-chrome; closing by-code");
}

// The parts follow the pushes in the script: the box's value, the attributes, the style, the
// instance test and the button's content. "kept true" shows that a button detached and appended
// again is the same object with its added property; "1 true" shows one frame left and no namespace
// on the detached one.
TEST_F(ViewTest, ElementsAsScriptsSeeThem) {
  EXPECT_EQ(Call("Syscall.Elements"), "true,Go true big,3px,true,OK<span>new</span><b>bold</b>,kept true,1 true");
  EXPECT_EQ(host.errors, std::vector<std::string>{});
}

TEST_F(ViewTest, WindowPropertiesReachTheHostAndOnlyHttpsLaunches) {
  EXPECT_EQ(Call("Syscall.Window"), "true,false,false");
  // Takes the last six entries to leave out the earlier GetHost call. Five properties and a single
  // launch fill them, so the file and http addresses did not reach the host. The icon's relative
  // path has been resolved against the main page.
  std::vector<std::string> tail(host.calls.end() - 6, host.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"frame solid-with-shadow", "caption Setup",
                                            "icon this://app/images/setup.ico", "min 400x265", "max 800x530",
                                            "launch https://example.com/"}));
  // One inch is as many pixels as the resolution, so the handler that converts 1in logs 144.0.
  view->SetDpi(144);
  EXPECT_EQ(Log(), "attached counter; dpi 144.0");
}

}  // namespace
}  // namespace scrt::view

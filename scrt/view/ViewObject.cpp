// The `view` object of the pages (the window that shows them), `Sciter` and `color`.
#include "dom/Url.h"
#include "view/Binding.h"
#include "view/ColorObject.h"
#include "view/ScriptText.h"
#include "view/View.h"

namespace scrt::view {

using script::Args;
using script::Runtime;
using script::ScriptError;
using script::Value;

namespace {

// Fractions are cut towards zero, so 12.9 gives 12 and -12.9 gives -12. Values that are neither
// numbers nor lengths count as 0 instead of raising an error.
int Number(const Value& v) {
  if (v.IsInteger()) return v.AsInteger();
  if (v.IsFloat()) return static_cast<int>(v.AsFloat());
  if (v.IsLength()) return static_cast<int>(v.AsNumber());
  return 0;
}

// A size given as [width, height].
// A size given as the pair (width, height), or as an array [width, height].
bool SizeOf(Runtime& rt, const Value& v, int& width, int& height) {
  // Both forms need exactly two items; otherwise the answer is false and width and height keep
  // what the caller put there.
  if (v.IsList()) {
    const std::vector<Value> items = rt.ListItems(v);
    if (items.size() != 2) return false;
    width = Number(items[0]);
    height = Number(items[1]);
    return true;
  }
  if (!v.IsArray() || rt.ArrayLength(v) != 2) return false;
  width = Number(rt.ArrayItem(v, 0));
  height = Number(rt.ArrayItem(v, 1));
  return true;
}

// Holds the window settings as scripts last set them. Reads answer from these copies without
// asking the host, while writes update the copy and pass the setting on.
class ViewObject : public script::NativeObject {
public:
  ViewObject(View& view, Binding& binding) : view(view), binding(binding) {}

  bool GetProperty(Runtime& rt, std::u16string_view name, Value& out) override {
    if (name == u"windowFrame") out = frame;
    else if (name == u"windowCaption") out = caption;
    else if (name == u"windowIcon") out = icon;
    else if (name == u"windowMinSize") out = minSize;
    else if (name == u"windowMaxSize") out = maxSize;
    else if (name == u"root") out = binding.Wrap(view.MainDocument() ? &view.MainDocument()->Root() : nullptr);
    else if (!name.empty() && name[0] >= u'A' && name[0] <= u'Z') {
      // The engine has no methods in capitals: they are the host's ("GetHost").
      std::string method = script::Utf16ToUtf8(name);
      View* v = &view;
      // Reading a capitalised name always gives a function; the host is asked only when it is
      // called. An unknown method therefore raises its error at the call, not at the read. The
      // function captures the view's pointer, so the view must outlive it.
      out = rt.NewFunction(name, [v, method](Runtime& r, const Value&, const Args& args) {
        Value result;
        if (!v->Host().CallHostMethod(r, method, args, result))
          throw ScriptError("Method '" + method + "' of the view is not defined");
        return result;
      });
    } else return false;
    return true;
  }

  bool SetProperty(Runtime& rt, std::u16string_view name, const Value& value) override {
    ViewHost& host = view.Host();
    if (name == u"windowFrame") {
      // The name is checked before anything is stored, so an unknown frame leaves the old one in
      // place. The value is kept as given: a symbol reads back as a symbol, text as text.
      std::string text = SymbolText(rt, value);
      if (text != "standard" && text != "solid" && text != "solid-with-shadow")
        throw ScriptError("Unknown window frame '" + text + "'");
      frame = value;
      host.SetWindowFrame(text);
    } else if (name == u"windowCaption") {
      caption = value;
      host.SetWindowCaption(rt.ToString(value));
    } else if (name == u"windowIcon") {
      icon = value;
      // A relative icon address is resolved against the main document, or passed on as it stands
      // before one is loaded. Scripts read back the value they set, not the resolved address.
      dom::Document* d = view.MainDocument();
      std::string url = Utf8(rt, value);
      host.SetWindowIcon(d ? d->Resolve(url) : url);
    } else if (name == u"windowMinSize" || name == u"windowMaxSize") {
      int w = 0, h = 0;
      // Returning true still claims the property, so a value of the wrong shape is ignored and the
      // previous limit stays.
      if (!SizeOf(rt, value, w, h)) return true;  // only a width and a height set a size
      // Read back as an array: no script value holds a list.
      const Value size = rt.NewArray({Value::Integer(w), Value::Integer(h)});
      if (name == u"windowMinSize") {
        minSize = size;
        host.SetWindowMinSize(w, h);
      } else {
        maxSize = size;
        host.SetWindowMaxSize(w, h);
      }
    } else return false;
    return true;
  }

private:
  View& view;
  Binding& binding;
  Value frame = Value::Symbol(u"standard");
  Value caption, icon, minSize, maxSize;
};

}  // namespace

// Runs from the View constructor once its members exist, before a document is loaded. The window's
// state lives in the ViewObject, while the methods sit on the class and reach the host through the
// captured view pointer, so the view must outlive the functions made here.
void InstallViewObject(View& view, Binding& binding) {
  Runtime& rt = view.Runtime();
  Value cls = rt.NewClass(u"View");
  View* v = &view;
  // Missing arguments default to the border edge and the screen, so box(#left) asks the host for
  // "left", "border", "screen".
  rt.DefineMethod(cls, u"box", [v](Runtime& r, const Value&, const Args& a) {
    return Value::Integer(v->Host().WindowBox(SymbolText(r, a[0]), a.size() > 1 ? SymbolText(r, a[1]) : "border",
                                              a.size() > 2 ? SymbolText(r, a[2]) : "screen"));
  });
  rt.DefineMethod(cls, u"move", [v](Runtime&, const Value& self, const Args& a) {
    // Only the boolean true selects the client area; a fifth argument of 1 or "true" counts as
    // false. The view is returned so that calls can chain.
    v->Host().MoveWindow(Number(a[0]), Number(a[1]), Number(a[2]), Number(a[3]), a[4].IsBoolean() && a[4].AsBoolean());
    return self;
  });
  rt.DefineMethod(cls, u"update", [v](Runtime&, const Value& self, const Args&) {
    v->Host().UpdateLayout();
    return self;
  });
  rt.DefineMethod(cls, u"on", [v](Runtime& r, const Value& self, const Args& a) {
    // The event name is taken as text and not checked against known events; a handler under an
    // unknown name is stored but runs only if that name is fired.
    v->On(Utf8(r, a[0]), a[1]);
    return self;
  });
  rt.DefineMethod(cls, u"off", [v](Runtime&, const Value& self, const Args& a) {
    v->Off(a[0]);
    return self;
  });
  // The document is asked ("by-code") once the calling script has returned.
  rt.DefineMethod(cls, u"close", [v](Runtime&, const Value&, const Args&) {
    v->Host().CloseRequested();
    return Value();
  });
  binding.AddGlobal("view", rt.NewNative(std::make_shared<ViewObject>(view, binding), cls));
  binding.AddGlobal("Element", binding.ElementClass());
  binding.AddGlobal("color", MakeColorFunction(rt));

  // Only web addresses open outside the installer; other schemes could start
  // programs or open files.
  Value sciter = rt.NewObject();
  rt.SetProperty(sciter, u"launch", rt.NewFunction(u"launch", [v](Runtime& r, const Value&, const Args& a) {
    std::string url = Utf8(r, a[0]);
    // A refused scheme answers false instead of raising an error, so a script sees the same result
    // as when the host fails to open the address.
    if (dom::UrlScheme(url) != "https") return Value::Boolean(false);
    return Value::Boolean(v->Host().Launch(url));
  }));
  binding.AddGlobal("Sciter", sciter);
}

}  // namespace scrt::view

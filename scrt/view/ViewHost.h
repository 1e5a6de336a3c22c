// What a view asks of the window that shows it: the data behind every URL,
// the host's own methods of the view ("GetHost"), and the window's frame,
// caption, icon, size and position. The window layer implements it on
// Windows; tests implement it natively.
#pragma once

#include "dom/Element.h"
#include "dom/Environment.h"
#include "scrt/script/Host.h"

#include <optional>
#include <string>

namespace scrt::view {

class ViewHost {
public:
  virtual ~ViewHost() = default;

  // The bytes behind url, fetched synchronously; nothing when the host refuses it.
  virtual std::optional<std::string> LoadData(const std::string& url, dom::ResourceKind kind) = 0;
  // A method of the view that the engine itself does not have; false when
  // the host does not handle it either.
  virtual bool CallHostMethod(script::Runtime& rt, const std::string& name, const script::Args& args,
                              script::Value& result) = 0;

  // The window. Sizes and positions are in the window's pixels.
  virtual void SetWindowFrame(const std::string& /*frame*/) {}
  virtual void SetWindowCaption(const std::u16string& /*caption*/) {}
  virtual void SetWindowIcon(const std::string& /*url*/) {}
  virtual void SetWindowMinSize(int /*width*/, int /*height*/) {}
  virtual void SetWindowMaxSize(int /*width*/, int /*height*/) {}
  virtual void MoveWindow(int /*x*/, int /*y*/, int /*width*/, int /*height*/, bool /*clientArea*/) {}
  // part: "left", "top", "right", "bottom", "width", "height"; edge: "client"
  // or "border"; relativeTo: "screen" or "self".
  virtual int WindowBox(const std::string& /*part*/, const std::string& /*edge*/, const std::string& /*relativeTo*/) {
    return 0;
  }
  // An element's laid-out box: part "left", "top", "right", "bottom",
  // "width" or "height" of its edge "margin", "border", "padding" or "inner",
  // relative to "self", "view" (the client area) or "screen", in the
  // window's pixels; 0 where nothing is laid out.
  virtual int ElementBox(const dom::Element& /*element*/, const std::string& /*part*/, const std::string& /*edge*/,
                         const std::string& /*relativeTo*/) {
    return 0;
  }
  virtual void UpdateLayout() {}
  // Opens an https address with the system's handler; the view has checked the scheme.
  virtual bool Launch(const std::string& /*url*/) { return false; }
  // A script asked to close the window ("by-code"); the window layer asks the
  // document once the script has returned.
  virtual void CloseRequested() {}
  // The earliest timer may have changed.
  virtual void TimersChanged() {}
  // A script failed where no caller can take its error (handlers, timers, page scripts).
  virtual void ScriptFailed(const std::string& /*text*/) {}
};

}  // namespace scrt::view

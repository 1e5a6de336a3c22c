// The engine's state for one host window: its host callback, its element
// event procedures, its media variables and the view with the loaded
// document. The API members reach it by the window handle; it lives from the
// first member that names the window until the window is destroyed.
#pragma once

#include "dom/Clock.h"
#include "scrt_api.h"
#include "render/WindowRenderer.h"
#include "view/View.h"
#include "window/ScriptValues.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scrt::window {

class WindowEngine : public view::ViewHost {
public:
  // The engine of a window, made on first use; null for what is not a window.
  static WindowEngine* Get(HWND hwnd);
  // The engine of a window if it has one.
  static WindowEngine* Find(HWND hwnd);
  // The test variant runs every view on this clock instead of the steady one.
  static void UseClock(const dom::Clock* clock);

  explicit WindowEngine(HWND hwnd);
  ~WindowEngine() override;

  void SetCallback(LPSciterHostCallback callback, void* parameter);
  bool LoadFile(const std::u16string& url);
  bool DataReady(const std::u16string& uri, const BYTE* data, UINT size);
  bool SetMediaVars(const SCITER_VALUE& vars);
  int Attach(LPELEMENT_EVENT_PROC proc, void* tag, UINT subscription);
  int Detach(LPELEMENT_EVENT_PROC proc, void* tag);
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  bool Call(const char* name, UINT argc, const SCITER_VALUE* argv, SCITER_VALUE& result);

  view::View* GetView() const { return view.get(); }
  // Asks the document ("by-code" or "by-chrome") and destroys the window when it may close.
  void Close(const char* reason);

  // ViewHost
  std::optional<std::string> LoadData(const std::string& url, dom::ResourceKind kind) override;
  bool CallHostMethod(script::Runtime& rt, const std::string& name, const script::Args& args,
                      script::Value& result) override;
  void SetWindowFrame(const std::string& frame) override;
  void SetWindowCaption(const std::u16string& caption) override;
  void SetWindowIcon(const std::string& url) override;
  void SetWindowMinSize(int width, int height) override;
  void SetWindowMaxSize(int width, int height) override;
  void MoveWindow(int x, int y, int width, int height, bool clientArea) override;
  int WindowBox(const std::string& part, const std::string& edge, const std::string& relativeTo) override;
  int ElementBox(const dom::Element& element, const std::string& part, const std::string& edge,
                 const std::string& relativeTo) override;
  void UpdateLayout() override;
  bool Launch(const std::string& url) override;
  void CloseRequested() override;
  void TimersChanged() override;
  void ScriptFailed(const std::string& text) override;

private:
  struct Handler {
    LPELEMENT_EVENT_PROC proc;
    void* tag;
    UINT subscription;
  };
  struct PendingLoad {
    std::u16string uri;
    std::optional<std::string> data;
  };
  // Counts the calls on the stack that may run script, so that the window's
  // destruction never pulls the view away from under a running script.
  class Busy;

  UINT Notify(SCITER_CALLBACK_NOTIFICATION& notification);
  void Destroyed();
  void DropView();
  SIZE OuterSize(int width, int height) const;
  HELEMENT Root() const;

  HWND hwnd;
  LPSciterHostCallback callback = nullptr;
  void* callbackParameter = nullptr;
  std::vector<Handler> handlers;
  std::map<std::string, std::string> mediaVars;
  std::vector<PendingLoad*> pending;  // SC_LOAD_DATA requests being answered, innermost last
  std::unique_ptr<view::View> view;
  std::unique_ptr<render::WindowRenderer> renderer;  // draws the view and brings it the mouse
  std::unique_ptr<ScriptValues> values;
  std::optional<SIZE> minSize, maxSize;  // of the client area
  // The due time the window's timer is set for, if it is set: the view tells
  // of changes far more often than its next due time moves.
  std::optional<std::int64_t> timerDue;
  HICON bigIcon = nullptr, smallIcon = nullptr;
  int busy = 0;
  bool destroyed = false;
};

}  // namespace scrt::window

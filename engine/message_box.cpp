// System message boxes for the page: the page's own button texts, centred over
// the main window through a one-shot hook on the box's activation.
#include <engine/components>
#include <engine/winapi>

namespace components {
namespace {

constexpr const char* kSource = "engine/core";

const std::map<int, std::wstring_view>& DefaultButtonLabels() {
  static const std::map<int, std::wstring_view> labels{{IDOK, L"OK"},       {IDCANCEL, L"Cancel"}, {IDABORT, L"Abort"},
                                                       {IDRETRY, L"Retry"}, {IDIGNORE, L"Ignore"}, {IDYES, L"Yes"},
                                                       {IDNO, L"No"}};
  return labels;
}

const std::map<std::wstring_view, UINT>& MessageBoxIconByName() {
  static const std::map<std::wstring_view, UINT> icons{{L"Warning", MB_ICONWARNING},
                                                       {L"Information", MB_ICONINFORMATION},
                                                       {L"Question", MB_ICONQUESTION},
                                                       {L"Error", MB_ICONERROR}};
  return icons;
}

}  // namespace

sciter::value Core::ShowMessageBox(const std::wstring& text, const std::wstring& caption, const std::wstring& icon,
                                   const LabelOverrides& labels, UINT buttons, bool rtl) {
  const auto named = MessageBoxIconByName().find(icon);
  const UINT iconStyle = named == MessageBoxIconByName().end() ? 0 : named->second;
  const HHOOK hook = CheckedSetWindowsHookExW(WH_CBT, &Core::CBTProcedure, nullptr, GetCurrentThreadId());
  messageBoxHook = MessageBoxHook{hook, labels};
  // A box that never showed never activated: its hook goes again, so the next
  // activation of another window is not taken for the box.
  ScopeGuard unhookUnused([this, hook] {
    if (messageBoxHook && messageBoxHook->hook == hook) {
      messageBoxHook.reset();
      CheckedUnhookWindowsHookEx(hook);
    }
  });
  const UINT style = iconStyle | (rtl ? MB_RTLREADING : 0) | buttons;
  // The box waits for the person: a call's sender must not wait inside its message meanwhile.
  ReleaseSenderEarly();
  const int id = CheckedMessageBoxW(*window, text.c_str(), caption.c_str(), style);
  const auto label = DefaultButtonLabels().find(id);
  if (label == DefaultButtonLabels().end()) qiv::error::Raise({kSource, 1182}, qiv::error::UnexpectedValue);
  return sciter::value::from_string(std::wstring(label->second));
}

LRESULT CALLBACK Core::CBTProcedure(int code, WPARAM wParam, LPARAM lParam) {
  return CallWithExceptionBarrier<LRESULT>([&] { return Instance().OnCbt(code, wParam, lParam); });
}

LRESULT Core::OnCbt(int code, WPARAM wParam, LPARAM lParam) {
  try {
    if (!messageBoxHook) qiv::error::Raise({kSource, 119}, qiv::error::OperationFailed);
    if (code != HCBT_ACTIVATE) return CheckedCallNextHookEx(messageBoxHook->hook, code, wParam, lParam);
    // The box's own activation is the hook's one call: afterwards it goes.
    ScopeGuard unhook([this] {
      CheckedUnhookWindowsHookEx(messageBoxHook->hook);
      messageBoxHook.reset();
    });
    LabelAndCentre(reinterpret_cast<HWND>(wParam));
  } catch (const std::exception& e) {
    qiv::logging::LogAt({kSource, 159}, qiv::logging::LogLevel::Debug, e.what());
  } catch (...) {
    qiv::logging::LogAt({kSource, 159}, qiv::logging::LogLevel::Debug, "Unknown error");
  }
  return 0;
}

void Core::LabelAndCentre(HWND box) {
  for (const auto& [id, label] : DefaultButtonLabels()) {
    const auto page = messageBoxHook->labels.find(label);
    if (GetDlgItem(box, id) != nullptr && page != messageBoxHook->labels.end())
      CheckedSetDlgItemTextW(box, id, page->second.c_str());
  }
  RECT owner{};
  CheckedGetWindowRect(*window, &owner);
  const std::int32_t cx = (owner.left + owner.right) / 2;
  const std::int32_t cy = (owner.top + owner.bottom) / 2;
  RECT frame{};
  CheckedGetWindowRect(box, &frame);
  const std::int32_t width = frame.right - frame.left;
  const std::int32_t height = frame.bottom - frame.top;
  std::int32_t x = cx - width / 2;
  std::int32_t y = cy - height / 2;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  CheckedGetMonitorInfoW(MonitorFromPoint(POINT{cx, cy}, MONITOR_DEFAULTTONEAREST), &monitor);
  ClampToWorkArea(x, y, width, height, monitor.rcWork);
  MoveWindow(box, x, y, width, height, TRUE);
}

}  // namespace components

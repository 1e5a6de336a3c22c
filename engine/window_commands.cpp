// Placing, showing and framing the main window for the page.
#include <engine/components>
#include <engine/winapi>

namespace components {

// Shifts a window position so that the window does not stick out of the area. With an area from 0
// to 1920 and a width of 800, an x of 1500 ends at 2300 and becomes 1120, while an x of -50
// becomes 0.
void ClampToWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t width, std::int32_t height, const RECT& area) {
  if (x < area.left) {
    x = area.left;
  } else if (x + width > area.right) {
    x = area.right - width;
  }
  if (y < area.top) {
    y = area.top;
  } else if (y + height > area.bottom) {
    y = area.bottom - height;
  }
}

sciter::value Core::CenterWindowOnPrimaryDisplay() {
  RECT frame{};
  CheckedGetWindowRect(*window, &frame);
  const std::int32_t width = frame.right - frame.left;
  const std::int32_t height = frame.bottom - frame.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  CheckedGetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  // The middle of the work area minus half the window: for an area from 0 to 1920 and a width of
  // 800, x is 960 - 400 = 560.
  std::int32_t x = (area.left + area.right) / 2 - width / 2;
  std::int32_t y = (area.top + area.bottom) / 2 - height / 2;
  ClampToWorkArea(x, y, width, height, area);
  // SWP_NOSIZE makes Windows ignore the two -1 sizes.
  CheckedSetWindowPos(*window, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return sciter::value::undefined();
}

sciter::value Core::ShowMainWindow(int command) {
  ::ShowWindow(*window, command);
  return sciter::value::undefined();
}

sciter::value Core::SetBorderVisible(bool visible) {
  const LONG current = CheckedGetWindowLongW(*window, GWL_STYLE);
  const DWORD target = visible ? config->ui.windowStyle : WS_POPUP;
  if (static_cast<DWORD>(current) == target) return sciter::value::undefined();
  // Read before the style is replaced: WS_POPUP carries no WS_VISIBLE bit, so afterwards a shown
  // window would be reported as hidden.
  const BOOL wasVisible = CheckedIsWindowVisible(*window);
  CheckedSetWindowLongW(*window, GWL_STYLE, static_cast<LONG>(target));
  // A shown window gets its new frame drawn at once, without moving or activating it.
  if (wasVisible) {
    ::ShowWindow(*window, SW_SHOW);
    CheckedSetWindowPos(*window, nullptr, 0, 0, 0, 0,
                        SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  return sciter::value::undefined();
}

sciter::value Core::SetCloseButtonEnabled(bool enabled) {
  // The close button follows the SC_CLOSE item of the system menu, so greying that item disables
  // the button too.
  EnableMenuItem(GetSystemMenu(*window, FALSE), SC_CLOSE, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
  return sciter::value::undefined();
}

}  // namespace components

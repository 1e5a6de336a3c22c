// The client area of a window as the window draws it, pixel by pixel: asked
// with WM_PRINTCLIENT, so it is what the window would paint now, whatever
// the display shows or covers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace shippedui {

// Each pixel as 0x00RRGGBB.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  bool operator==(const Picture& o) const { return width == o.width && height == o.height && pixels == o.pixels; }
};

inline Picture Capture(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  Picture p{client.right, client.bottom, {}};
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), p.width, -p.height, 1, 32, BI_RGB};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) {
    DeleteDC(dc);
    return {};
  }
  HGDIOBJ previous = SelectObject(dc, bitmap);
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  GdiFlush();
  const auto* from = static_cast<const std::uint32_t*>(bits);
  p.pixels.assign(from, from + static_cast<std::size_t>(p.width) * p.height);
  for (std::uint32_t& px : p.pixels) px &= 0x00FFFFFF;
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return p;
}

}  // namespace shippedui

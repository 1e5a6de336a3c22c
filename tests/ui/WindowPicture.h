// The client area of a window as the window draws it, pixel by pixel: asked
// with WM_PRINTCLIENT, so it is what the window would paint now, whatever
// the display shows or covers. Kept as a bitmap file where a person looks at it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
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

// The picture as a bitmap file of 24 bits a pixel; false when it was not written.
inline bool SaveBmp(const Picture& p, const std::string& file) {
  const DWORD rowBytes = (static_cast<DWORD>(p.width) * 3 + 3) & ~3u;
  const DWORD imageBytes = rowBytes * static_cast<DWORD>(p.height);
  BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), p.width, p.height, 1, 24, BI_RGB, imageBytes};
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = header.bfOffBits + imageBytes;
  // Rows from the bottom up, each pixel blue, green, red.
  std::vector<char> rows(imageBytes);
  for (int y = 0; y < p.height; ++y) {
    char* row = rows.data() + static_cast<std::size_t>(p.height - 1 - y) * rowBytes;
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t px = p.pixels[static_cast<std::size_t>(y) * p.width + x];
      row[3 * x] = static_cast<char>(px);
      row[3 * x + 1] = static_cast<char>(px >> 8);
      row[3 * x + 2] = static_cast<char>(px >> 16);
    }
  }
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&header), sizeof(header));
  out.write(reinterpret_cast<const char*>(&info), sizeof(info));
  out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
  return out.good();
}

}  // namespace shippedui

// A person answering the UI's message box from a second thread.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace uitest {

// What a person would see and do: finds the page's message box, reads its
// buttons and its place, and presses one.
struct BoxPress {
  int pressId;
  std::vector<int> ids;
  std::map<int, std::wstring> texts;
  RECT box{};
  bool found = false;
  // What the person does while the box is open, before pressing.
  std::function<void()> whileOpen;

  inline void Run(HWND owner) {
    for (int tries = 0; tries < 500 && !found; ++tries) {
      Sleep(10);
      HWND candidate = nullptr;
      while ((candidate = FindWindowExW(nullptr, candidate, L"#32770", nullptr)) != nullptr) {
        if (GetWindow(candidate, GW_OWNER) != owner || !IsWindowVisible(candidate)) continue;
        Sleep(50);  // the hook has relabelled and moved it on activation
        for (int id : ids) {
          wchar_t text[64] = {};
          if (GetDlgItem(candidate, id)) {
            GetDlgItemTextW(candidate, id, text, 64);
            texts[id] = text;
          }
        }
        GetWindowRect(candidate, &box);
        found = true;
        if (whileOpen) whileOpen();
        PostMessageW(candidate, WM_COMMAND, MAKEWPARAM(pressId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(candidate, pressId)));
        break;
      }
    }
  }
};

}  // namespace uitest

// Reads this process's debug output for tests.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// Catches this process's debug output the way a debug-output viewer does, through the shared buffer.
// A sender holds the system-wide sending lock while it waits for the buffer, and the test sends from
// the thread that reads, so the buffer is freed from a thread of its own, again as soon as each text
// is copied: every sender of every process finds it free at once, and no other sender can take a
// freeing meant for the test's own text.
class DebugOutput {
public:
  DebugOutput()
      : viewer(CreateMutexW(nullptr, FALSE, L"lumora-debug-output-viewer")),
        ready(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY")),
        arrived(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY")),
        mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, L"DBWIN_BUFFER")),
        view(static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size))),
        stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    // Each text wakes one reader only: a second viewer, in a test run beside this one, would take
    // texts meant for this one, so viewers take turns.
    if (Usable() && WaitForSingleObject(viewer, INFINITE) != WAIT_FAILED) reader = std::thread(&DebugOutput::Read, this);
  }
  ~DebugOutput() {
    if (reader.joinable()) {
      SetEvent(stop);
      reader.join();
      ReleaseMutex(viewer);
    }
    CloseHandle(stop);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(arrived);
    CloseHandle(ready);
    CloseHandle(viewer);
  }

  bool Usable() const { return viewer && ready && arrived && view && stop; }
  // The next text this process sent while the viewer lives, or nothing after the wait.
  std::string Take(DWORD wait) {
    std::unique_lock<std::mutex> hold(lock);
    if (!changed.wait_for(hold, std::chrono::milliseconds(wait), [this] { return !texts.empty(); })) return {};
    std::string text = std::move(texts.front());
    texts.pop_front();
    return text;
  }

private:
  static constexpr DWORD size = 4096;

  void Read() {
    const HANDLE wakes[] = {stop, arrived};
    SetEvent(ready);
    while (WaitForMultipleObjects(2, wakes, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
      DWORD sender;
      std::memcpy(&sender, view, sizeof sender);
      // Another program may leave the text unterminated.
      const char* text = view + sizeof sender;
      if (sender == GetCurrentProcessId()) Keep(std::string(text, strnlen(text, size - sizeof sender)));
      SetEvent(ready);
    }
  }

  void Keep(std::string text) {
    {
      std::lock_guard<std::mutex> hold(lock);
      texts.push_back(std::move(text));
    }
    changed.notify_one();
  }

  HANDLE viewer;
  HANDLE ready;
  HANDLE arrived;
  HANDLE mapping;
  const char* view;
  HANDLE stop;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::string> texts;
  std::thread reader;
};

// Runs the program that writes debug output beside a test for as long as it lives.
#pragma once

#include <windows.h>

#include <string>

class DebugSender {
public:
  DebugSender()
      : started(CreateEventA(nullptr, TRUE, FALSE, Name("started").c_str())),
        stop(CreateEventA(nullptr, TRUE, FALSE, Name("stop").c_str())),
        process(Start()) {}
  ~DebugSender() {
    if (process) {
      SetEvent(stop);
      WaitForSingleObject(process, INFINITE);
      CloseHandle(process);
    }
    CloseHandle(stop);
    CloseHandle(started);
  }

  // Waits until the program has begun to send.
  bool Sending() const { return process && WaitForSingleObject(started, 10000) == WAIT_OBJECT_0; }

private:
  // Each test process names its own events, so that runs side by side keep apart.
  static std::string Name(const char* what) {
    return "lumora-debug-sender-" + std::to_string(GetCurrentProcessId()) + "-" + what;
  }

  // The program is built beside this test's.
  HANDLE Start() const {
    if (!started || !stop) return nullptr;
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return nullptr;
    std::string program(path, length);
    program.replace(program.find_last_of('\\') + 1, std::string::npos, "libqiv_debug_sender.exe");
    std::string command = "\"" + program + "\" " + Name("started") + " " + Name("stop");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
      return nullptr;
    CloseHandle(info.hThread);
    return info.hProcess;
  }

  HANDLE started;
  HANDLE stop;
  HANDLE process;
};

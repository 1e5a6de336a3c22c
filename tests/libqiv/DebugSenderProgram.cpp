// Another program that writes debug output all the while, as the programs of
// other tests do beside this one. It is told through two events, named by its
// arguments: it sets the first once it has sent a line and sends until the second is set.
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  HANDLE started = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1]);
  HANDLE stop = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
  if (!started || !stop) return 1;
  do {
    OutputDebugStringA("another program\n");
    SetEvent(started);
  } while (WaitForSingleObject(stop, 0) == WAIT_TIMEOUT);
  CloseHandle(stop);
  CloseHandle(started);
  return 0;
}

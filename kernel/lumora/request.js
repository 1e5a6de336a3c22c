// The request cycle: the installer waits for one command at a time, and the
// kernel must answer each exactly once, through the host.

// Marks the start of a command when it came from the installer and gives the
// ticket of its answer; undefined for every other caller, which then never answers.
function BeginSyscall(source) {
  if (!IsString(source) || source != "syscall") return undefined;
  Current.flags.request += 1;
  Current.flags.syscall = true;
  return Current.flags.request;
}

// Answers the command that holds the ticket, if it still waits. A completion
// that comes after its command was answered (by a page event) finds a newer
// command or none, and is dropped instead of answering that one.
function EndSyscall(ticket, args = []) {
  if (IsUndefinedOrNull(ticket) || ticket !== Current.flags.request) return;
  ResolveSyscall(args);
}

// Answers whatever command waits: page events come here. A value that is not a
// list of strings still answers, with an empty list, so the installer is never
// left waiting.
function ResolveSyscall(args) {
  if (IsSyscallInProgress())
    Host.ResolveSyscall(IsStringArray(args) ? args : []);
  Current.flags.syscall = false;
}

; The stack protocol of the plug-in routines against the real installer host.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Journal.nsh"

Section
  !insertmacro JournalOpen

  Push "older"
  Push "b"
  Push "a"
  Push 2
  stackprobe::Echo2
  !insertmacro DumpStack "in order"

  Push "b"
  Push "a"
  Push 3
  stackprobe::Echo2
  !insertmacro DumpStack "count refused"

  Push "a"
  Push -1
  stackprobe::Echo1
  !insertmacro DumpStack "negative count"

  stackprobe::Echo0
  !insertmacro DumpStack "empty stack, no arguments"

  stackprobe::Echo1
  !insertmacro DumpStack "empty stack, one argument"

  Push "only"
  Push 2
  stackprobe::Echo2
  !insertmacro DumpStack "stack runs out"

  Push "keep"
  Push "extra"
  Push "x"
  Push 0x1
  stackprobe::Echo1
  !insertmacro DumpStack "hex count, extra strings stay"

  stackprobe::Long
  !insertmacro DumpStack "result cut to the string size"

  StrCpy $0 ""
  StrCpy $1 0
  grow: ; to the longest text a variable holds
    StrCpy $0 "$0y"
    IntOp $1 $1 + 1
    IntCmp $1 ${NSIS_MAX_STRLEN} 0 grow
  Push $0
  Push 1
  stackprobe::Echo1
  !insertmacro DumpStack "longest argument whole"

  Push 0
  stackprobe::Counter
  Push 0
  stackprobe::Counter
  !insertmacro DumpStack "unloaded between calls"

  Push 0
  stackprobe::Fault
  Push "after"
  Push 1
  stackprobe::Echo1
  !insertmacro DumpStack "fault, then the next command"

  Push "$EXEDIR\journal.txt"
  Push 1
  stackprobe::Register
  Push 0
  stackprobe::Counter
  Push 0
  stackprobe::Counter
  !insertmacro DumpStack "kept loaded once registered"

  !insertmacro JournalClose
SectionEnd

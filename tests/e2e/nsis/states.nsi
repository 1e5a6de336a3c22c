; The plug-in's life cycle in one installer: every state and what each kind of
; command does in it, with the stack the script finds afterwards.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Journal.nsh"

; How many engine folders (GUID-named) the temporary folder holds now.
!macro CountEngineFolders NAME
  StrCpy $R2 0
  FindFirst $R3 $R4 "$EXEDIR\temp\{*}"
  !define /redef /math DUMP_UID ${DUMP_UID} + 1
  count_${DUMP_UID}:
    StrCmp $R4 "" counted_${DUMP_UID}
    IntOp $R2 $R2 + 1
    FindNext $R3 $R4
    Goto count_${DUMP_UID}
  counted_${DUMP_UID}:
  FindClose $R3
  FileWrite $Journal "${NAME}: $R2 engine folder(s)$\n"
!macroend

Section
  !insertmacro JournalOpen
  !insertmacro UsePrivateTemp
  !define /ifndef DUMP_UID 0

  ; Fresh
  Push 0
  lumora::nsisShutdown
  !insertmacro DumpStack "fresh, shutdown"
  Push 0
  lumora::nsisReset
  !insertmacro DumpStack "fresh, reset"
  Push 0
  lumora::nsisSwapBuffers
  !insertmacro DumpStack "fresh, forwarded"
  Push "keep"
  Push 0
  lumora::nsisHideWindowBorder
  !insertmacro DumpStack "count 0 for one argument"
  lumora::nsisShowWindow
  !insertmacro DumpStack "empty stack for no arguments"
  !insertmacro CountEngineFolders "fresh"

  ; Running
  Push 0
  lumora::nsisInit
  !insertmacro DumpStack "fresh, init"
  !insertmacro CountEngineFolders "running"
  Push 0
  lumora::nsisInit
  !insertmacro DumpStack "running, init"
  Push "welcome.htm"
  Push "back"
  Push 2
  lumora::nsisLoadPage
  !insertmacro DumpStack "running, forwarded"
  Push "y"
  Push "x"
  Push 3
  lumora::nsisLoadPage
  !insertmacro DumpStack "running, count mismatch"
  Push "Information"
  Push "OK"
  Push "Caption"
  Push "Text"
  Push 4
  lumora::nsisMessageBox
  !insertmacro DumpStack "running, four arguments"
  Push 0
  lumora::nsisReset
  !insertmacro DumpStack "running, reset"

  ; UI stopped: the window closes while a command waits
  Push "close"
  Push 1
  lumora::nsisHideWindowBorder
  !insertmacro DumpStack "window closed while waiting"
  Push 0
  lumora::nsisSwapBuffers
  !insertmacro DumpStack "ui stopped, forwarded"
  Push 0
  lumora::nsisInit
  !insertmacro DumpStack "ui stopped, init"
  Push 0
  lumora::nsisReset
  !insertmacro DumpStack "ui stopped, reset"

  ; Loader ready
  Push 0
  lumora::nsisShutdown
  !insertmacro DumpStack "running, shutdown"
  Push 0
  lumora::nsisSwapBuffers
  !insertmacro DumpStack "loader ready, forwarded"
  Push 0
  lumora::nsisShutdown
  !insertmacro DumpStack "loader ready, shutdown"
  Push 0
  lumora::nsisReset
  !insertmacro DumpStack "loader ready, reset"
  Push 0
  lumora::nsisShutdown
  Push 0
  lumora::nsisInit
  !insertmacro DumpStack "loader ready, init"
  !insertmacro CountEngineFolders "started again"

  !insertmacro JournalClose
SectionEnd

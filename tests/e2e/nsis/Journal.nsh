; What an installer under test saw, written to a file the test compares.
; Every case empties the stack into one line: "name: entry|entry|...|".
!ifndef JOURNAL_NSH
!define JOURNAL_NSH

Var Journal

!macro JournalOpen
  !insertmacro UsePrivatePluginsDir
  FileOpen $Journal "$EXEDIR\seen.txt" w
!macroend

; The installer unpacks its plug-ins into a folder of its own inside the test's
; folder instead of a new one in the shared temporary folder: installers that
; start at the same moment could otherwise be given the same name there, and
; one of them fails to make its folder and aborts before its first command.
!macro UsePrivatePluginsDir
  CreateDirectory "$EXEDIR\plugins"
  UnsafeStrCpy $PLUGINSDIR "$EXEDIR\plugins"
!macroend

; The plug-in gets a temporary folder of its own inside the test's folder, so
; that what it leaves there can be checked after the installer has exited.
!macro UsePrivateTemp
  CreateDirectory "$EXEDIR\temp"
  System::Call 'kernel32::SetEnvironmentVariable(t "TMP", t "$EXEDIR\temp")'
  System::Call 'kernel32::SetEnvironmentVariable(t "TEMP", t "$EXEDIR\temp")'
!macroend

!macro JournalClose
  FileClose $Journal
!macroend

; Pops every entry left on the stack and writes them, top first, after the case name.
; Entries longer than 64 characters are written as their length.
!macro DumpStack NAME
  FileWrite $Journal "${NAME}:"
  !define /ifndef DUMP_UID 0
  !define /redef /math DUMP_UID ${DUMP_UID} + 1
  dump_${DUMP_UID}:
    ClearErrors
    Pop $R0
    IfErrors dumped_${DUMP_UID}
    StrLen $R1 $R0
    IntCmp $R1 64 short_${DUMP_UID} short_${DUMP_UID}
    StrCpy $R0 "<$R1 chars>"
  short_${DUMP_UID}:
    FileWrite $Journal " $R0|"
    Goto dump_${DUMP_UID}
  dumped_${DUMP_UID}:
  FileWrite $Journal "$\n"
!macroend

!endif

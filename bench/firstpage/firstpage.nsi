; The first page an installer shows, twice in one run: a page of the
; installer's own controls (nsDialogs), created and shown, and then the
; plug-in's first nsisInit, which unpacks and loads the engine, starts the UI
; thread and opens the window with its first page. Every time is taken with
; the performance counter and written, as raw counts, to times.txt beside the
; installer: the counter's frequency, the page, the page timer's own delay,
; the time to read the counter itself (three times), the plug-in's first call (nothing, or
; with SPLIT a no-op nsisShutdown that only extracts and loads the library),
; nsisInit, and nsisShutdown. Each interval but the page's holds one reading
; of the counter, which the reader takes off again.
Unicode true
RequestExecutionLevel user
AutoCloseWindow true
ShowInstDetails nevershow
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "nsDialogs.nsh"
!include "LogicLib.nsh"

Var Start
Var Shown
Var TimerSet
Var TimerFired
Var Times

Page custom DialogPage
Page instfiles

!macro Now VAR
  System::Call "kernel32::QueryPerformanceCounter(*l .s)"
  Pop ${VAR}
!macroend

!macro Elapsed FROM TO
  System::Int64Op ${TO} - ${FROM}
  Pop $0
  FileWrite $Times "$0 "
!macroend

Function DialogPage
  !insertmacro Now $Start
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 24u "A page of the installer's own controls, with a label, a check box, a text field and a button."
  Pop $0
  ${NSD_CreateCheckbox} 0 30u 100% 10u "An option to choose"
  Pop $0
  ${NSD_CreateText} 0 46u 100% 12u "Some text"
  Pop $0
  ${NSD_CreateButton} 0 66u 60u 14u "A button"
  Pop $0
  ; The timer's message comes when the page has been shown and painted.
  ${NSD_CreateTimer} PageShown 1
  nsDialogs::Show
FunctionEnd

Function PageShown
  !insertmacro Now $Shown
  ${NSD_KillTimer} PageShown
  ; The same timer once more on the page at rest: its own delay, taken off the page's time.
  !insertmacro Now $TimerSet
  ${NSD_CreateTimer} TimerAlone 1
FunctionEnd

Function TimerAlone
  !insertmacro Now $TimerFired
  ${NSD_KillTimer} TimerAlone
  SendMessage $HWNDPARENT 0x408 1 0
FunctionEnd

Section
  FileOpen $Times "$EXEDIR\times.txt" w
  System::Call "kernel32::QueryPerformanceFrequency(*l .s)"
  Pop $0
  FileWrite $Times "$0 "
  !insertmacro Elapsed $Start $Shown
  !insertmacro Elapsed $TimerSet $TimerFired
  ; Three readings of the counter back to back, nothing else between them:
  ; the reader takes their median.
  !insertmacro Now $6
  !insertmacro Now $7
  !insertmacro Now $8
  !insertmacro Now $9
  !insertmacro Elapsed $6 $7
  !insertmacro Elapsed $7 $8
  !insertmacro Elapsed $8 $9

  !insertmacro Now $1
!ifdef SPLIT
  Push 0
  lumora::nsisShutdown
  Pop $0
  Pop $0
  Pop $0
!endif
  !insertmacro Now $2
  Push 0
  lumora::nsisInit
  !insertmacro Now $3
  Pop $4
  Pop $5
  Pop $6
  Push 0
  lumora::nsisShutdown
  !insertmacro Now $7
  Pop $0
  Pop $0
  Pop $0
  !insertmacro Elapsed $1 $2
  !insertmacro Elapsed $2 $3
  !insertmacro Elapsed $3 $7
  ; The status pair of nsisInit, so that a failed start is not taken for a fast one.
  FileWrite $Times "$5,$4$\r$\n"
  FileClose $Times
SectionEnd

; Raw calls of the plug-in's commands for scripts that use them wrongly: each
; pushes an older entry of the script's own ("older"), the arguments last
; first and their count, calls the command and writes the whole stack to the
; journal, so that what the command left over the script's entry shows.
!ifndef COMMANDS_NSH
!define COMMANDS_NSH
!include "Journal.nsh"

!macro Call0 LABEL COMMAND
  Push "older"
  Push 0
  lumora::nsis${COMMAND}
  !insertmacro DumpStack "${LABEL}"
!macroend

!macro Call1 LABEL COMMAND A
  Push "older"
  Push "${A}"
  Push 1
  lumora::nsis${COMMAND}
  !insertmacro DumpStack "${LABEL}"
!macroend

!macro Call2 LABEL COMMAND A B
  Push "older"
  Push "${B}"
  Push "${A}"
  Push 2
  lumora::nsis${COMMAND}
  !insertmacro DumpStack "${LABEL}"
!macroend

!macro Call3 LABEL COMMAND A B C
  Push "older"
  Push "${C}"
  Push "${B}"
  Push "${A}"
  Push 3
  lumora::nsis${COMMAND}
  !insertmacro DumpStack "${LABEL}"
!macroend

!macro Call4 LABEL COMMAND A B C D
  Push "older"
  Push "${D}"
  Push "${C}"
  Push "${B}"
  Push "${A}"
  Push 4
  lumora::nsis${COMMAND}
  !insertmacro DumpStack "${LABEL}"
!macroend

; The eighteen commands that go to the page, each with arguments the page
; would take; for the states in which they never reach it (WaitForSingleEvent
; would wait for a person on a page that is shown).
!macro EveryForwardedCommand PREFIX
  !insertmacro Call2 "${PREFIX} LoadPage" LoadPage "Front" "install/welcome.htm"
  !insertmacro Call0 "${PREFIX} SwapBuffers" SwapBuffers
  !insertmacro Call3 "${PREFIX} AnimateBuffers" AnimateBuffers "Fade" "50" "Linear"
  !insertmacro Call1 "${PREFIX} ChangeLanguage" ChangeLanguage "en_US"
  !insertmacro Call2 "${PREFIX} ChangeDefaultValue" ChangeDefaultValue "view.titleBar.text" "Misuse"
  !insertmacro Call2 "${PREFIX} ChangeOverrideValue" ChangeOverrideValue "view.titleBar.text" "Misuse"
  !insertmacro Call2 "${PREFIX} ChangeValue" ChangeValue "view.titleBar.text" "Misuse"
  !insertmacro Call3 "${PREFIX} AppendValue" AppendValue "no.such.list" "key" "value"
  !insertmacro Call1 "${PREFIX} TriggerUpdate" TriggerUpdate "view.titleBar.text"
  !insertmacro Call0 "${PREFIX} CenterWindowOnPrimaryDisplay" CenterWindowOnPrimaryDisplay
  !insertmacro Call0 "${PREFIX} ShowWindow" ShowWindow
  !insertmacro Call0 "${PREFIX} HideWindow" HideWindow
  !insertmacro Call0 "${PREFIX} MinimizeWindow" MinimizeWindow
  !insertmacro Call0 "${PREFIX} RestoreWindow" RestoreWindow
  !insertmacro Call0 "${PREFIX} ShowWindowBorder" ShowWindowBorder
  !insertmacro Call1 "${PREFIX} HideWindowBorder" HideWindowBorder "No"
  !insertmacro Call0 "${PREFIX} WaitForSingleEvent" WaitForSingleEvent
  !insertmacro Call4 "${PREFIX} MessageBox" MessageBox "text" "caption" "no such buttons" "Information"
!macroend

!endif

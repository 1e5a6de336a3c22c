; The shipped plug-in, running, given the wrong number of stack entries: one
; string too many or too few for each of the 21 commands, negative, missing and
; oddly written counts, and a stack that runs out. A refused count takes only
; the count: the strings stay, over the script's own older entry.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Commands.nsh"

; COUNT strings "a1" (on top) to "a<COUNT>" over the script's entry, then the count.
!macro Strings COUNT
  Push "older"
  !if ${COUNT} > 0
    !insertmacro _PushDown ${COUNT}
  !endif
  Push ${COUNT}
!macroend
!macro _PushDown N
  Push "a${N}"
  !if ${N} > 1
    !define /redef /math _NEXT ${N} - 1
    !insertmacro _PushDown ${_NEXT}
  !endif
!macroend

!macro Counted LABEL COMMAND COUNT
  !insertmacro Strings ${COUNT}
  lumora::nsis${COMMAND}
  !insertmacro DumpStack "${LABEL}"
!macroend

; One string too many and, for commands with arguments, one too few.
!macro WrongCounts COMMAND TAKES
  !define /redef /math _MORE ${TAKES} + 1
  !insertmacro Counted "${COMMAND}, ${_MORE} for ${TAKES}" ${COMMAND} ${_MORE}
  !if ${TAKES} > 0
    !define /redef /math _LESS ${TAKES} - 1
    !insertmacro Counted "${COMMAND}, ${_LESS} for ${TAKES}" ${COMMAND} ${_LESS}
  !endif
!macroend

Section
  !insertmacro JournalOpen
  !insertmacro UsePrivateTemp
  !insertmacro Call0 "Init" Init

  !insertmacro WrongCounts Init 0
  !insertmacro WrongCounts Reset 0
  !insertmacro WrongCounts Shutdown 0
  !insertmacro WrongCounts LoadPage 2
  !insertmacro WrongCounts SwapBuffers 0
  !insertmacro WrongCounts AnimateBuffers 3
  !insertmacro WrongCounts ChangeLanguage 1
  !insertmacro WrongCounts ChangeDefaultValue 2
  !insertmacro WrongCounts ChangeOverrideValue 2
  !insertmacro WrongCounts ChangeValue 2
  !insertmacro WrongCounts AppendValue 3
  !insertmacro WrongCounts TriggerUpdate 1
  !insertmacro WrongCounts CenterWindowOnPrimaryDisplay 0
  !insertmacro WrongCounts ShowWindow 0
  !insertmacro WrongCounts HideWindow 0
  !insertmacro WrongCounts MinimizeWindow 0
  !insertmacro WrongCounts RestoreWindow 0
  !insertmacro WrongCounts ShowWindowBorder 0
  !insertmacro WrongCounts HideWindowBorder 1
  !insertmacro WrongCounts WaitForSingleEvent 0
  !insertmacro WrongCounts MessageBox 4

  ; Counts written wrongly.
  Push "older"
  Push "install/welcome.htm"
  Push "Front"
  Push -1
  lumora::nsisLoadPage
  !insertmacro DumpStack "negative count"
  Push "older"
  Push "install/welcome.htm"
  Push "Front"
  lumora::nsisLoadPage
  !insertmacro DumpStack "no count: the first argument is read as one"
  Push "older"
  lumora::nsisShowWindow
  !insertmacro DumpStack "no count for no arguments: the older entry is read as one"
  Push "older"
  Push "install/welcome.htm"
  Push "Front"
  Push "two"
  lumora::nsisLoadPage
  !insertmacro DumpStack "count in words"
  Push "older"
  Push "install/welcome.htm"
  Push "Front"
  Push "010"
  lumora::nsisLoadPage
  !insertmacro DumpStack "count 010 is octal"
  Push "older"
  Push "install/welcome.htm"
  Push "Front"
  Push "0x2"
  lumora::nsisLoadPage
  !insertmacro DumpStack "count 0x2 is hexadecimal"

  ; The count is right but the strings are not all there.
  Push "older"
  Push "Front"
  Push 2
  lumora::nsisLoadPage
  !insertmacro DumpStack "one string short: the older entry is taken as the second"
  Push "Front"
  Push 2
  lumora::nsisLoadPage
  !insertmacro DumpStack "one string short on an otherwise empty stack"
  lumora::nsisTriggerUpdate
  !insertmacro DumpStack "empty stack, one argument"
  lumora::nsisCenterWindowOnPrimaryDisplay
  !insertmacro DumpStack "empty stack, no arguments"

  !insertmacro Call0 "still running" ShowWindow
  !insertmacro Call0 "Shutdown" Shutdown
  !insertmacro JournalClose
SectionEnd

; An installer that a person works through: every command journalled with
; the stack it leaves, and every wait for the person's event announced in the
; journal first, so that the person knows when to act.
!addincludedir "${__FILEDIR__}/../nsis"
!include "Journal.nsh"

!macro Command NAME
  lumora::nsis${NAME}
  !insertmacro DumpStack "${NAME}"
!macroend

; Init with the usual preparation: a language, so that the welcome page's
; notice has its links, and the browsers to import from.
!macro Start
  !insertmacro JournalOpen
  !insertmacro UsePrivateTemp
  Push 0
  !insertmacro Command Init
  !insertmacro Prepare
!macroend

!macro Prepare
  Push "en_US"
  Push 1
  !insertmacro Command ChangeLanguage
  Push "IDS_QUAYHOLD_AND_CHROME"
  Push "chrome"
  Push "importDropdown.options"
  Push 3
  !insertmacro Command AppendValue
  Push "IDS_QUAYHOLD_AND_EDGE"
  Push "edge"
  Push "importDropdown.options"
  Push 3
  !insertmacro Command AppendValue
!macroend

!macro Show PAGE
  Push "${PAGE}"
  Push "Back"
  Push 2
  !insertmacro Command LoadPage
  Push 0
  !insertmacro Command SwapBuffers
!macroend

!macro Wait NAME
  FileWrite $Journal "wait ${NAME}$\n"
  Push 0
  !insertmacro Command WaitForSingleEvent
!macroend

; Waits, without any command, until the person has done what the journal line
; NAME asks for and says so with the file "NAME.done".
!define /ifndef PERSON_UID 0
!macro Pause NAME
  FileWrite $Journal "pause ${NAME}$\n"
  !define /redef /math PERSON_UID ${PERSON_UID} + 1
  pause_${PERSON_UID}:
    IfFileExists "$EXEDIR\${NAME}.done" paused_${PERSON_UID}
    Sleep 10
    Goto pause_${PERSON_UID}
  paused_${PERSON_UID}:
!macroend

!macro Finish
  Push 0
  !insertmacro Command Shutdown
  !insertmacro JournalClose
!macroend

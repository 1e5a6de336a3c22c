; The shipped plug-in with its real pages: every command an installer sends
; before the user acts is answered, refused arguments included.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Journal.nsh"

!macro Command NAME
  lumora::nsis${NAME}
  !insertmacro DumpStack "${NAME}"
!macroend

Section
  !insertmacro JournalOpen
  !insertmacro UsePrivateTemp
  Push 0
  !insertmacro Command Init
  Push 0
  !insertmacro Command WaitForSingleEvent
  Push "Y"
  Push 1
  !insertmacro Command HideWindowBorder
  Push "1"
  Push 1
  !insertmacro Command HideWindowBorder
  Push ""
  Push 1
  !insertmacro Command HideWindowBorder
  Push 0
  !insertmacro Command ShowWindowBorder
  Push "xx_XX"
  Push 1
  !insertmacro Command ChangeLanguage
  Push "de_DE"
  Push 1
  !insertmacro Command ChangeLanguage
  Push "install/welcom.htm"
  Push "Back"
  Push 2
  !insertmacro Command LoadPage
  Push "install/welcome.htm"
  Push "Sideways"
  Push 2
  !insertmacro Command LoadPage
  Push "install/welcome.htm"
  Push "Back"
  Push 2
  !insertmacro Command LoadPage
  Push "Linear"
  Push "250"
  Push "Nowhere"
  Push 3
  !insertmacro Command AnimateBuffers
  Push "value"
  Push "no.such.property"
  Push 2
  !insertmacro Command ChangeValue
  Push "no.such.property"
  Push 1
  !insertmacro Command TriggerUpdate
  Push 0
  !insertmacro Command CenterWindowOnPrimaryDisplay
  Push 0
  !insertmacro Command MinimizeWindow
  Push 0
  !insertmacro Command RestoreWindow
  Push 0
  !insertmacro Command Shutdown
  !insertmacro JournalClose
SectionEnd

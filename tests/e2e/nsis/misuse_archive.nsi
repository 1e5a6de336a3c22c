; A plug-in whose interface archive is damaged: nsisInit reports that the
; interface could not start, as often as it is asked, and leaves nothing
; running; the installer ends without a trace in the temporary folder.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Commands.nsh"

Section
  !insertmacro JournalOpen
  !insertmacro UsePrivateTemp
  !insertmacro Call0 "Init" Init
  !insertmacro Call0 "Init again" Init
  !insertmacro Call2 "LoadPage" LoadPage "Front" "welcome.htm"
  !insertmacro Call0 "Reset" Reset
  !insertmacro Call0 "Shutdown" Shutdown
  !insertmacro JournalClose
SectionEnd

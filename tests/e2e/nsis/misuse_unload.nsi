; An old script for the shipped plug-in: it keeps every plug-in loaded and
; names /NOUNLOAD on each call, as installers did before plug-ins could ask to
; stay loaded. The plug-in behaves as without them, and the installer's end
; still unloads it and removes its engine folder.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Journal.nsh"
SetPluginUnload alwaysoff

!macro OldCall LABEL COMMAND
  lumora::nsis${COMMAND} /NOUNLOAD
  !insertmacro DumpStack "${LABEL}"
!macroend

Section
  !insertmacro JournalOpen
  !insertmacro UsePrivateTemp
  Push 0
  !insertmacro OldCall "before init" ShowWindow
  Push 0
  !insertmacro OldCall "before init, Reset" Reset
  Push 0
  !insertmacro OldCall "Init" Init
  Push "install/welcome.htm"
  Push "Front"
  Push 2
  !insertmacro OldCall "LoadPage" LoadPage
  Push 0
  !insertmacro OldCall "Shutdown" Shutdown
  Push 0
  !insertmacro OldCall "after shutdown" ShowWindow
  Push 0
  !insertmacro OldCall "Init again" Init
  Push "uninstall/welcome.htm"
  Push "Front"
  Push 2
  !insertmacro OldCall "LoadPage again" LoadPage
  !insertmacro JournalClose
SectionEnd

; The welcome page's three events with its state item, and the cancel question answered No, then Yes; the command after the close finds the interface stopped.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Person.nsh"

Section
  !insertmacro Start
  !insertmacro Show "install/welcome.htm"
  !insertmacro Wait "install"
  !insertmacro Wait "uncheck, options"
  !insertmacro Wait "close, no, install"
  !insertmacro Wait "close, yes"
  Push 0
  !insertmacro Command SwapBuffers
  !insertmacro Finish
SectionEnd

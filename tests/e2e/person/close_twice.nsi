; The cancel question: a second Alt+F4 while it closes after Yes is answered by the close already under way.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Person.nsh"

Section
  !insertmacro Start
  !insertmacro Show "install/options.htm"
  !insertmacro Wait "close, yes and close again"
  Push 0
  !insertmacro Command SwapBuffers
  !insertmacro Finish
SectionEnd

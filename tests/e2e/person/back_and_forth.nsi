; Back and forth between the pages: each shows the person's earlier choices again.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Person.nsh"

Section
  !insertmacro Start
  !insertmacro Show "install/welcome.htm"
  !insertmacro Wait "uncheck, options"
  !insertmacro Show "install/options.htm"
  !insertmacro Wait "uncheck launch, back"
  !insertmacro Show "install/welcome.htm"
  !insertmacro Wait "options"
  !insertmacro Show "install/options.htm"
  !insertmacro Wait "install"
  !insertmacro Show "install/progress.htm"
  Push "16384"
  Push "progress.value"
  Push 2
  !insertmacro Command ChangeValue
  !insertmacro Show "install/welcome.htm"
  !insertmacro Wait "install again"
  !insertmacro Finish
SectionEnd

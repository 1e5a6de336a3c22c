; A freshly shown window worked from the keyboard alone, dropdowns included.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Person.nsh"

Section
  !insertmacro Start
  !insertmacro Show "install/welcome.htm"
  !insertmacro Wait "tab to the box, space, tab, enter"
  !insertmacro Wait "press on nothing, shift tab, enter"
  !insertmacro Show "install/options.htm"
  !insertmacro Wait "arrows on both dropdowns, tab to install, enter"
  !insertmacro Finish
SectionEnd

; The options page's two lists opened and worked from the keyboard, then with
; the mouse: the wheel, a click on an option, a click beside the open list.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Person.nsh"

Section
  !insertmacro Start
  !insertmacro Show "install/options.htm"
  !insertmacro Wait "open both lists with keys, arrows, enter and escape, tab to install, enter"
  !insertmacro Wait "click the lists open, wheel, pick, click beside, install"
  !insertmacro Finish
SectionEnd

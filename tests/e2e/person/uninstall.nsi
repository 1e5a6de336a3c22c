; The removal pages: every button, the close reported at once even when pressed twice, a greyed close refused, and a new start after the close.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Person.nsh"

Section
  !insertmacro Start
  !insertmacro Show "uninstall/welcome.htm"
  !insertmacro Wait "uncheck, uninstall"
  !insertmacro Wait "cancel"
  Push "visible"
  Push "repairButton.visibility"
  Push 2
  !insertmacro Command ChangeValue
  !insertmacro Wait "shift tab, enter"
  !insertmacro Wait "close twice"
  Push 0
  !insertmacro Command SwapBuffers
  Push 0
  !insertmacro Command Reset
  !insertmacro Prepare
  !insertmacro Show "uninstall/progress.htm"
  !insertmacro Pause "close refused"
  Push "false"
  Push "view.closeButton.disabled"
  Push 2
  !insertmacro Command ChangeValue
  !insertmacro Wait "close, now allowed"
  Push 0
  !insertmacro Command Reset
  !insertmacro Prepare
  !insertmacro Show "uninstall/finish.htm"
  !insertmacro Wait "ok"
  !insertmacro Wait "close the last page"
  !insertmacro Finish
SectionEnd

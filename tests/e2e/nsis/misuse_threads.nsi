; The shipped plug-in in an installer with NSIS's own window: started in
; .onInit, driven from a page callback on the window's thread and from a
; section on the installer's worker thread, started again there and driven
; on after that thread has ended, stopped in .onGUIEnd. Its
; uninstaller calls commands without nsisInit and ends with the interface
; still running.
Unicode true
RequestExecutionLevel user
OutFile "${OUT}"
AutoCloseWindow true
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Commands.nsh"

Page custom OnCustomPage
Page instfiles
UninstPage instfiles

Function .onInit
  !insertmacro JournalOpen
  !insertmacro UsePrivateTemp
  !insertmacro Call0 ".onInit, Init" Init
FunctionEnd

Function OnCustomPage
  !insertmacro Call1 "page callback, ChangeLanguage" ChangeLanguage "en_US"
  !insertmacro Call2 "page callback, LoadPage" LoadPage "Front" "install/welcome.htm"
  Abort ; shows no page of NSIS's own: on to the section
FunctionEnd

Section
  !insertmacro Call2 "section, LoadPage" LoadPage "Back" "install/progress.htm"
  !insertmacro Call3 "section, AnimateBuffers" AnimateBuffers "Fade" "50" "Linear"
  !insertmacro Call2 "section, ChangeValue" ChangeValue "progressBar.value" "50"
  ; Started again on this thread, which ends before the next command comes.
  !insertmacro Call0 "section, Shutdown" Shutdown
  !insertmacro Call0 "section, Init" Init
  !insertmacro Call2 "section, LoadPage again" LoadPage "Front" "install/progress.htm"
  WriteUninstaller "$EXEDIR\uninstall.exe"
SectionEnd

Function .onGUIEnd
  !insertmacro Call2 ".onGUIEnd, ChangeValue" ChangeValue "progressBar.value" "100"
  !insertmacro Call0 ".onGUIEnd, Shutdown" Shutdown
  !insertmacro JournalClose
  ExecWait '"$EXEDIR\uninstall.exe" _?=$EXEDIR'
FunctionEnd

Function un.onInit
  FileOpen $Journal "$EXEDIR\uninstall.txt" w
  CreateDirectory "$EXEDIR\unplugins"
  UnsafeStrCpy $PLUGINSDIR "$EXEDIR\unplugins"
  !insertmacro UsePrivateTemp
  !insertmacro Call2 "un.onInit, LoadPage" LoadPage "Front" "uninstall/welcome.htm"
  !insertmacro Call0 "un.onInit, Reset" Reset
FunctionEnd

Section "un.Remove"
  !insertmacro Call0 "section, Init" Init
  !insertmacro Call2 "section, LoadPage" LoadPage "Front" "uninstall/welcome.htm"
  SetAutoClose true
SectionEnd

Function un.onGUIEnd
  !insertmacro JournalClose
FunctionEnd

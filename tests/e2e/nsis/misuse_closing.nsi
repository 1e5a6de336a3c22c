; The shipped plug-in's window closed while the installer still sends
; commands: a close that the page lets through ends the interface, and every
; later command but nsisReset and nsisShutdown is refused; a close that the
; page refuses changes nothing. The installer closes the window as the system
; would, by its title, and the close has happened when SendMessage returns.
; A close while a command waits comes from a second run of this installer,
; which waits for the first to say that it has begun the command.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Commands.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"
!include "FileFunc.nsh"

!define TITLE "Lumora closing test"

!macro CloseWindow LABEL
  FindWindow $R8 "" "${TITLE}"
  ${If} $R8 == 0
    FileWrite $Journal "${LABEL}: no window$\n"
  ${Else}
    SendMessage $R8 ${WM_CLOSE} 0 0
    FileWrite $Journal "${LABEL}: closed$\n"
  ${EndIf}
!macroend

; The second run: closes the window once the first has written the file
; "waiting", and ends without a section.
Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/close" $1
  IfErrors opened
  StrCpy $2 0
  poll:
    Sleep 50
    IntOp $2 $2 + 1
    IntCmp $2 600 done
    IfFileExists "$EXEDIR\waiting" 0 poll
    FindWindow $R8 "" "${TITLE}"
    IntCmp $R8 0 poll
    Sleep 1000 ; the command is under way by now
    SendMessage $R8 ${WM_CLOSE} 0 0
  done:
  Quit
  opened:
FunctionEnd

Section
  !insertmacro JournalOpen
  !insertmacro UsePrivateTemp
  !insertmacro Call0 "Init" Init
  !insertmacro Call1 "language" ChangeLanguage "en_US"
  !insertmacro Call2 "title" ChangeDefaultValue "view.titleBar.text" "${TITLE}"

  !insertmacro Call2 "page that refuses the close" LoadPage "Front" "install/progress.htm"
  !insertmacro CloseWindow "close refused"
  !insertmacro Call0 "after a refused close" ShowWindow

  !insertmacro Call2 "page that lets the close through" LoadPage "Back" "uninstall/welcome.htm"
  !insertmacro Call0 "shown" SwapBuffers
  !insertmacro CloseWindow "close let through"
  !insertmacro EveryForwardedCommand "after the close,"
  !insertmacro Call0 "Init after the close" Init
  !insertmacro Call0 "Reset after the close" Reset

  !insertmacro Call2 "title again" ChangeDefaultValue "view.titleBar.text" "${TITLE}"
  !insertmacro Call2 "last page" LoadPage "Front" "uninstall/finish.htm"
  !insertmacro CloseWindow "close of the last page"
  !insertmacro Call0 "Reset for a close while a command waits" Reset
  !insertmacro Call2 "title for the last close" ChangeDefaultValue "view.titleBar.text" "${TITLE}"
  !insertmacro Call2 "page before" LoadPage "Front" "uninstall/welcome.htm"
  !insertmacro Call2 "page after" LoadPage "Back" "uninstall/finish.htm"
  Exec '"$EXEPATH" /close'
  FileOpen $R7 "$EXEDIR\waiting" w
  FileClose $R7
  !insertmacro Call3 "closed during a long transition" AnimateBuffers "Fade" "20000" "Linear"
  !insertmacro Call0 "after the close during the transition" SwapBuffers
  !insertmacro Call0 "Shutdown after the close" Shutdown
  !insertmacro Call0 "Shutdown again" Shutdown
  !insertmacro Call0 "Init after the shutdown" Init
  !insertmacro JournalClose
SectionEnd

; The shipped plug-in's window closed while the installer still sends
; commands: a close that the page lets through ends the interface, and every
; later command but nsisReset and nsisShutdown is refused; a close that the
; page refuses changes nothing. The installer closes the window as the system
; would, by its title, and the close has happened when SendMessage returns.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Commands.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"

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
  !insertmacro Call0 "Shutdown after the close" Shutdown
  !insertmacro Call0 "Shutdown again" Shutdown
  !insertmacro Call0 "Init after the shutdown" Init
  !insertmacro JournalClose
SectionEnd

; A demo installer: it drives the Lumora user interface through the plug-in's
; commands and writes what each one returned into demo.log beside itself.
Unicode true
Name "Lumora demo"
OutFile "${OUT}"
RequestExecutionLevel user
SilentInstall silent
!addplugindir /x86-unicode "${PLUGINDIR}"
!addincludedir "${INCLUDEDIR}"
!include "Lumora.nsh"

Var Log

; Writes the outcome of the last command and its results (popped) into the log.
!macro Report NAME
  FileWrite $Log "${NAME}: ($LumoraCategory, $LumoraCode)"
  ${If} $LumoraMessage != ""
    FileWrite $Log " $LumoraMessage"
  ${EndIf}
  ${For} $R0 1 $LumoraCount
    Pop $R1
    FileWrite $Log " [$R1]"
  ${Next}
  FileWrite $Log "$\r$\n"
!macroend

Section
  FileOpen $Log "$EXEDIR\demo.log" w
  ${Lumora_Init}
  !insertmacro Report "Init"
  ${Lumora_ChangeLanguage} "en_US"
  !insertmacro Report "ChangeLanguage"
  ${Lumora_LoadPage} "Back" "splash.htm"
  !insertmacro Report "LoadPage"
  ${Lumora_SwapBuffers}
  !insertmacro Report "SwapBuffers"
  ${Lumora_LoadPage} "Back" "install/welcome.htm"
  !insertmacro Report "LoadPage"
  ${Lumora_AnimateBuffers} "Fade" "400" "Linear"
  !insertmacro Report "AnimateBuffers"
  ${Lumora_CenterWindowOnPrimaryDisplay}
  !insertmacro Report "CenterWindowOnPrimaryDisplay"
  ${Lumora_Shutdown}
  !insertmacro Report "Shutdown"
  FileClose $Log
SectionEnd

; Lumora: macros around the plug-in's exported commands.
;
; Each macro pushes the command's arguments and their count, calls the command
; and takes the status pair off the stack:
;   $LumoraCategory and $LumoraCode hold the pair; both are 0 on success.
;   On success $LumoraCount holds the number of results, which are left on the
;   stack for the script to pop (first result on top).
;   On failure $LumoraMessage holds the error text, $LumoraCount is 0 and the
;   error flag is set.
;
;   !addplugindir /x86-unicode "path\to\lumora"
;   !include "Lumora.nsh"
;   ${Lumora_Init}
;   ${Lumora_LoadPage} "front" "install/welcome.htm"
;   ${Lumora_SwapBuffers}
;   ${Lumora_WaitForSingleEvent}   ; results: "Event:<name>", then "key:value" items
!ifndef LUMORA_NSH
!define LUMORA_NSH

!include "LogicLib.nsh"

Var LumoraCategory
Var LumoraCode
Var LumoraCount
Var LumoraMessage

!macro _Lumora_Status
  Pop $LumoraCode
  Pop $LumoraCategory
  StrCpy $LumoraMessage ""
  StrCpy $LumoraCount 0
  ClearErrors
  ${If} $LumoraCategory == 0
  ${AndIf} $LumoraCode == 0
    Pop $LumoraCount
  ${Else}
    Pop $LumoraMessage
    SetErrors
  ${EndIf}
!macroend

!macro _Lumora_Call0 COMMAND
  Push 0
  lumora::nsis${COMMAND}
  !insertmacro _Lumora_Status
!macroend

!macro _Lumora_Call1 COMMAND A
  Push "${A}"
  Push 1
  lumora::nsis${COMMAND}
  !insertmacro _Lumora_Status
!macroend

!macro _Lumora_Call2 COMMAND A B
  Push "${B}"
  Push "${A}"
  Push 2
  lumora::nsis${COMMAND}
  !insertmacro _Lumora_Status
!macroend

!macro _Lumora_Call3 COMMAND A B C
  Push "${C}"
  Push "${B}"
  Push "${A}"
  Push 3
  lumora::nsis${COMMAND}
  !insertmacro _Lumora_Status
!macroend

!macro _Lumora_Call4 COMMAND A B C D
  Push "${D}"
  Push "${C}"
  Push "${B}"
  Push "${A}"
  Push 4
  lumora::nsis${COMMAND}
  !insertmacro _Lumora_Status
!macroend

!define Lumora_Init "!insertmacro _Lumora_Call0 Init"
!define Lumora_Reset "!insertmacro _Lumora_Call0 Reset"
!define Lumora_Shutdown "!insertmacro _Lumora_Call0 Shutdown"
!define Lumora_LoadPage "!insertmacro _Lumora_Call2 LoadPage"                  ; position htmlFile
!define Lumora_SwapBuffers "!insertmacro _Lumora_Call0 SwapBuffers"
!define Lumora_AnimateBuffers "!insertmacro _Lumora_Call3 AnimateBuffers"      ; effect duration ease
!define Lumora_ChangeLanguage "!insertmacro _Lumora_Call1 ChangeLanguage"      ; language
!define Lumora_ChangeDefaultValue "!insertmacro _Lumora_Call2 ChangeDefaultValue"    ; propertyName value
!define Lumora_ChangeOverrideValue "!insertmacro _Lumora_Call2 ChangeOverrideValue"  ; propertyName value
!define Lumora_ChangeValue "!insertmacro _Lumora_Call2 ChangeValue"            ; propertyName value
!define Lumora_AppendValue "!insertmacro _Lumora_Call3 AppendValue"            ; propertyName key value
!define Lumora_TriggerUpdate "!insertmacro _Lumora_Call1 TriggerUpdate"        ; propertyName
!define Lumora_CenterWindowOnPrimaryDisplay "!insertmacro _Lumora_Call0 CenterWindowOnPrimaryDisplay"
!define Lumora_ShowWindow "!insertmacro _Lumora_Call0 ShowWindow"
!define Lumora_HideWindow "!insertmacro _Lumora_Call0 HideWindow"
!define Lumora_MinimizeWindow "!insertmacro _Lumora_Call0 MinimizeWindow"
!define Lumora_RestoreWindow "!insertmacro _Lumora_Call0 RestoreWindow"
!define Lumora_ShowWindowBorder "!insertmacro _Lumora_Call0 ShowWindowBorder"
!define Lumora_HideWindowBorder "!insertmacro _Lumora_Call1 HideWindowBorder"  ; shadow
!define Lumora_WaitForSingleEvent "!insertmacro _Lumora_Call0 WaitForSingleEvent"
!define Lumora_MessageBox "!insertmacro _Lumora_Call4 MessageBox"              ; text caption buttons icon

!endif

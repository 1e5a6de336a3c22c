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
;   !addplugindir /x86-unicode "path\to\build\out\<brand>\x86-unicode"   ; the brand's lumora.dll
;   !addincludedir "path\to\lumora\include"                          ; this file
;   !include "Lumora.nsh"
;   ${Lumora_Init}
;   ${Lumora_LanguageCode} $LANGUAGE $0
;   ${Lumora_ChangeLanguage} $0
;   ${Lumora_LoadPage} "Front" "install/welcome.htm"
;   ${Lumora_WaitForSingleEvent}   ; results: "Event:<name>", then "key:value" items
;   ${Lumora_TakeEvent}            ; $LumoraEvent = <name>, items kept in $LumoraState
;   ${Lumora_StateItem} "DefaultBrowser" $1
!ifndef LUMORA_NSH
!define LUMORA_NSH

!include "LogicLib.nsh"

Var LumoraCategory
Var LumoraCode
Var LumoraCount
Var LumoraMessage
; Only ${Lumora_TakeEvent} and ${Lumora_StateItem} use these two: a script
; without them gets makensis's warning 6001 for each, which is harmless.
Var LumoraEvent
Var LumoraState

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

; Helpers around the commands.

; Takes the results of the last command off the stack: the event's name (the
; first result without its "Event:") into $LumoraEvent and the state items
; ("key:value", one per line) into $LumoraState, for ${Lumora_StateItem}. Both
; are empty when the command left no results, for example when it failed.
!macro _Lumora_TakeEvent
  StrCpy $LumoraEvent ""
  StrCpy $LumoraState ""
  ${If} $LumoraCount > 0
    Pop $LumoraEvent
    StrCpy $LumoraEvent $LumoraEvent "" 6
    IntOp $LumoraCount $LumoraCount - 1
    ${DoWhile} $LumoraCount > 0
      Exch $0
      StrCpy $LumoraState "$LumoraState$0$\n"
      Pop $0
      IntOp $LumoraCount $LumoraCount - 1
    ${Loop}
  ${EndIf}
!macroend

; The value of the state item KEY of the event last taken into OUT; empty when
; the event had no such item.
!macro _Lumora_StateItem KEY OUT
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $0 "$\n${KEY}:"   ; each item follows a line break in "$\n$LumoraState"
  StrLen $1 $0
  StrCpy $2 0
  ${Do}
    StrCpy $3 "$\n$LumoraState" $1 $2
    ${If} $3 == $0
      IntOp $2 $2 + $1
      StrCpy $3 "$\n$LumoraState" "" $2   ; the value and the lines after it
      StrCpy $1 0
      ${Do}
        StrCpy $0 $3 1 $1
        ${IfThen} $0 == "$\n" ${|} ${ExitDo} ${|}
        IntOp $1 $1 + 1
      ${Loop}
      StrCpy $3 $3 $1
      ${ExitDo}
    ${EndIf}
    ${If} $3 == ""
      ${ExitDo}   ; no such item
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
  ; restore the registers and hand the value over last, so OUT may be one of them
  Exch $3
  Exch
  Pop $2
  Exch 2
  Pop $0
  Pop $1
  Pop ${OUT}
!macroend

; Moves the progress bar to PERCENT (0 to 100) of its range, 0 to 32768. The
; value is worked out in $LumoraCount, which the command sets anyway, so no
; register of the script changes.
!macro _Lumora_SetProgress PERCENT
  IntOp $LumoraCount ${PERCENT} * 32768
  IntOp $LumoraCount $LumoraCount / 100
  ${Lumora_ChangeValue} "progress.value" $LumoraCount
!macroend

; The interface's language code for a Windows language id (LANGID), such as
; NSIS's $LANGUAGE, into OUT: by its primary language, and by its region where
; one language has two codes. Empty for a language the interface does not
; speak, which ${Lumora_ChangeLanguage} answers with the fallback language.
!macro _Lumora_LanguageCode LANGID OUT
  Push $0
  Push $1
  StrCpy $0 ${LANGID}
  IntOp $1 $0 >> 10      ; the region
  IntOp $0 $0 & 0x3FF    ; the primary language
  ${Select} $0
    ${Case} 1
      StrCpy $0 "ar_SA"
    ${Case} 2
      StrCpy $0 "bg_BG"
    ${Case} 3
      StrCpy $0 "ca_ES"
    ${Case} 4
      StrCpy $0 "zh_CN"
      ${If} $1 == 1    ; Taiwan
      ${OrIf} $1 == 3  ; Hong Kong
      ${OrIf} $1 == 5  ; Macao
        StrCpy $0 "zh_TW"
      ${EndIf}
    ${Case} 5
      StrCpy $0 "cs_CZ"
    ${Case} 6
      StrCpy $0 "da_DK"
    ${Case} 7
      StrCpy $0 "de_DE"
    ${Case} 8
      StrCpy $0 "el_GR"
    ${Case} 9
      StrCpy $0 "en_US"
    ${Case} 10
      StrCpy $0 "es_ES"
    ${Case} 11
      StrCpy $0 "fi_FI"
    ${Case} 12
      StrCpy $0 "fr_FR"
    ${Case} 13
      StrCpy $0 "he_IL"
    ${Case} 14
      StrCpy $0 "hu_HU"
    ${Case} 16
      StrCpy $0 "it_IT"
    ${Case} 17
      StrCpy $0 "ja_JP"
    ${Case} 18
      StrCpy $0 "ko_KR"
    ${Case} 19
      StrCpy $0 "nl_NL"
    ${Case} 20
      StrCpy $0 "nb_NO"
    ${Case} 21
      StrCpy $0 "pl_PL"
    ${Case} 22
      StrCpy $0 "pt_BR"
      ${IfThen} $1 == 2 ${|} StrCpy $0 "pt_PT" ${|}
    ${Case} 24
      StrCpy $0 "ro_RO"
    ${Case} 25
      StrCpy $0 "ru_RU"
    ${Case} 26
      ; Croatian, Serbian and Bosnian share one primary language
      ${If} $1 <= 1    ; Croatian, neutral or of Croatia
      ${OrIf} $1 == 4  ; Croatian of Bosnia and Herzegovina
        StrCpy $0 "hr_HR"
      ${ElseIf} $1 == 5
      ${OrIf} $1 == 8
        StrCpy $0 ""    ; Bosnian
      ${Else}
        StrCpy $0 "sr_CS"
      ${EndIf}
    ${Case} 27
      StrCpy $0 "sk_SK"
    ${Case} 29
      StrCpy $0 "sv_SE"
    ${Case} 30
      StrCpy $0 "th_TH"
    ${Case} 31
      StrCpy $0 "tr_TR"
    ${Case} 32
      StrCpy $0 "ur_PK"
    ${Case} 33
      StrCpy $0 "id_ID"
    ${Case} 34
      StrCpy $0 "uk_UA"
    ${Case} 35
      StrCpy $0 "be_BY"
    ${Case} 36
      StrCpy $0 "sl_SI"
    ${Case} 37
      StrCpy $0 "et_EE"
    ${Case} 38
      StrCpy $0 "lv_LV"
    ${Case} 39
      StrCpy $0 "lt_LT"
    ${Case} 41
      StrCpy $0 "fa_IR"
    ${Case} 42
      StrCpy $0 "vi_VN"
    ${Case} 57
      StrCpy $0 "hi_IN"
    ${Case} 62
      StrCpy $0 "ms_MY"
    ${Case} 69
      StrCpy $0 "bn_IN"
    ${CaseElse}
      StrCpy $0 ""
  ${EndSelect}
  Pop $1
  Exch $0
  Pop ${OUT}
!macroend

!define Lumora_TakeEvent "!insertmacro _Lumora_TakeEvent"
!define Lumora_StateItem "!insertmacro _Lumora_StateItem"              ; key outVar
!define Lumora_SetProgress "!insertmacro _Lumora_SetProgress"          ; percent
!define Lumora_LanguageCode "!insertmacro _Lumora_LanguageCode"        ; langid outVar

!endif

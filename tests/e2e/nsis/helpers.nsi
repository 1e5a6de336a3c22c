; The helpers of Lumora.nsh: taking an event off the stack, reading its state
; items, moving the progress bar and naming the language of a LANGID. The
; plug-in is the one around the echoing test page, which answers every command
; with its name and arguments.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!addincludedir "${INCLUDEDIR}"
!include "Lumora.nsh"
!include "Journal.nsh"

!macro LanguageCase LANGID
  ${Lumora_LanguageCode} ${LANGID} $R0
  FileWrite $Journal "${LANGID}: [$R0]$\n"
!macroend

!macro ItemCase KEY
  ${Lumora_StateItem} "${KEY}" $R0
  FileWrite $Journal "${KEY}: [$R0]$\n"
!macroend

Section
  !insertmacro JournalOpen
  !insertmacro UsePrivateTemp

  ; English, German and German of Austria; both Portuguese; the Chinese regions;
  ; Croatian, Serbian and Bosnian; the four right-to-left ones; one the
  ; interface does not speak (Afrikaans)
  !insertmacro LanguageCase 1033
  !insertmacro LanguageCase 1031
  !insertmacro LanguageCase 3079
  !insertmacro LanguageCase 1046
  !insertmacro LanguageCase 2070
  !insertmacro LanguageCase 2052
  !insertmacro LanguageCase 4100
  !insertmacro LanguageCase 1028
  !insertmacro LanguageCase 3076
  !insertmacro LanguageCase 1050
  !insertmacro LanguageCase 2074
  !insertmacro LanguageCase 3098
  !insertmacro LanguageCase 5146
  !insertmacro LanguageCase 1025
  !insertmacro LanguageCase 1037
  !insertmacro LanguageCase 1065
  !insertmacro LanguageCase 1056
  !insertmacro LanguageCase 2068
  !insertmacro LanguageCase 3082
  !insertmacro LanguageCase 1093
  !insertmacro LanguageCase 1078

  ; An event with three state items, as a page leaves it, over an entry of the script's own.
  Push "below"
  Push "DesktopShortcut:No"
  Push "ImportDataFrom:Undefined"
  Push "BrowserLanguage:en_US"
  Push "Event:InstallButtonClick"
  StrCpy $LumoraCount 4
  StrCpy $0 "zero"
  StrCpy $3 "three"
  ${Lumora_TakeEvent}
  FileWrite $Journal "event: [$LumoraEvent] count $LumoraCount, registers $0 $3$\n"
  !insertmacro ItemCase "BrowserLanguage"
  !insertmacro ItemCase "ImportDataFrom"
  !insertmacro ItemCase "DesktopShortcut"
  !insertmacro ItemCase "Desktop"
  !insertmacro ItemCase "Shortcut"
  ${Lumora_StateItem} "DesktopShortcut" $2
  FileWrite $Journal "into a register: [$2], registers $0 $3$\n"
  Pop $R0
  FileWrite $Journal "left on the stack: $R0$\n"

  ; No results: a failed command or an invalid message box.
  StrCpy $LumoraCount 0
  ${Lumora_TakeEvent}
  FileWrite $Journal "no results: [$LumoraEvent]$\n"
  !insertmacro ItemCase "DesktopShortcut"

  ; The progress bar runs from 0 to 32768.
  ${Lumora_Init}
  ${Lumora_SetProgress} 0
  !insertmacro DumpStack "0 %"
  ${Lumora_SetProgress} 50
  !insertmacro DumpStack "50 %"
  StrCpy $0 100
  ${Lumora_SetProgress} $0
  !insertmacro DumpStack "100 % from a register"
  FileWrite $Journal "register kept: $0$\n"
  ${Lumora_Shutdown}
  !insertmacro JournalClose
SectionEnd

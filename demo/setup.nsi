; Quillnote's installer and uninstaller: a made-up note-taking product whose
; setup runs entirely in the Lumora interface.
;
;   install:   splash while it prepares, welcome, options, progress
;   uninstall: welcome, progress, finish
;
; Both run without any window when started with /S. The language follows the
; user's (through $LANGUAGE) and is kept for the uninstaller. Errors are told to
; the user in the interface's own message box (or NSIS's, when the interface
; itself failed) and logged with the command's status pair in
; "%TEMP%\Quillnote Setup.log".
;
; makensis -DOUT=setup.exe -DPLUGINDIR=<plug-in folder> -DINCLUDEDIR=<Lumora.nsh folder> setup.nsi
;
; /PICTURES=<folder> is for scripted runs: at each moment worth a picture the
; installer appends the moment's name to <folder>\reached.txt and, where no page
; event is awaited, waits until <folder>\<name>.png exists.
Unicode true
!define PRODUCT "Quillnote"
!define VERSION "1.0"
!define REGKEY "Software\${PRODUCT}"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
Name "${PRODUCT} ${VERSION}"
OutFile "${OUT}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; The plug-in's window is the only one: NSIS's own would open behind it.
SilentInstall silent
SilentUnInstall silent
!addplugindir /x86-unicode "${PLUGINDIR}"
!addincludedir "${INCLUDEDIR}"
!include "Lumora.nsh"
!include "FileFunc.nsh"

; The languages NSIS chooses $LANGUAGE among (the user's, when it is one of them).
LoadLanguageFile "${NSISDIR}\Contrib\Language files\English.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\German.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\French.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Hebrew.nlf"

Var Silent          ; 1 when started with /S
Var UiLanguage      ; the interface's language code
Var PictureDir        ; the folder of a scripted run, or empty
Var Interface       ; 1 while the plug-in's window runs
Var Choices         ; the options page's state items, as ${Lumora_TakeEvent} keeps them
Var Answer

; ---------------------------------------------------------------- shared parts

; Appends a line to the log: what failed, and the status pair with its message.
!macro LogFailure WHAT
  Push $0
  FileOpen $0 "$TEMP\${PRODUCT} Setup.log" a
  FileSeek $0 0 END
  FileWrite $0 "${WHAT}: ($LumoraCategory, $LumoraCode) $LumoraMessage$\r$\n"
  FileClose $0
  Pop $0
!macroend

; Reads the command line: /S, and the folder of a scripted run.
!macro ReadCommandLine
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/S" $1
  ${IfNot} ${Errors}
    StrCpy $Silent 1
  ${EndIf}
  ${GetOptions} $0 "/PICTURES=" $PictureDir
!macroend

; A scripted run's moment: NAME is up on the screen. With WAIT, the installer
; stays until the picture is there (at most 10 s), since no event holds it.
!macro Reached NAME WAIT
  ${If} $PictureDir != ""
    Push $0
    FileOpen $0 "$PictureDir\reached.txt" a
    FileSeek $0 0 END
    FileWrite $0 "${NAME}$\n"
    FileClose $0
    !if "${WAIT}" == "wait"
      StrCpy $0 0
      ${Do}
        ${IfThen} ${FileExists} "$PictureDir\${NAME}.png" ${|} ${ExitDo} ${|}
        Sleep 20
        IntOp $0 $0 + 1
      ${LoopUntil} $0 >= 500
    !endif
    Pop $0
  ${EndIf}
!macroend

; Starts the interface in $UiLanguage with the window's title. On failure the
; person learns it plainly and the pair goes to the log.
!macro StartInterface TITLE
  ${Lumora_Init}
  ${If} ${Errors}
    !insertmacro LogFailure "Starting the interface"
    ${Lumora_Shutdown}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} Setup could not open its window. Please try again; if it fails again, send us the file $TEMP\${PRODUCT} Setup.log."
    Quit
  ${EndIf}
  StrCpy $Interface 1
  ${Lumora_ChangeLanguage} $UiLanguage
  ${Lumora_ChangeDefaultValue} "view.titleBar.text" "${TITLE}"
!macroend

; Closes the interface; every way out passes here.
!macro StopInterface
  ${If} $Interface == 1
    ${Lumora_Shutdown}
    StrCpy $Interface 0
  ${EndIf}
!macroend

; Shows the next page: loaded behind the current one, then moved in.
!macro ShowPage PAGE EFFECT
  ${Lumora_LoadPage} "Back" "${PAGE}"
  ${Lumora_AnimateBuffers} "${EFFECT}" "300" "Quad-Out"
!macroend

; Asks the person what to do about a failure, in the interface's own box;
; $Answer is the button's event ("RetryButtonClick" or "CancelButtonClick").
!macro AskRetry TEXT
  ${Lumora_MessageBox} "${TEXT}" "${PRODUCT} Setup" "RetryCancel" "Error"
  ${Lumora_TakeEvent}
  StrCpy $Answer $LumoraEvent
!macroend

; Extracts one product file, asking again while it cannot be written.
!macro InstallFile SOURCE NAME PERCENT
  ${If} $Silent != 1
    ${Lumora_ChangeValue} "progress.text" "Copying ${NAME}"
  ${EndIf}
  ${Do}
    ClearErrors
    File "${SOURCE}"
    ${IfNot} ${Errors}
      ${ExitDo}
    ${EndIf}
    ${If} $Silent == 1
      Abort "${NAME} could not be written"
    ${EndIf}
    !insertmacro AskRetry "${PRODUCT} could not write ${NAME}. Close the programs that use it, then choose Retry."
    ${If} $Answer != "RetryButtonClick"
      !insertmacro StopInterface
      Quit
    ${EndIf}
  ${Loop}
  ${If} $Silent != 1
    ${Lumora_SetProgress} ${PERCENT}
    Sleep 150   ; a real product's files take a moment; so the person sees the bar move
  ${EndIf}
!macroend

; --------------------------------------------------------------------- install

Function .onInit
  !insertmacro ReadCommandLine
  ${Lumora_LanguageCode} $LANGUAGE $UiLanguage
FunctionEnd

; The splash while the installer prepares, then welcome and options until the
; person installs or cancels.
Function RunInstallPages
  !insertmacro StartInterface "${PRODUCT} Setup"
  ${Lumora_LoadPage} "Front" "splash.htm"
  ; What the options page offers besides its own texts, before it is loaded.
  ${Lumora_AppendValue} "importDropdown.options" "none" "Nothing"
  ${Lumora_AppendValue} "importDropdown.options" "txt" "Text files (*.txt)"
  ${Lumora_ChangeDefaultValue} "importDropdown.current" "none"
  ${Lumora_ChangeDefaultValue} "languageDropdown.current" "en"
  ; Quillnote starts nothing after setup: an override beats the page's own value.
  ${Lumora_ChangeOverrideValue} "launchAfterSetupCheckbox.visibility" "none"
  ${Lumora_ChangeOverrideValue} "launchAfterSetupCheckbox.checked" "no"
  ${Lumora_ChangeDefaultValue} "licenseAgreementLink.url" "https://quillnote.example/license"
  ${Lumora_ChangeDefaultValue} "privacyPolicyLink.url" "https://quillnote.example/privacy"
  !insertmacro Reached "splash" wait
  ; Preparing: an earlier installation is updated in place.
  ReadRegStr $0 HKCU "${REGKEY}" "InstallDir"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
  Sleep 500

  StrCpy $0 "install/welcome.htm"
  StrCpy $1 "Fade"
  ${Do}
    !insertmacro ShowPage $0 $1
    ${If} $0 == "install/welcome.htm"
      !insertmacro Reached "install-welcome" ""
    ${Else}
      !insertmacro Reached "install-options" ""
    ${EndIf}
    ${Lumora_WaitForSingleEvent}
    ${If} ${Errors}
      !insertmacro LogFailure "Waiting on $0"
    ${EndIf}
    ${Lumora_TakeEvent}
    ${If} $0 == "install/options.htm"
      StrCpy $Choices $LumoraState   ; kept when the person goes back, too
    ${EndIf}
    ${Select} $LumoraEvent
      ${Case} "InstallButtonClick"
        ${ExitDo}
      ${Case} "OptionsLinkClick"
        StrCpy $0 "install/options.htm"
        StrCpy $1 "SlideOn-Left"
      ${Case} "BackLinkClick"
        StrCpy $0 "install/welcome.htm"
        StrCpy $1 "SlideOn-Right"
      ${CaseElse}
        ; "WindowCloseButtonClick" (the person said Yes to cancelling), or no
        ; event at all because the window went away
        !insertmacro StopInterface
        Quit
    ${EndSelect}
  ${Loop}
FunctionEnd

; Reads a choice of the options page into OUT; the page's own initial choice
; INITIAL when the person never opened it.
!macro Choice KEY INITIAL OUT
  StrCpy $LumoraState $Choices
  ${Lumora_StateItem} "${KEY}" ${OUT}
  ${IfThen} ${OUT} == "" ${|} StrCpy ${OUT} "${INITIAL}" ${|}
!macroend

Section
  ${If} $Silent != 1
    Call RunInstallPages
    !insertmacro ShowPage "install/progress.htm" "Fade"
  ${EndIf}

  SetOutPath "$INSTDIR"
  !insertmacro InstallFile "quillnote\readme.txt" "readme.txt" 25
  !insertmacro InstallFile "quillnote\license.txt" "license.txt" 50
  !insertmacro Reached "install-progress" wait
  !insertmacro InstallFile "quillnote\quillnote.ini" "quillnote.ini" 75
  SetOutPath "$APPDATA\${PRODUCT}\notes"
  !insertmacro InstallFile "quillnote\notes\welcome.txt" "welcome.txt" 90

  !insertmacro Choice "DesktopShortcut" "Yes" $0
  ${If} $0 == "Yes"
    CreateShortCut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\readme.txt"
  ${EndIf}
  !insertmacro Choice "TaskbarShortcut" "Yes" $0
  ${If} $0 == "Yes"
    CreateDirectory "$QUICKLAUNCH"
    CreateShortCut "$QUICKLAUNCH\${PRODUCT}.lnk" "$INSTDIR\readme.txt"
  ${EndIf}
  !insertmacro Choice "StartMenuShortcut" "Yes" $0
  ${If} $0 == "Yes"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\readme.txt"
  ${EndIf}
  !insertmacro Choice "ImportDataFrom" "none" $0
  WriteINIStr "$INSTDIR\quillnote.ini" "Quillnote" "ImportFrom" $0
  !insertmacro Choice "BrowserLanguage" "en" $0
  WriteINIStr "$INSTDIR\quillnote.ini" "Quillnote" "Language" $0

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${REGKEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${REGKEY}" "Language" $UiLanguage
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKCU "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${If} $Silent != 1
    ${Lumora_SetProgress} 100
  ${EndIf}
  !insertmacro StopInterface
SectionEnd

; ------------------------------------------------------------------- uninstall

Function un.onInit
  !insertmacro ReadCommandLine
  ReadRegStr $UiLanguage HKCU "${REGKEY}" "Language"   ; as the installer chose it
FunctionEnd

; Deletes one file of the product and moves the bar.
!macro RemoveFile PATH PERCENT
  Delete "${PATH}"
  ${If} $Silent != 1
    ${Lumora_SetProgress} ${PERCENT}
    Sleep 100
  ${EndIf}
!macroend

Section "Uninstall"
  StrCpy $0 "Yes"   ; delete the notes too, unless the person keeps them
  ${If} $Silent != 1
    !insertmacro StartInterface "${PRODUCT} Uninstall"
    ${Lumora_LoadPage} "Front" "uninstall/welcome.htm"
    !insertmacro Reached "uninstall-welcome" ""
    ${Lumora_WaitForSingleEvent}
    ${If} ${Errors}
      !insertmacro LogFailure "Waiting on uninstall/welcome.htm"
    ${EndIf}
    ${Lumora_TakeEvent}
    ${If} $LumoraEvent != "UninstallButtonClick"
      ; "CancelButtonClick", "WindowCloseButtonClick" or the window gone
      !insertmacro StopInterface
      Quit
    ${EndIf}
    ${Lumora_StateItem} "DeleteBrowsingData" $0
    !insertmacro ShowPage "uninstall/progress.htm" "SlideOn-Left"
    ${Lumora_ChangeValue} "progress.text" "Removing ${PRODUCT} ${VERSION}"
  ${EndIf}

  !insertmacro RemoveFile "$DESKTOP\${PRODUCT}.lnk" 10
  !insertmacro RemoveFile "$QUICKLAUNCH\${PRODUCT}.lnk" 20
  !insertmacro RemoveFile "$SMPROGRAMS\${PRODUCT}.lnk" 30
  !insertmacro RemoveFile "$INSTDIR\readme.txt" 45
  !insertmacro Reached "uninstall-progress" wait
  !insertmacro RemoveFile "$INSTDIR\license.txt" 60
  !insertmacro RemoveFile "$INSTDIR\quillnote.ini" 75
  ${If} $0 == "Yes"
    RMDir /r "$APPDATA\${PRODUCT}"
  ${EndIf}
  !insertmacro RemoveFile "$INSTDIR\uninstall.exe" 90
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTKEY}"
  DeleteRegKey HKCU "${REGKEY}"

  ${If} $Silent != 1
    ${Lumora_SetProgress} 100
    !insertmacro ShowPage "uninstall/finish.htm" "Fade"
    !insertmacro Reached "uninstall-finish" ""
    ${Lumora_WaitForSingleEvent}   ; "OKButtonClick" or a close: either way done
  ${EndIf}
  !insertmacro StopInterface
SectionEnd

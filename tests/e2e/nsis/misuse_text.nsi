; The shipped plug-in, running with a page shown, given texts it cannot use:
; empty ones, the longest a stack entry holds, text beyond ASCII, text that is
; not valid UTF-16 (lone surrogates, noncharacters), names of nothing, paths
; out of the interface, and values of the wrong type. Each is answered as a
; refused command, (0, 0) without results, and the interface goes on.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Commands.nsh"

Var Long
Var Wide
Var Broken

; Appends the character of code unit CODE to VAR.
!macro AppendUnit VAR CODE
  IntFmt $R9 "%c" ${CODE}
  StrCpy ${VAR} "${VAR}$R9"
!macroend

Section
  !insertmacro JournalOpen
  !insertmacro UsePrivateTemp

  ; The longest text a variable and a stack entry hold.
  StrCpy $Long ""
  StrCpy $1 1
  grow:
    StrCpy $Long "$Longy"
    IntOp $1 $1 + 1
    IntCmp $1 ${NSIS_MAX_STRLEN} 0 grow
  ; "Grüße 日本" and a character beyond the basic plane, as a surrogate pair.
  StrCpy $Wide "Gr"
  !insertmacro AppendUnit $Wide 0x00FC
  !insertmacro AppendUnit $Wide 0x00DF
  StrCpy $Wide "$Wide e "
  !insertmacro AppendUnit $Wide 0x65E5
  !insertmacro AppendUnit $Wide 0x672C
  !insertmacro AppendUnit $Wide 0xD83D
  !insertmacro AppendUnit $Wide 0xDE00
  ; A high surrogate without its low one, a low one alone, and two noncharacters.
  StrCpy $Broken "a"
  !insertmacro AppendUnit $Broken 0xD800
  StrCpy $Broken "$Brokenb"
  !insertmacro AppendUnit $Broken 0xDC00
  !insertmacro AppendUnit $Broken 0xFFFF
  !insertmacro AppendUnit $Broken 0xFFFE
  !insertmacro AppendUnit $Broken 0xD800

  !insertmacro Call0 "Init" Init
  !insertmacro Call1 "language" ChangeLanguage "en_US"
  !insertmacro Call2 "first page" LoadPage "Front" "install/welcome.htm"

  !insertmacro Call2 "LoadPage, empty" LoadPage "" ""
  !insertmacro Call2 "LoadPage, long page" LoadPage "Back" $Long
  !insertmacro Call2 "LoadPage, long buffer" LoadPage $Long "install/welcome.htm"
  !insertmacro Call2 "LoadPage, broken page" LoadPage "Back" $Broken
  !insertmacro Call2 "LoadPage, wide page" LoadPage "Back" $Wide
  !insertmacro Call2 "LoadPage, unknown page" LoadPage "Back" "install/nothing.htm"
  !insertmacro Call2 "LoadPage, other case" LoadPage "Back" "install/Welcome.htm"
  !insertmacro Call2 "LoadPage, main document" LoadPage "Back" "../main.htm"
  !insertmacro Call2 "LoadPage, resource address" LoadPage "Back" "this://app/main.htm"
  !insertmacro Call2 "LoadPage, file outside" LoadPage "Back" "C:\windows\win.ini"
  !insertmacro Call2 "LoadPage, file address" LoadPage "Back" "file:///C:/windows/win.ini"
  !insertmacro Call2 "LoadPage, with a query" LoadPage "Back" "install/options.htm?x=1"
  !insertmacro Call0 "SwapBuffers" SwapBuffers

  !insertmacro Call1 "ChangeLanguage, empty" ChangeLanguage ""
  !insertmacro Call1 "ChangeLanguage, long" ChangeLanguage $Long
  !insertmacro Call1 "ChangeLanguage, broken" ChangeLanguage $Broken
  !insertmacro Call1 "ChangeLanguage, wide" ChangeLanguage $Wide
  !insertmacro Call1 "ChangeLanguage, other case" ChangeLanguage "EN_us"
  !insertmacro Call1 "ChangeLanguage, back" ChangeLanguage "en_US"

  !insertmacro Call2 "ChangeDefaultValue, empty" ChangeDefaultValue "" ""
  !insertmacro Call2 "ChangeDefaultValue, long name and value" ChangeDefaultValue $Long $Long
  !insertmacro Call2 "ChangeDefaultValue, long title" ChangeDefaultValue "view.titleBar.text" $Long
  !insertmacro Call2 "ChangeDefaultValue, wide title" ChangeDefaultValue "view.titleBar.text" $Wide
  !insertmacro Call2 "ChangeDefaultValue, broken title" ChangeDefaultValue "view.titleBar.text" $Broken
  !insertmacro Call2 "ChangeDefaultValue, icon outside" ChangeDefaultValue "view.titleBar.icon" "C:\windows\win.ini"
  !insertmacro Call2 "ChangeDefaultValue, unsafe link" ChangeDefaultValue "licenseAgreementLink.url" "file:///C:/windows/win.ini"

  !insertmacro Call2 "ChangeValue, long text" ChangeValue "pageTitle.text" $Long
  !insertmacro Call2 "ChangeValue, wide text" ChangeValue "pageTitle.text" $Wide
  !insertmacro Call2 "ChangeValue, broken text" ChangeValue "pageTitle.text" $Broken
  !insertmacro Call2 "ChangeValue, broken markup" ChangeValue "legalNotice.text" "<b><i>unclosed</p></table>&#xD800;&bogus;"
  !insertmacro Call2 "ChangeValue, broken notice" ChangeValue "legalNotice.text" $Broken
  !insertmacro Call2 "ChangeValue, boolean in words" ChangeValue "defaultBrowserCheckbox.checked" "maybe"
  !insertmacro Call2 "ChangeValue, boolean empty" ChangeValue "defaultBrowserCheckbox.checked" ""
  !insertmacro Call2 "ChangeValue, negative integer" ChangeValue "installButton.tabindex" "-1"
  !insertmacro Call2 "ChangeValue, huge integer" ChangeValue "installButton.tabindex" "99999999999999999999"
  !insertmacro Call2 "ChangeValue, integer in words" ChangeValue "installButton.tabindex" "four"
  !insertmacro Call2 "ChangeValue, unknown property" ChangeValue "no.such.property" $Long

  !insertmacro Call2 "ChangeOverrideValue, area zero" ChangeOverrideValue "view.clientArea" "0x0"
  !insertmacro Call2 "ChangeOverrideValue, area negative" ChangeOverrideValue "view.clientArea" "-5x-5"
  !insertmacro Call2 "ChangeOverrideValue, area in words" ChangeOverrideValue "view.clientArea" "wide"
  !insertmacro Call2 "ChangeOverrideValue, area huge" ChangeOverrideValue "view.clientArea" "99999999x99999999"
  !insertmacro Call2 "ChangeOverrideValue, area long" ChangeOverrideValue "view.clientArea" $Long
  !insertmacro Call1 "TriggerUpdate, area" TriggerUpdate "view.clientArea"
  !insertmacro Call2 "ChangeOverrideValue, area back" ChangeOverrideValue "view.clientArea" "600x400"

  !insertmacro Call3 "AppendValue, empty" AppendValue "" "" ""
  !insertmacro Call3 "AppendValue, long" AppendValue $Long $Long $Long
  !insertmacro Call3 "AppendValue, broken" AppendValue $Broken $Broken $Broken
  !insertmacro Call1 "TriggerUpdate, empty" TriggerUpdate ""
  !insertmacro Call1 "TriggerUpdate, long" TriggerUpdate $Long
  !insertmacro Call1 "TriggerUpdate, broken" TriggerUpdate $Broken

  !insertmacro Call3 "option, empty key and text" AppendValue "importDropdown.options" "" ""
  !insertmacro Call3 "option, long key and text" AppendValue "importDropdown.options" $Long $Long
  !insertmacro Call3 "option, broken key and text" AppendValue "importDropdown.options" $Broken $Broken
  !insertmacro Call3 "option, a key twice" AppendValue "importDropdown.options" "twice" "first"
  !insertmacro Call3 "option, the key again" AppendValue "importDropdown.options" "twice" "second"
  !insertmacro Call2 "choice, the key given twice" ChangeDefaultValue "importDropdown.current" "twice"
  !insertmacro Call2 "choice, no such language" ChangeDefaultValue "languageDropdown.current" "zz"
  !insertmacro Call2 "next page" LoadPage "Back" "install/options.htm"
  !insertmacro Call2 "choice, empty" ChangeValue "importDropdown.current" ""
  !insertmacro Call2 "choice, broken" ChangeValue "importDropdown.current" $Broken
  !insertmacro Call2 "choice, long" ChangeValue "importDropdown.current" $Long
  !insertmacro Call3 "option, after the page" AppendValue "importDropdown.options" "late" $Wide
  !insertmacro Call1 "options again" TriggerUpdate "importDropdown.options"
  !insertmacro Call1 "options in another language" ChangeLanguage "ar_SA"
  !insertmacro Call3 "AnimateBuffers, empty" AnimateBuffers "" "" ""
  !insertmacro Call3 "AnimateBuffers, duration in words" AnimateBuffers "Fade" "long" "Linear"
  !insertmacro Call3 "AnimateBuffers, negative duration" AnimateBuffers "Fade" "-5" "Linear"
  !insertmacro Call3 "AnimateBuffers, zero duration" AnimateBuffers "Fade" "0" "Linear"
  !insertmacro Call3 "AnimateBuffers, fractional duration" AnimateBuffers "Fade" "1.5" "Linear"
  !insertmacro Call3 "AnimateBuffers, huge duration" AnimateBuffers "Fade" "99999999999999999999" "Linear"
  !insertmacro Call3 "AnimateBuffers, long duration" AnimateBuffers "Fade" $Long "Linear"
  !insertmacro Call3 "AnimateBuffers, broken names" AnimateBuffers $Broken "50" $Broken

  !insertmacro Call1 "HideWindowBorder, empty" HideWindowBorder ""
  !insertmacro Call1 "HideWindowBorder, long" HideWindowBorder $Long
  !insertmacro Call1 "HideWindowBorder, broken" HideWindowBorder $Broken
  !insertmacro Call0 "ShowWindowBorder" ShowWindowBorder

  !insertmacro Call4 "MessageBox, empty" MessageBox "" "" "" ""
  !insertmacro Call4 "MessageBox, long" MessageBox $Long $Long "ok" $Long
  !insertmacro Call4 "MessageBox, broken" MessageBox $Broken $Broken $Broken $Broken

  !insertmacro Call0 "still running" ShowWindow
  !insertmacro Call0 "Shutdown" Shutdown
  !insertmacro JournalClose
SectionEnd

; The shipped plug-in called in the wrong order: page commands before nsisInit
; and after nsisShutdown, start and stop commands twice, with wrong counts,
; buffers swapped with no page in them, and an installer that ends without
; nsisShutdown. Until nsisInit has registered its unload callback, the
; installer unloads the plug-in after every call.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
!addplugindir /x86-unicode "${PLUGINDIR}"
!include "Commands.nsh"

Section
  !insertmacro JournalOpen
  !insertmacro UsePrivateTemp

  !insertmacro EveryForwardedCommand "before init,"
  !insertmacro Call0 "before init, Shutdown" Shutdown
  !insertmacro Call0 "before init, Shutdown again" Shutdown
  !insertmacro Call0 "before init, Reset" Reset
  !insertmacro Call1 "Init with an argument" Init "x"
  !insertmacro Call1 "Shutdown with an argument" Shutdown "x"

  !insertmacro Call0 "Init" Init
  !insertmacro Call0 "Init again" Init
  !insertmacro Call1 "Reset with an argument" Reset "x"
  !insertmacro Call0 "Reset" Reset
  !insertmacro Call0 "running, WaitForSingleEvent without a page" WaitForSingleEvent
  !insertmacro Call0 "running, SwapBuffers without a page" SwapBuffers
  !insertmacro Call3 "running, AnimateBuffers without a page" AnimateBuffers "Fade" "50" "Linear"
  !insertmacro Call2 "running, LoadPage into the back buffer first" LoadPage "Back" "install/welcome.htm"
  !insertmacro Call0 "running, SwapBuffers twice" SwapBuffers
  !insertmacro Call0 "running, SwapBuffers twice again" SwapBuffers
  !insertmacro Call2 "running, LoadPage" LoadPage "Front" "install/welcome.htm"
  !insertmacro Call0 "Shutdown" Shutdown
  !insertmacro Call0 "Shutdown again" Shutdown

  !insertmacro EveryForwardedCommand "after shutdown,"
  !insertmacro Call0 "Init after shutdown" Init
  !insertmacro Call2 "LoadPage after a new init" LoadPage "Front" "install/welcome.htm"
  !insertmacro Call0 "Init while a page shows" Init

  ; The installer ends with the interface running: its unload notification
  ; stops it and removes the engine's folder.
  !insertmacro JournalClose
SectionEnd

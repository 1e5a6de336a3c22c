# Wine settings shared by every script that runs Windows programs.
export WINEDEBUG="${WINEDEBUG:--all}"
# A crashing test program ends at once instead of waiting in the debugger.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}"
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine}"

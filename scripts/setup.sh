#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine, as root.
# Safe to run again: it installs only what is missing and keeps an existing Wine prefix.
set -euo pipefail

packages=(
  cmake ninja-build g++ make git python3
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
  wine wine32:i386 xvfb xauth
  nsis nsis-pluginapi
  lzma-dev liblzf-dev googletest
  unicode-cldr-core imagemagick
  # The fonts Wine draws the pages with; the accepted screenshots are taken with them.
  fonts-dejavu-core fonts-dejavu-extra
  # A person's mouse and keys on the virtual display, for the tests with real input.
  xdotool
  # Fuzzing the portable parts natively, and the interpreter the script benchmark compares with.
  clang-14 libclang-rt-14-dev duktape-dev
  # The linker of the plug-in.
  lld-14
)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A Wine prefix made once, without the dialogs that would offer Mono or Gecko.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "setup: creating the Wine prefix $WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w || true
fi

# Without a window manager (a virtual display has none) Wine's X11 driver waits
# about 2 s for one whenever a managed window is hidden or destroyed. Unmanaged
# windows go at once, as they do on Windows.
if ! grep -qs '"Managed"="N"' "$WINEPREFIX/user.reg"; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w || true
fi

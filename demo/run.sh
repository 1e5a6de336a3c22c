#!/usr/bin/env bash
# Builds Quillnote's installer around a plug-in and runs it under Wine with a
# scripted person: it installs (through the options page, leaving out the
# taskbar shortcut), uninstalls, cancels an installation, and then installs
# and uninstalls again silently with /S.
# A picture of every page goes to the output folder as the installer reaches
# it (the installer tells which moment it has reached in reached.txt there).
#
#   demo/run.sh <plug-in folder> <output folder>
#
# Needs an X display (DISPLAY) and a Wine prefix (WINEPREFIX) with xdotool and
# ImageMagick on the path. Exits non-zero when anything went otherwise.
set -euo pipefail
demo=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
plugins=$1
out=$2
source "$demo/../scripts/wine-env.sh"
wine_run="$demo/../scripts/wine-run"

fail() { echo "demo: $*" >&2; exit 1; }

mkdir -p "$out"
rm -f "$out"/*.png
: >"$out/reached.txt"
setup="$out/quillnote-setup.exe"
makensis -V2 -DOUT="$setup" -DPLUGINDIR="$plugins" -DINCLUDEDIR="$demo/../lumora/include" "$demo/setup.nsi"
pictures=$(winepath -w "$out" 2>/dev/null)

# A window of the interface, by a pattern of its title.
window() { xdotool search --name "$1" 2>/dev/null | head -n 1; }

# Waits until the installer has reached moment number $1, which must be $2;
# while it has not, the submitting click "$3" (if any) is given again every
# 5 s: a click that lands before the installer waits for its event is lost.
wait_for() {
  local number=$1 name=$2 resubmit=${3:-} tries=0
  while [ "$(wc -l <"$out/reached.txt")" -lt "$number" ]; do
    sleep 0.05
    tries=$((tries + 1))
    [ $((tries % 100)) -eq 0 ] && [ -n "$resubmit" ] && $resubmit
    [ "$tries" -lt 1200 ] || fail "the installer did not reach '$name' within 60 s"
  done
  local reached
  reached=$(sed -n "${number}p" "$out/reached.txt")
  [ "$reached" = "$name" ] || fail "the installer reached '$reached' where '$name' was expected"
}

# The picture of window "$1" as $out/$2.png; written whole, then named, since
# the installer goes on when the name appears.
picture() {
  local id
  id=$(window "$1")
  [ -n "$id" ] || fail "no window '$1' for the picture $2"
  import -window "$id" "$out/$2.tmp.png"
  mv "$out/$2.tmp.png" "$out/$2.png"
}

# Where the person driver of the end-to-end tests finds the pages' controls:
# place PAGE CONTROL gives its x and y in the client area.
places="$demo/../tests/e2e/person/places.txt"
place() {
  awk -v page="$1" -v name="$2" '$1 == page && $2 == name { print $3, $4; found = 1 } END { exit !found }' \
    "$places" || fail "no place '$2' on the page '$1' in $places"
}

# A click on control "$3" of page "$2" in window "$1"; Wine draws the frame
# inside the X window: equal borders and the caption on top.
click() {
  local id X Y WIDTH HEIGHT size at client_width client_height x y
  size=$(place client size) && at=$(place "$2" "$3") || exit 1
  read -r client_width client_height <<<"$size"
  read -r x y <<<"$at"
  id=$(window "$1")
  [ -n "$id" ] || fail "no window '$1' to click"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  local border=$(((WIDTH - client_width) / 2))
  local top=$((HEIGHT - client_height - border))
  xdotool mousemove --sync $((X + border + x)) $((Y + top + y)) click 1
}

setup_title="^Quillnote Setup$"
uninstall_title="^Quillnote Uninstall$"
question_title="Setup: Cancel$"   # after the product's name, which is the brand's
options_link() { click "$setup_title" welcome options; }
install_on_options() { click "$setup_title" options install; }
uninstall_button() { click "$uninstall_title" removal uninstall; }
ok_button() { click "$uninstall_title" finish ok; }

echo "Installing with a person at the window"
"$wine_run" "$setup" "/PICTURES=$pictures" </dev/null >/dev/null 2>&1 &
installer=$!
wait_for 1 splash
picture "$setup_title" splash
wait_for 2 install-welcome
picture "$setup_title" install-welcome
options_link
wait_for 3 install-options options_link
picture "$setup_title" install-options
click "$setup_title" options taskbar   # "In my Taskbar": no shortcut there
install_on_options
wait_for 4 install-progress install_on_options
picture "$setup_title" install-progress
wait "$installer" || fail "the installer exited with $?"

instdir=$(find "$WINEPREFIX/drive_c/users" -maxdepth 5 -type d -path "*/AppData/Local/Programs/Quillnote" | head -n 1)
[ -n "$instdir" ] || fail "Quillnote was not installed"
for file in readme.txt license.txt quillnote.ini uninstall.exe; do
  [ -f "$instdir/$file" ] || fail "$file was not installed"
done
profile=$(dirname "$(dirname "$(dirname "$(dirname "$instdir")")")")
[ -f "$profile/Desktop/Quillnote.lnk" ] || fail "no desktop shortcut, although it was chosen"
[ ! -e "$profile/AppData/Roaming/Microsoft/Internet Explorer/Quick Launch/Quillnote.lnk" ] ||
  fail "a taskbar shortcut, although it was left out"
echo "Installed into $instdir: $(ls "$instdir" | tr '\n' ' ')"

# NSIS's uninstallers run from a copy outside the folder they delete, as here.
uninstall() {
  local copy
  copy=$(mktemp -d)
  cp "$instdir/uninstall.exe" "$copy/"
  "$wine_run" "$copy/uninstall.exe" "$@" "_?=$(winepath -w "$instdir" 2>/dev/null)" </dev/null >/dev/null 2>&1 || {
    rm -rf "$copy"
    fail "the uninstaller exited with an error"
  }
  rm -rf "$copy"
}

echo "Uninstalling with a person at the window"
uninstall "/PICTURES=$pictures" &
uninstaller=$!
wait_for 5 uninstall-welcome
picture "$uninstall_title" uninstall-welcome
uninstall_button
wait_for 6 uninstall-progress uninstall_button
picture "$uninstall_title" uninstall-progress
wait_for 7 uninstall-finish
picture "$uninstall_title" uninstall-finish
ok_button
# The finish page waits for its event; the uninstaller ends only when it came.
for tries in $(seq 200); do
  kill -0 "$uninstaller" 2>/dev/null || break
  [ $((tries % 50)) -ne 0 ] || [ -z "$(window "$uninstall_title")" ] || ok_button
  sleep 0.05
done
wait "$uninstaller" || fail "the uninstaller failed"
[ ! -e "$instdir" ] || fail "$instdir is still there after uninstalling"

echo "Cancelling an installation on its welcome page"
"$wine_run" "$setup" "/PICTURES=$pictures" </dev/null >/dev/null 2>&1 &
installer=$!
wait_for 8 splash
wait_for 9 install-welcome
xdotool windowfocus --sync "$(window "$setup_title")" key alt+F4
for _ in $(seq 200); do
  [ -z "$(window "$question_title")" ] || break
  sleep 0.05
done
[ -n "$(window "$question_title")" ] || fail "closing the welcome page asked no question"
# The question over its page: the part of the screen that the window covers.
eval "$(xdotool getwindowgeometry --shell "$(window "$setup_title")")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/install-cancel.png"
xdotool key Return   # "Yes", the box's default button
wait "$installer" || true   # a cancelled installation ends with an error level of its own
[ ! -e "$instdir" ] || fail "Quillnote was installed although the installation was cancelled"

echo "Installing and uninstalling silently (/S)"
"$wine_run" "$setup" /S </dev/null >/dev/null 2>&1 || fail "the silent installer exited with $?"
[ -f "$instdir/readme.txt" ] || fail "the silent installer installed nothing"
uninstall /S
[ ! -e "$instdir" ] || fail "$instdir is still there after uninstalling silently"

echo "Pictures of the pages:"
for name in splash install-welcome install-options install-progress uninstall-welcome uninstall-progress \
  uninstall-finish install-cancel; do
  echo "  $out/$name.png"
done

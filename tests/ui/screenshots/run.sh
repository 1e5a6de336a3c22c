#!/usr/bin/env bash
# Takes one brand's pictures under Wine and compares each with its accepted
# picture. Usage: run.sh WINE-RUN PROGRAM OUT-DIR ACCEPTED-DIR
#
# A picture passes when at most MAX_SHARE of its pixels differ from the
# accepted one by more than FUZZ (ImageMagick's per-pixel colour distance).
# The pictures of the run stay in OUT-DIR as PNG; scripts/accept-screenshots.sh
# makes them the accepted ones.
set -uo pipefail
wine_run=$1 program=$2 out=$3 accepted=$4
FUZZ=${LUMORA_SHOTS_FUZZ:-5%}
MAX_SHARE=${LUMORA_SHOTS_MAX_SHARE:-0.001}

rm -rf "$out"
mkdir -p "$out"
cd "$out" || exit 1
"$wine_run" "$program" </dev/null
status=$?
if [ $status -ne 0 ]; then
  echo "The picture program failed ($status); what it took is in $out" >&2
  exit 1
fi

shopt -s nullglob
taken=(*.bmp)
if [ ${#taken[@]} -eq 0 ]; then
  echo "No pictures were taken into $out" >&2
  exit 1
fi
failed=0
for bmp in "${taken[@]}"; do
  name=${bmp%.bmp}
  # No time stamps: the same pixels give the same file.
  convert "$bmp" -strip -define png:exclude-chunks=date,time "$name.png" && rm -f "$bmp"
done
ls -1 -- *.png | grep -v -- '-diff\.png$' >taken.txt

while read -r png; do
  want="$accepted/$png"
  if [ ! -f "$want" ]; then
    echo "FAIL $png: no accepted picture $want (new? run scripts/accept-screenshots.sh)"
    failed=1
    continue
  fi
  got_size=$(identify -format '%wx%h' "$png")
  want_size=$(identify -format '%wx%h' "$want")
  if [ "$got_size" != "$want_size" ]; then
    echo "FAIL $png: $got_size, accepted $want_size; see $out/$png"
    failed=1
    continue
  fi
  differing=$(compare -metric AE -fuzz "$FUZZ" "$png" "$want" "${png%.png}-diff.png" 2>&1 >/dev/null)
  pixels=$(( ${got_size%x*} * ${got_size#*x} ))
  if ! awk -v d="$differing" -v n="$pixels" -v m="$MAX_SHARE" 'BEGIN { exit !(d + 0 == d && d <= n * m) }'; then
    echo "FAIL $png: $differing of $pixels pixels differ beyond $FUZZ; see $out/$png and $out/${png%.png}-diff.png"
    failed=1
    continue
  fi
  rm -f "${png%.png}-diff.png"
done <taken.txt

for want in "$accepted"/*.png; do
  if ! grep -qxF -- "$(basename "$want")" taken.txt; then
    echo "FAIL $(basename "$want"): accepted but no longer taken"
    failed=1
  fi
done

count=$(wc -l <taken.txt)
if [ $failed -eq 0 ]; then echo "$count pictures match the accepted ones ($out)"; fi
exit $failed

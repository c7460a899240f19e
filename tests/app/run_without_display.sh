#!/bin/sh
# make run without a display: the pilot's three runs leave the player's data folder untouched,
# and no store of theirs behind. usage: run_without_display.sh scripts/run EXE
set -u
run=$1
exe=$2
home=$(mktemp -d "${TMPDIR:-/tmp}/skimball-home-XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/tmp"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SKIMBALL_PREFS HOME="$home" XDG_DATA_HOME="$home/data" \
  XDG_STATE_HOME="$home/state" TMPDIR="$home/tmp" "$run" "$exe" 2>&1)
status=$?
runs=$(printf '%s\n' "$out" | grep -c '^run [0-9]*:')
if [ "$status" -ne 0 ] || [ "$runs" -ne 3 ]; then
  printf '%s\n' "$out"
  echo "FAIL: status $status, $runs runs played"
  exit 1
fi
if [ -e "$home/data/skimball" ]; then
  echo "FAIL: the pilot played into the player's store: $(ls "$home/data/skimball")"
  exit 1
fi
if [ -n "$(ls -A "$home/tmp")" ]; then
  echo "FAIL: the pilot's store was left behind: $(ls -A "$home/tmp")"
  exit 1
fi
echo "run without a display: 3 runs, the player's data untouched"

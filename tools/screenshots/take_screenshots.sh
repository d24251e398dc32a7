#!/usr/bin/env bash
# Runs Velvarine under a virtual X server with a fresh configuration and takes screenshots, in the
# light and the dark theme, of Home, the open main menu, Settings and the resources hub: a book
# downloading, the menu collapsed, a failed download, a web entry, the support form and a book open.
#
#   tools/screenshots/take_screenshots.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR holds the built program and the sample books (default: build); the PNG files go to
# OUT_DIR (default: screenshots). Nothing outside a temporary folder is read or written: the
# preferences, the application-support folder and the document cache live there, and the books come
# from the demo document host on loopback (one run with a stalled handbook and a missing manual,
# one run where both download).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)

need() {
  local missing=()
  for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q xvfb xauth xdotool imagemagick
}
need

# Everything below runs on one virtual X server of the screenshots' size.
if [ -z "${VV_SCREENSHOTS_DISPLAY:-}" ]; then
  VV_SCREENSHOTS_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$build" "$out"
fi

program="$build/velvarine"
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }

# Starts the demo document host with the given faults; sets $host_pid and $host.
start_host() {
  local address_file="$tmp/host-address"
  : >"$address_file"
  python3 "$root/tools/demo_host/demo_host.py" --samples "$build/samples" "$@" >"$address_file" &
  host_pid=$!
  for _ in $(seq 100); do
    [ -s "$address_file" ] && break
    sleep 0.1
  done
  host=$(head -n 1 "$address_file")
}

shot() {
  sleep "${2:-1}"
  import -window root "$out/$1-$theme.png"
}

# One program run against $host; `part` says which pictures it takes.
session() {
  local part=$1
  VELVARINE_DOWNLOAD_HOST="$host" "$program" >"$tmp/program-$part.log" 2>&1 &
  local pid=$!
  trap 'kill $pid 2>/dev/null || true' RETURN
  local window
  window=$(xdotool search --sync --onlyvisible --name "Velvarine" | head -n 1)
  xdotool windowmove "$window" 0 0 windowsize "$window" 1280 800
  sleep 2
  xdotool windowfocus --sync "$window" || true
  if [ "$part" = faults ]; then
    shot home 0
    # The main-menu button sits at the start of the title bar.
    xdotool mousemove --window "$window" 28 28 click 1 mousemove --window "$window" 700 760
    shot main-menu
    xdotool key Escape
    sleep 1
    xdotool key ctrl+comma
    shot settings
    xdotool key alt+r              # the handbook, its download stalled half-way
    shot hub-downloading 2
    xdotool key alt+shift+Left     # the menu collapsed
    shot hub-collapsed
    xdotool key alt+shift+Right
    xdotool key alt+shift+u        # the user's manual, answered with 404
    shot hub-download-failed 2
    xdotool key alt+shift+a        # a web entry
    shot hub-web
    xdotool key alt+shift+s        # the support form
    shot hub-support
  else
    xdotool key alt+r              # the handbook, downloaded and verified
    shot hub-book-open 6
  fi
}

for theme in light dark; do
  tmp=$(mktemp -d)
  mkdir -p "$tmp/config/velvarine" "$tmp/data" "$tmp/cache"
  if [ "$theme" = dark ]; then dark=true; else dark=false; fi
  printf '{"settings.darkMode": %s}\n' "$dark" >"$tmp/config/velvarine/preferences.json"
  for part in faults books; do
    if [ "$part" = faults ]; then
      start_host --fault stall=handbook --fault 404=user-manual
    else
      rm -rf "$tmp/data" "$tmp/cache" && mkdir -p "$tmp/data" "$tmp/cache"
      start_host
    fi
    XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" \
      session "$part"
    kill "$host_pid" 2>/dev/null || true
    wait "$host_pid" 2>/dev/null || true
  done
  rm -rf "$tmp"
done
echo "screenshots in $out"

#!/usr/bin/env bash
# run_browsers.sh — the web checks (tests/web/browser_test.py) in each engine.
#   tests/web/run_browsers.sh [--cold] ROOT OUT [ENGINE...]   (default: chromium firefox webkit)
# Chromium runs headless; Firefox and WebKit each as a real window on an X
# server of their own (1920x1080, openbox) beside a sound server of their
# own. OUT/ENGINE receives each one's screenshots and figures. Exits 1 when
# any engine's checks fail, after running them all.
#
# --cold starts each engine as on a machine that has never run it. Every
# engine already gets a fresh profile; --cold also moves aside, before each
# engine, the caches and data folders the engines build in the home folder
# (GStreamer's plugin registry, Mesa's shader cache, fontconfig's cache,
# WebKit's, Firefox's and Chromium's own folders) and puts them back after
# it, also when the checks fail or the run is interrupted. Nothing else is
# touched: no other cache, nothing outside the home folder. A run killed
# outright leaves them in ~/.qm7-cold-aside; the next --cold run puts them
# back first. One --cold run at a time: a second one meanwhile stops at once.
set -uo pipefail
cold=0
if [ "${1:-}" = --cold ]; then
  cold=1
  shift
fi
root=$1 out=$2
shift 2
[ $# -gt 0 ] || set -- chromium firefox webkit
support="$root/tests/support"

cache=${XDG_CACHE_HOME:-$HOME/.cache} config=${XDG_CONFIG_HOME:-$HOME/.config}
COLD_FOLDERS=(
  "$cache/gstreamer-1.0" "$cache/mesa_shader_cache" "$cache/fontconfig" "$HOME/.fontconfig"
  "$cache/webkitgtk" "${XDG_DATA_HOME:-$HOME/.local/share}/webkitgtk"
  "$HOME/.mozilla" "$config/mozilla" "$cache/mozilla"
  "$config/chromium" "$cache/chromium"
)
ASIDE="$HOME/.qm7-cold-aside"

# Moves each folder into ASIDE (the same file system: a rename), listing it
# in ASIDE/list first: "aside PATH", or "absent PATH" for one not there.
cold_aside() {
  local f
  mkdir -p "$ASIDE/moved" || return 1
  : >"$ASIDE/list"
  for f in "${COLD_FOLDERS[@]}"; do
    if [ -e "$f" ]; then
      printf 'aside %s\n' "$f" >>"$ASIDE/list"
      mkdir -p "$ASIDE/moved$(dirname "$f")" && mv "$f" "$ASIDE/moved$f" || return 1
    else
      printf 'absent %s\n' "$f" >>"$ASIDE/list"
    fi
  done
}

# Puts back what ASIDE/list names: what the engine built there goes, and
# the user's own folder comes back where it was moved.
cold_restore() {
  [ -f "$ASIDE/list" ] || { rm -rf "$ASIDE"; return 0; }
  local state f failed=0
  while read -r state f; do
    if [ "$state" = absent ]; then
      rm -rf "$f"
    elif [ -e "$ASIDE/moved$f" ]; then
      rm -rf "$f"
      mv "$ASIDE/moved$f" "$f" || failed=1
    fi
  done <"$ASIDE/list"
  if [ "$failed" = 0 ]; then
    rm -rf "$ASIDE"
  else
    echo "run_browsers.sh: could not put everything back from $ASIDE" >&2
  fi
  return $failed
}

# Each engine runs as a job of its own (job control: its own process
# group, where Ctrl-C is not ignored), so an interrupted run ends it first,
# as Ctrl-C would (its browser, X and sound servers stop), and then puts the
# folders back.
set -m
engine_pid=""
interrupted() {
  if [ -n "$engine_pid" ]; then
    kill -INT -- "-$engine_pid" 2>/dev/null
    wait "$engine_pid"
  fi
  exit "$1"
}
trap 'interrupted 130' INT
trap 'interrupted 143' TERM
if [ "$cold" = 1 ]; then
  # One --cold run at a time per home folder (a lock on the folder itself):
  # two would put back each other's folders.
  exec 9<"$HOME"
  flock -n 9 || { echo "run_browsers.sh: another --cold run is using $HOME" >&2; exit 1; }
  cold_restore || exit 1  # what a run killed outright left aside
  trap cold_restore EXIT
fi

failed=()
for engine in "$@"; do
  started=$SECONDS
  case $engine in
    chromium) run=(/usr/bin/python3 "$root/tests/web/browser_test.py" "$root" "$out/$engine") ;;
    firefox|webkit)
      run=("$support/x_session.sh" 1920x1080 openbox "$support/sound_server.sh"
           /usr/bin/python3 "$root/tests/web/browser_test.py" "$root" "$out/$engine" --engine "$engine") ;;
    *) echo "run_browsers.sh: no engine named $engine" >&2; failed+=("$engine"); continue ;;
  esac
  if [ "$cold" = 1 ]; then
    cold_aside || { echo "run_browsers.sh: could not move the caches aside" >&2; exit 1; }
  fi
  "${run[@]}" 9<&- &
  engine_pid=$!
  wait "$engine_pid" || failed+=("$engine")
  engine_pid=""
  if [ "$cold" = 1 ]; then
    cold_restore || exit 1
  fi
  echo "== web $engine: $((SECONDS - started)) s"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "web checks failed in: ${failed[*]}"
  exit 1
fi

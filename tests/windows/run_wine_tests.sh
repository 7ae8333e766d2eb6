#!/usr/bin/env bash
# run_wine_tests.sh WINDOWS_BUILD NATIVE_BUILD — the Windows build under Wine.
#
# WINDOWS_BUILD holds qm7-windows.zip and the probe (scripts/build-windows.sh);
# NATIVE_BUILD is the Linux build whose data and qm7-capture the zip's are
# compared with. Checks, in order:
#  1. trace: qm7-capture.exe's full steady 60 fps run against the golden
#     trace — the timeline (pass, order, row, scene, event, ticks) must agree
#     line by line; frame hashes are counted, and frames that differ are
#     dumped by both builds and must stay within +-2 per channel. The same
#     for the jittered run with a focus loss unless QM7_WINE_QUICK=1.
#  0. resources: each exe has its icon group (16 to 256 px), VERSIONINFO
#     with the project's version and the manifest; the command line:
#     --help and --version print with status 0, --bogus the error with
#     status 2, and without any console --help is a message box.
#  2. live: qm7.exe in a Wine virtual desktop (640x480, so it offers
#     320x240) with a PulseAudio null sink: the real mode switch to
#     320x240x32, the picture not black and moving, the recorded sound not
#     silent; Alt+Enter gives the desktop its mode back and goes on in a
#     window; Escape ends it with status 0.
#  3. empty folder: the message box names the missing file, status 1 after OK.
#  4. no sound server: "Can't initialize device", status 1 after OK.
#  5. no virtual desktop, openbox on the 1920x1080 screen: Wine offers only
#     the screen's own size, so the program shows its 320x240 mode through
#     the stand-in (a borderless window over the screen, no mode switch):
#     the picture 1440x1080 at x=240 with black bars, moving; the presenter
#     chosen by itself is GDI, OpenGL being drawn by the processor here
#     (llvmpipe); the recorded sound is the module's, and pictures and sound
#     are within +-20 ms of each other (the offset is printed) when the
#     sound server never ran dry, within +-150 ms when it ran dry for at
#     most 100 ms;
#     Escape gives status 0 and the screen keeps its size.
#  6. for each presenter (QM7_PRESENT=cpu, QM7_PRESENT=gpu): the stand-in
#     shows exactly the frame it is given (QM7_TEST_FRAME): the checkerboard
#     and frames of the golden run, read back at every source pixel's
#     footprint centre; and the fallback: an OpenGL context or present that
#     is refused (QM7_TEST_GL_REFUSE) goes on with GDI, the frame still exact.
#  7. for each presenter (here named gdi, the word earlier versions took
#     for cpu, and gpu), --window: 1280x960 client with a title bar, about
#     centred, the frame exact; Alt+Enter and F11 go to full screen (the
#     frame exact there) and back to the same place.
# Screenshots and the recording stay in WINDOWS_BUILD/wine-check/.
# Uses an X server and a sound server of its own (tests/support/x_session.sh
# and sound_server.sh) and its own WINEPREFIX under ~/.cache/qm7.
set -euo pipefail
win=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
[ -x "$native/tests/host/sound_match" ] || {
  echo "wine: $native/tests/host/sound_match is missing: build the target sound_match there" >&2; exit 1; }
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$win/wine-check"
rm -rf "$out"
mkdir -p "$out/app" "$out/empty"
(cd "$out/app" && unzip -q "$win/qm7-windows.zip")
cp "$win/tests/windows/qm7-winprobe.exe" "$out/app/"

cache=${QM7_CACHE:-$HOME/.cache/qm7}
export WINEPREFIX="$cache/wine-prefix-$(wine --version 2>/dev/null | cut -d" " -f1)"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
source "$root/tests/support/x_session.sh"
source "$root/tests/support/sound_server.sh"
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  sound_stop
  x_stop
}
trap cleanup EXIT
fail() { echo "wine: FAIL: $*" >&2; exit 1; }

# One X server for every check (the window manager comes in check 5).
x_start 1920x1080 || fail "Xvfb did not start"
screen_size() { xdpyinfo | awk '/dimensions:/ { print $2 }'; }

source "$root/tests/windows/wine_prefix.sh"
wine_prefix_ready
wine_desktop on
wwin() { winepath -w "$1" 2>/dev/null; }
probe() { (cd "$out/app" && wine qm7-winprobe.exe "$@" | tr -d '\r'); }

# ---- 0. resources and the command line ---------------------------------------
for exe in qm7 qm7-capture qm7-pack; do
  list=$(wrestool -l "$out/app/$exe.exe")
  grep -q -- "--type=14 --name='ICONBIG'" <<<"$list" || fail "$exe.exe: no icon group ($list)"
  grep -q -- '--type=16 ' <<<"$list" || fail "$exe.exe: no VERSIONINFO"
  grep -q -- '--type=24 ' <<<"$list" || fail "$exe.exe: no manifest"
  version=$(wrestool -x --raw -t16 "$out/app/$exe.exe" | strings -el | grep -A1 -x ProductVersion | tail -n 1)
  [ "$version" = 1.0.0 ] || fail "$exe.exe: ProductVersion '$version', not 1.0.0"
  wrestool -x --raw -t24 "$out/app/$exe.exe" | grep -q 'PerMonitorV2' || fail "$exe.exe: the manifest does not declare per-monitor DPI awareness"
done
# The icon group as Explorer reads it, rebuilt into an .ico by wrestool.
wrestool -x -t14 -n ICONBIG "$out/app/qm7.exe" >"$out/qm7.ico"
icotool -l "$out/qm7.ico" >"$out/qm7-icons.txt"
sizes=$(sed -n 's/.*--width=\([0-9]*\).*/\1/p' "$out/qm7-icons.txt" | sort -n | paste -sd' ')
echo "wine: resources: icon sizes $sizes; version 1.0.0; manifest with per-monitor DPI awareness"
[ "$sizes" = "16 32 48 64 128 256" ] || fail "resources: the icon group holds sizes '$sizes', not 16 to 256"

cli() {  # EXPECTED_STATUS EXPECTED_TEXT ARGS...: output in $out/cli.txt
  local want=$1 text=$2 status=0
  shift 2
  (cd "$out/app" && wine qm7.exe "$@") >"$out/cli.txt" 2>&1 || status=$?
  tr -d '\r' <"$out/cli.txt" | grep -qF -- "$text" || { cat "$out/cli.txt"; fail "qm7.exe $*: does not print \"$text\""; }
  [ "$status" = "$want" ] || fail "qm7.exe $*: status $status, not $want"
}
cli 0 "Usage: qm7 [--window]" --help
cli 0 "qm7 1.0.0" --version
cli 2 "qm7: unknown option '--bogus'" --bogus
# Without any console or standard handles (a shortcut): a message box.
(cd "$out/app" && wine qm7-winprobe.exe detached 60 "qm7.exe --help" | tr -d '\r' >"$out/detached.txt") &
box=$!
pids+=($box)
seen=$(cd "$out/app" && wine qm7-winprobe.exe popup 30 | tr -d '\r') || fail "--help without a console: no message box"
wait "$box" || true
[[ "$seen" == "popup qm7|Usage: qm7 [--window]"* ]] || fail "--help without a console: the box shows '$seen'"
[ "$(cat "$out/detached.txt")" = "status 0" ] || fail "--help without a console: $(cat "$out/detached.txt")"
echo "wine: command line: --help, --version status 0, --bogus status 2; without a console: ${seen:0:60}..."

# ---- 1. trace against the golden runs ------------------------------------
# The runs and the rule are tests/support/trace_compare.py's: the timeline
# identical, and frames whose hash differs (up to 20 of them, dumped by both
# builds) within 2 per channel.
golden_compare() { python3 "$root/tests/support/trace_compare.py" "$@"; }
trace_check() {
  local name=$1; shift
  local dir="$out/trace-$name"
  mkdir -p "$dir"
  local start=$SECONDS
  (cd "$out/app" && wine qm7-capture.exe --data . "$@" --trace "$(wwin "$dir/wine.trace")" \
     >"$dir/out.txt" 2>&1) || { cat "$dir/out.txt"; fail "$name: qm7-capture.exe failed"; }
  local took=$((SECONDS - start))
  golden_compare timeline "$root/tests/golden/$name.trace.gz" "$dir/wine.trace" --pick 20 "$dir/differing" |
    sed "s/^/wine: $name: /" || fail "$name: the timeline differs from the golden run"
  echo "wine: $name: ${took} s"
  local passes
  passes=$(cat "$dir/differing")
  if [ -n "$passes" ]; then
    mkdir -p "$dir/linux" "$dir/windows"
    "$native/tools/capture/qm7-capture" --data "$native/data" "$@" --dump-frames "$passes" \
      --dump-dir "$dir/linux" >/dev/null 2>&1 || fail "$name: Linux dump failed"
    (cd "$out/app" && wine qm7-capture.exe --data . "$@" --dump-frames "$passes" \
       --dump-dir "$(wwin "$dir/windows")" >/dev/null 2>&1) || fail "$name: Windows dump failed"
    golden_compare frames "$dir/linux" "$dir/windows" | sed "s/^/wine: $name: passes $passes: /" ||
      fail "$name: a frame differs by more than 2 per channel"
  fi
}

mapfile -t golden_runs < <(golden_compare runs)
[ "${#golden_runs[@]}" -gt 0 ] || fail "no runs read from tests/golden/runs.txt"
for run in "${golden_runs[@]}"; do
  # shellcheck disable=SC2086  # the run's arguments, split at spaces
  trace_check $run
  if [ "${QM7_WINE_QUICK:-0}" = 1 ]; then break; fi  # the first run only
done

# ---- sound server with a null sink (recorded from qm7.monitor) -------------
sound_start || fail "the sound server did not start"

# ---- 2. live run -----------------------------------------------------------
parec -d qm7.monitor --file-format=wav "$out/sound.wav" &
recorder=$!
pids+=($recorder)
(cd "$out/app" && exec wine qm7.exe) &
demo=$!
pids+=($demo)
mode=$(cd "$out/app" && wine qm7-winprobe.exe mode 60 | tr -d '\r') || fail "live: no demo window"
echo "wine: live: display $mode"
[ "$mode" = "mode 320x240x32" ] || fail "live: the display mode is $mode, not 320x240x32"
sleep 10
# The virtual desktop is a 640x480 window on the larger X screen.
desktop=$(xdotool search --name 'Wine desktop' | head -n 1)
[ -n "$desktop" ] || fail "live: no Wine desktop window"
import -window "$desktop" "$out/shot-1.png"
sleep 3
import -window "$desktop" "$out/shot-2.png"
# Alt+Enter leaves the real mode: the desktop gets its own mode back and the
# demo goes on in a window.
probe alt-enter 10 >/dev/null || fail "live: Alt+Enter not sent"
sleep 2
left=$(probe mode 1)
place=$(probe place 5)
echo "wine: live: after Alt+Enter display $left, window $place"
[ "$left" = "mode 640x480x32" ] || fail "live: Alt+Enter did not give the desktop its mode back ($left)"
[[ "$place" == *" titled" ]] || fail "live: Alt+Enter did not go on in a window ($place)"
(cd "$out/app" && wine qm7-winprobe.exe escape 10 >/dev/null) || fail "live: Escape not sent"
status=0
wait "$demo" || status=$?
kill "$recorder" 2>/dev/null || true
wait "$recorder" 2>/dev/null || true
[ "$status" = 0 ] || fail "live: qm7.exe ended with status $status after Escape"
bright=$(convert "$out/shot-1.png" -colorspace Gray -format '%[fx:mean*255]' info:)
changed=$(compare -metric AE "$out/shot-1.png" "$out/shot-2.png" null: 2>&1 || true)
rms=$(sox "$out/sound.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
echo "wine: live: screen mean level $bright, $changed pixels changed in 3 s, sound RMS $rms, status $status"
awk -v b="$bright" 'BEGIN { exit !(b > 2) }' || fail "live: the screen is black"
awk -v c="${changed%% *}" 'BEGIN { exit !(c > 1000) }' || fail "live: the picture did not change"
awk -v r="$rms" 'BEGIN { exit !(r > 0.001) }' || fail "live: the recorded sound is silent"

# ---- 3. empty folder ---------------------------------------------------------
popup_check() {  # LABEL FOLDER EXPECTED: qm7.exe started in FOLDER (its copy there when it has one)
  local label=$1 folder=$2 expected=$3 exe="$out/app/qm7.exe"
  [ -f "$folder/qm7.exe" ] && exe="$folder/qm7.exe"
  (cd "$folder" && exec wine "$(wwin "$exe")") >"$out/$label.txt" 2>&1 &
  local demo=$!
  pids+=($demo)
  local seen
  seen=$(cd "$out/app" && wine qm7-winprobe.exe popup 60 | tr -d '\r') || fail "$label: no message box"
  local status=0
  wait "$demo" || status=$?
  echo "wine: $label: $seen; status $status"
  [[ "$seen" == *"$expected"* ]] || fail "$label: the message box does not say \"$expected\""
  [ "$status" = 1 ] || fail "$label: status $status, not 1"
}
# The data is looked for in the working folder, then beside the program: a
# copy of qm7.exe alone in an empty folder finds none.
cp "$out/app/qm7.exe" "$out/empty/"
popup_check empty-folder "$out/empty" "Can't load the data file brisk.bin"
rm "$out/empty/qm7.exe"
# Started from another folder, the program finds the data beside it.
(cd "$out/empty" && wine "$(wwin "$out/app/qm7-capture.exe")" --frames 20 --trace elsewhere.trace) \
  >"$out/elsewhere.txt" 2>&1 || fail "data beside the program: qm7-capture.exe failed from another folder ($(tail -1 "$out/elsewhere.txt"))"
[ "$(grep -c . "$out/empty/elsewhere.trace")" -ge 20 ] || fail "data beside the program: no trace"
rm "$out/empty/elsewhere.trace"
echo "wine: data beside the program: found from another working folder"

# ---- 4. no sound server ------------------------------------------------------
PULSE_SERVER=unix:/nonexistent popup_check no-sound "$out/app" "Can't initialize device"

# ---- 5. no virtual desktop: the stand-in 320x240 mode -----------------------
wine_desktop off
x_wm openbox
size_before=$(screen_size)
grab() { import -window root "$out/$1.png"; }
grab_lit() {  # LABEL [X_WINDOW]: grabs until something is lit (10 s at most, on a busy machine)
  local _
  for _ in $(seq 20); do
    import -window "${2:-root}" "$out/$1.png"
    [ "$(rect_of "$1" | cut -d' ' -f3)" -gt 1 ] && return 0
    sleep 0.5
  done
}
rect_of() {  # the bounding box of all that is not black: X Y W H
  convert "$out/$1.png" -fuzz 3% -trim -format '%[fx:page.x] %[fx:page.y] %w %h\n' info: 2>/dev/null
}
footprint() { "$root/tests/support/footprint.py" "$@"; }
end_demo() {  # LABEL PID: Escape, then status 0 within 10 s
  probe escape 10 >/dev/null || fail "$1: Escape not sent"
  "$root/tests/support/await_exit.sh" "$2" 10 >/dev/null || fail "$1: still running 10 s after Escape"
  local status=0
  wait "$2" || status=$?
  [ "$status" = 0 ] || fail "$1: qm7.exe ended with status $status after Escape"
}
"$native/tools/capture/qm7-capture" --data "$native/data" --escape 30 --wav "$out/reference.wav" >/dev/null
mkfifo "$out/recording.pipe"
python3 "$root/tests/host/sound/stamp_recording.py" "$out/standin.raw" "$out/standin.stamps" raw \
  <"$out/recording.pipe" &
stamper=$!
pids+=($stamper)
parec -d qm7.monitor --rate=44100 --channels=2 --format=s16le --latency-msec=5 --raw \
  "$out/recording.pipe" &
recorder=$!
pids+=($recorder)
sleep 1
(cd "$out/app" && QM7_STATS=1 exec wine qm7.exe 2>"$out/standin-stderr.txt") &
demo=$!
pids+=($demo)
place=$(probe place 60) || fail "stand-in: no demo window"
sleep 8
grab standin-1
sleep 3
grab standin-2
place=$(probe place 5)
end_demo stand-in "$demo"
sleep 1
kill -INT "$recorder" 2>/dev/null || true
wait "$recorder" 2>/dev/null || true
wait "$stamper" 2>/dev/null || true
size_after=$(screen_size)
read -r x1 y1 w1 h1 < <(rect_of standin-1)
read -r x2 y2 w2 h2 < <(rect_of standin-2)
changed=$(compare -metric AE "$out/standin-1.png" "$out/standin-2.png" null: 2>&1 || true)
echo "wine: stand-in: window $place; lit area $x1,$y1 ${w1}x$h1 then $x2,$y2 ${w2}x$h2; $changed pixels changed in 3 s; screen $size_before before, $size_after after"
[ "$place" = "place 0 0 1920 1080 client 1920 1080 borderless" ] || fail "stand-in: the window is not full screen ($place)"
for box in "$x1 $w1" "$x2 $w2"; do
  read -r x w <<<"$box"
  [ "$w" -gt 0 ] && [ "$x" -ge 240 ] && [ $((x + w)) -le 1680 ] || fail "stand-in: something lit outside the 1440x1080 picture at x=240 ($x, $w wide)"
done
# compare prints large counts as 1.2e+06.
awk -v c="${changed%% *}" 'BEGIN { exit !(c > 1000) }' || fail "stand-in: the picture did not change"
[ "$size_after" = "$size_before" ] || fail "stand-in: the X screen is $size_after after the demo, $size_before before"
shown=$(sed -n 's/^qm7: presentation //p' "$out/standin-stderr.txt")
intervals=$(sed -n 's/^qm7: present intervals: //p' "$out/standin-stderr.txt")
echo "wine: stand-in: presentation $shown; present intervals $intervals"
[[ "$shown" == "stand-in cpu (OpenGL is drawn by the processor"* ]] ||
  fail "stand-in: the presenter chosen is not GDI for software OpenGL ($shown)"

# The recorded sound is the module's, and where it was against where the
# program believed it was heard (as tests/host/sound does on Linux).
# On a machine so busy that the sound server ran dry at least once every
# second, sound_match has no clean stretch to place: then the recording must
# at least not be silent, and the offset is not measured.
if ! "$native/tests/host/sound_match" "$out/standin.raw" "$out/reference.wav" \
     >"$out/standin-match.txt" 2>"$out/standin-match.err"; then
  grep -q "no stretch of a second without silence" "$out/standin-match.err" ||
    fail "stand-in: the music was not found in the recording ($(cat "$out/standin-match.err"))"
  rms=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$out/standin.raw" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
  echo "wine: stand-in sound: the server ran dry at least once a second (busy machine): RMS $rms, not matched against the music"
  awk -v r="$rms" 'BEGIN { exit !(r > 0.001) }' || fail "stand-in: the recorded sound is silent"
  : >"$out/standin-match.txt"
fi
declare -A found=()
while read -r key value; do found[$key]=$value; done <"$out/standin-match.txt"
if [ -n "${found[lag]:-}" ]; then
  heard=$(sed -n 's/^qm7: audio driver .*music heard to frame \([0-9]*\) .*/\1/p' "$out/standin-stderr.txt")
  heard_ns=$(sed -n 's/^qm7: audio driver .* at \([0-9]*\) ns when the device closed.*/\1/p' "$out/standin-stderr.txt")
  [ -n "$heard" ] && [ -n "$heard_ns" ] || { cat "$out/standin-stderr.txt"; fail "stand-in: qm7.exe did not say how far the music was heard"; }
  recorded=$(awk -v t="$heard_ns" '$2 > t - 2e9 && $2 < t + 2e9 {
                                     s = $2 - $1 / 4 * 1e9 / 44100; if (!n++ || s < start) start = s }
                                   END { if (n) printf "%.0f", (t - start) * 44100 / 1e9 }' "$out/standin.stamps")
  [ -n "$recorded" ] || fail "stand-in: the recording has no chunk near the time qm7.exe reported"
  played=$((recorded - found[lag]))
  offset=$(awk -v b="$heard" -v h="$played" 'BEGIN { printf "%.1f", (b - h) * 1000 / 44100 }')
  gaps_ms=$(awk -v g="${found[gaps]}" 'BEGIN { printf "%.0f", g * 1000 / 44100 }')
  echo "wine: stand-in sound: music at ${found[level]} dBFS, envelope correlation ${found[envelope]}, ${found[exact]} sample-exact, ${found[pieces]} pieces with $gaps_ms ms of silence between them; playing frame $played when qm7.exe believed $heard: offset $offset ms"
  awk -v e="${found[envelope]}" 'BEGIN { exit !(e >= 0.95) }' || fail "stand-in: the recording does not follow the music's envelope"
  awk -v l="${found[level]}" 'BEGIN { exit !(l > -40) }' || fail "stand-in: the recorded music is nearly silent"
  # The position is the stream's clock plus two device periods under Wine
  # (win32_music.cpp). Each time the sound server runs dry Wine's clock
  # falls further behind what is heard, so the 20 ms that holds on Linux
  # holds here only for a run without gaps; up to 100 ms of gaps the offset
  # must stay within 150 ms (a position off by whole buffers or a stale
  # clock shows as far more); beyond that it is only reported.
  driver=$(sed -n 's/^qm7: audio driver \([^,]*\),.*/\1/p' "$out/standin-stderr.txt")
  [ "$driver" = wasapi ] || fail "stand-in: the sound went through '$driver', not WASAPI"
  if [ "$gaps_ms" -eq 0 ]; then
    awk -v o="$offset" 'BEGIN { exit !(o <= 20 && o >= -20) }' ||
      fail "stand-in: pictures and sound are $offset ms apart (more than 20 ms, the server never ran dry)"
  elif [ "$gaps_ms" -le 100 ]; then
    awk -v o="$offset" 'BEGIN { exit !(o <= 150 && o >= -150) }' ||
      fail "stand-in: pictures and sound are $offset ms apart (more than 150 ms with $gaps_ms ms of gaps)"
  else
    echo "wine: stand-in sound: the server ran dry for $gaps_ms ms: the offset is only reported"
  fi
fi

# ---- 6. the stand-in shows exactly the frame it is given, per presenter -------
mkdir -p "$out/frames"
"$native/tools/capture/qm7-capture" --data "$native/data" --dump-frames 1500,9000 \
  --dump-dir "$out/frames" >/dev/null || fail "frames: the golden run's dump failed"
show_frame() {  # LABEL FRAME [VAR=VALUE...]: qm7.exe showing FRAME, grabbed as LABEL.png
  local label=$1 frame=$2
  shift 2
  (cd "$out/app" && exec env QM7_TEST_FRAME="$frame" QM7_STATS=1 "$@" wine qm7.exe 2>"$out/$label.txt") &
  local demo=$!
  pids+=($demo)
  probe place 60 >/dev/null || fail "$label: no demo window"
  sleep 2
  grab_lit "$label"
  end_demo "$label" "$demo"
}
frame_check() {  # LABEL FRAME.bgra RECT: the grab read back at every footprint centre
  local result
  result=$(footprint sample "$out/$1.png" "$2" --rect "$3" 2>&1) ||
    fail "$1: the picture is not the frame: $result"
  echo "wine: $1: $(tail -n 1 <<<"$result")"
}
presented() {  # LABEL EXPECTED: the QM7_STATS presentation line starts with EXPECTED
  local shown
  shown=$(sed -n 's/^qm7: presentation //p' "$out/$1.txt")
  [[ "$shown" == "$2"* ]] || fail "$1: presented by '$shown', not '$2...'"
}
footprint checker "$out/frames/checker.raw"
for present in cpu gpu; do
  label=frame-$present-checker
  show_frame "$label" checker QM7_PRESENT=$present
  presented "$label" "stand-in $present (forced by QM7_PRESENT"
  read -r x y w h < <(rect_of "$label")
  echo "wine: $label: picture at $x,$y ${w}x$h"
  [ "$x $y $w $h" = "240 0 1440 1080" ] || fail "$label: the picture is at $x,$y ${w}x$h, not 240,0 1440x1080"
  frame_check "$label" "$out/frames/checker.raw" 240,0,1440,1080
  look=$(footprint check "$out/$label.png" --rect 240,0,1440,1080 2>&1) ||
    fail "$label: the source pixels' footprints are uneven: $look"
  echo "wine: $label: $(grep footprint <<<"$look" | paste -sd';')"
  for f in "$out"/frames/*.bgra; do
    label=frame-$present-$(basename "$f" .bgra)
    show_frame "$label" "$(wwin "$f")" QM7_PRESENT=$present
    frame_check "$label" "$f" 240,0,1440,1080
  done
done
# The fallback: OpenGL refusing the context, or a present mid-run.
for step in context present; do
  label=fallback-$step
  show_frame "$label" checker QM7_PRESENT=gpu QM7_TEST_GL_REFUSE=$step
  want="stand-in cpu (OpenGL refused"
  [ "$step" = context ] || want="stand-in cpu (OpenGL present refused"
  presented "$label" "$want"
  frame_check "$label" "$out/frames/checker.raw" 240,0,1440,1080
done

# ---- 7. --window, and Alt+Enter and F11, per presenter ------------------------
for present in gdi gpu; do
  (cd "$out/app" && QM7_TEST_FRAME=checker QM7_PRESENT=$present exec wine qm7.exe --window) &
  demo=$!
  pids+=($demo)
  windowed=$(probe place 60) || fail "window-$present: no demo window"
  sleep 2
  # The window's client area is an X window of its own (the frame is openbox's).
  client=$(xdotool search --name 'GLIDER TEST PROGRAM' | head -n 1)
  [ -n "$client" ] || fail "window-$present: no X window for the demo"
  grab_lit "window-$present" "$client"
  grab "window-$present-screen"
  read -r _ wx wy ww wh _ cw ch kind <<<"$windowed"
  read -r x y w h < <(rect_of "window-$present")
  echo "wine: window-$present: $windowed; picture at $x,$y ${w}x$h in the client area"
  [ "$cw $ch $kind" = "1280 960 titled" ] || fail "window-$present: not a 1280x960 window with a title bar ($windowed)"
  [ "$x $y $w $h" = "0 0 1280 960" ] || fail "window-$present: the picture is at $x,$y ${w}x$h, not the whole 1280x960"
  frame_check "window-$present" "$out/frames/checker.raw" 0,0,1280,960
  dx=$((wx + ww / 2 - 960)) dy=$((wy + wh / 2 - 540))
  [ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 60 ] || fail "window-$present: not centred (its centre is $dx, $dy px off)"
  for key in alt-enter f11; do
    probe "$key" 10 >/dev/null || fail "window-$present: $key not sent"
    sleep 2
    full=$(probe place 5)
    grab_lit "after-$key-$present"
    read -r x y w h < <(rect_of "after-$key-$present")
    echo "wine: window-$present: after $key $full; picture at $x,$y ${w}x$h"
    [ "$full" = "place 0 0 1920 1080 client 1920 1080 borderless" ] || fail "window-$present: $key did not go to full screen ($full)"
    [ "$x $y $w $h" = "240 0 1440 1080" ] || fail "window-$present: after $key the picture is at $x,$y ${w}x$h"
    frame_check "after-$key-$present" "$out/frames/checker.raw" 240,0,1440,1080
    probe "$key" 10 >/dev/null || fail "window-$present: $key not sent"
    sleep 2
    back=$(probe place 5)
    [ "$back" = "$windowed" ] || fail "window-$present: $key did not come back to the same place ($back, was $windowed)"
  done
  [ "$(screen_size)" = "$size_before" ] || fail "window-$present: the X screen changed size"
  end_demo "window-$present" "$demo"
done
wine_desktop on
echo "wine: all checks passed"

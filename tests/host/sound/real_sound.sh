#!/usr/bin/env bash
# real_sound.sh QM7 QM7_CAPTURE SOUND_MATCH DATA_DIR — the real demo playing
# through SDL's normal audio path into a PulseAudio server of its own (a null
# sink, recorded from its monitor with parec), on a virtual X server, for
# about 20 s, then Escape. Checks:
#   - the recording is not silent and is the music: found in it by cross-
#     correlation with the offline render (qm7-capture --wav), with the same
#     10 ms envelope (correlation at least 0.95);
#   - where qm7 believed the music was being heard just before its audio
#     device closed (QM7_STATS, with the monotonic time of that belief)
#     against what the recording held at that time: the recording is dated
#     by the arrival times of its chunks (stamp_recording.py), and the music
#     frame in it at that time by where the last piece lies in the
#     reference. The difference is how far the pictures, which follow that
#     belief, are from the sound: at most 12 ms either way (a 70 Hz frame is
#     14.3 ms). The sink counts as the listener; a sound card's own delay
#     would come on top.
#   - silences where the server ran dry are counted and reported. None came
#     in 20 s with both cores busy, but with four busy processes on two cores
#     one did; more than 100 ms of them fails the test, plus as long as the
#     machine itself stood still meanwhile (tests/support/stall_probe.py): a
#     virtual machine that loses its processors for tens of milliseconds
#     starves any stream, a plain paplay's as well.
# On failure it prints qm7's standard error. Needs Xvfb, xdotool, pulseaudio
# and parec; exits 77 (skipped) without them.
set -euo pipefail
qm7=$1 capture=$2 match=$3 data=$4
here=$(cd "$(dirname "$0")" && pwd)
export QM7_TEST_SUPPORT="$here/../../support"
source "$QM7_TEST_SUPPORT/preflight.sh"
source "$QM7_TEST_SUPPORT/x_session.sh"
need_tools Xvfb xdotool pulseaudio parec pactl python3
work=$(mktemp -d)
# QM7_KEEP=1 keeps the recording and its stamps for a look afterwards.
if [ -n "${QM7_KEEP:-}" ]; then echo "kept in $work"; else trap 'rm -rf "$work"' EXIT; fi

"$capture" --data "$data" --escape 30 --wav "$work/reference.wav" >/dev/null

cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -uo pipefail
qm7=$1 data=$2 work=$3 stamper=$4
mkfifo "$work/pipe"
"$QM7_TEST_SUPPORT/stall_probe.py" "$work/stalls" &
probe=$!
"$stamper" "$work/recording.raw" "$work/recording.stamps" <"$work/pipe" &
stamping=$!
# Small fragments, so each chunk arrives soon after it was recorded.
parec --device=qm7.monitor --rate=44100 --channels=2 --format=s16le --latency-msec=5 --raw "$work/pipe" &
recorder=$!
sleep 1
cd "$data"
env -u SDL_AUDIODRIVER QM7_STATS=1 "$qm7" >"$work/stdout" 2>"$work/stderr" &
pid=$!
sleep 20
xdotool key Escape
"$QM7_TEST_SUPPORT/await_exit.sh" "$pid" 10
wait "$pid"
echo $? >"$work/status"
kill "$probe"
wait "$probe"
sleep 1
kill -INT "$recorder"
wait "$recorder"
wait "$stamping"
INSIDE

fail=0
x_sound_run 640x480 "$work/status" bash "$work/inside.sh" "$qm7" "$data" "$work" "$here/stamp_recording.py" || fail=1
read -r _ stalled_ms _ stall_longest_ms <"$work/stalls" || stalled_ms=0 stall_longest_ms=0
heard=$(qm7_stat heard_frame "$work/stderr")
heard_ns=$(qm7_stat heard_ns "$work/stderr")
driver=$(qm7_stat audio_driver "$work/stderr")
if [ -z "$heard" ]; then echo "FAIL: qm7 did not say how far the music was heard"; fail=1; fi
if [ "$driver" != pulseaudio ]; then echo "FAIL: SDL played through '${driver:-nothing}', not the sound server"; fail=1; fi
if ! "$match" "$work/recording.raw" "$work/reference.wav" >"$work/match"; then
  echo "FAIL: the music was not found in the recording"; fail=1
fi
declare -A found=()
while read -r key value; do found[$key]=$value; done <"$work/match"
if [ -n "${found[lag]:-}" ] && [ -n "$heard" ] && [ -n "$heard_ns" ]; then
  # Recording frame at time T: 44100 * (T - start), where start is the
  # earliest of (arrival - frames so far / 44100) over the chunks that
  # arrived within 2 s of T (the server's clock drifts by a few ms over the
  # whole recording).
  recorded=$(awk -v t="$heard_ns" '$2 > t - 2e9 && $2 < t + 2e9 {
                                     s = $2 - $1 / 4 * 1e9 / 44100; if (!n++ || s < start) start = s }
                                   END { if (n) printf "%.0f", (t - start) * 44100 / 1e9 }' "$work/recording.stamps")
  [ -n "$recorded" ] || { echo "FAIL: the recording has no chunk near the time qm7 reported"; recorded=0; fail=1; }
  played=$((recorded - found[lag]))
  offset=$(awk -v b="$heard" -v h="$played" 'BEGIN { printf "%.1f", (b - h) * 1000 / 44100 }')
  gaps_ms=$(awk -v g="${found[gaps]}" 'BEGIN { printf "%.0f", g * 1000 / 44100 }')
  echo "audio driver $driver: music at ${found[level]} dBFS, envelope correlation ${found[envelope]}," \
       "${found[exact]} sample-exact; ${found[pieces]} pieces, $gaps_ms ms of silence between them;" \
       "playing frame $played then, qm7 believed $heard: offset $offset ms;" \
       "the machine stood still for $stalled_ms ms (at most $stall_longest_ms ms at once)"
  if ! awk -v e="${found[envelope]}" 'BEGIN { exit !(e >= 0.95) }'; then
    echo "FAIL: the recording does not follow the music's envelope"; fail=1
  fi
  if [ "$gaps_ms" -gt $((100 + stalled_ms)) ]; then
    echo "FAIL: the sound server ran dry for $gaps_ms ms (${found[pieces]} pieces of music)," \
         "more than 100 ms beyond the $stalled_ms ms the machine stood still"; fail=1
  fi
  if ! awk -v l="${found[level]}" 'BEGIN { exit !(l > -40) }'; then
    echo "FAIL: the recorded music is nearly silent"; fail=1
  fi
  if ! awk -v o="$offset" 'BEGIN { exit !(o <= 12 && o >= -12) }'; then
    echo "FAIL: pictures and sound are $offset ms apart (more than 12 ms)"; fail=1
  fi
fi
if [ "$fail" != 0 ]; then
  echo "-- qm7's standard error:"
  cat "$work/stderr"
fi
exit $fail

#!/usr/bin/python3
"""browser_test.py — the web build in a browser engine.

  tests/web/browser_test.py ROOT OUT [--engine chromium|firefox|webkit]
                            [--port 8180] [--no-trace] [--loads N]
                            [--native BUILD]

ROOT is the source tree (build/web and build/web-cmake are used from it);
BUILD is the native build whose qm7-capture and data the browser's frames
are compared with (build/release unless given). OUT receives the screenshots, the browser's trace and a
summary (figures.txt). Serves the page on 127.0.0.1 and drives the engine
through its adapter (tests/web/browsers.py): Chromium headless, Firefox and
WebKit as real full-screen windows on the X server in DISPLAY beside the
sound server in PULSE_SERVER (run them under tests/support/x_session.sh with
openbox and tests/support/sound_server.sh). Checks:
  page     loads without console errors; Play starts it; the picture is a
           centred 4:3 rectangle, black around it, and changes between two
           shots; F and Escape work without a click on the picture, and
           Escape ends it with the "played" notice; frames per second and
           the page's main thread's busy share while playing;
  audio    the worklet receives frames and plays them at the output's own
           pace (that pace against the wall clock is reported), and the
           position the timeline reads is where the module is heard; the
           same through the script processor (no worklet) and at 48000 Hz
           (a browser that refuses 44100); the pictures pause without the
           focus while the music plays on;
  slow     an output whose clock starts 2.5 s after Play: pictures before
           it, the music waiting at its start, "Starting sound…", then it
           plays and is heard where the timeline reads it;
  no sound an audio context whose clock never runs: "Starting sound…", then
           "Can't initialize device" (status 1) once the limit has passed;
           the same in Firefox started with no sound server to reach;
  focus    (Chromium) ?autoplay=1 in a background tab starts inactive and
           runs once the tab comes to the front;
  start-up five loads: every one plays; the first main-loop frame after
           Play (qm7Stats.firstFrameMs), the audio clock, and where the time
           went (figures);
  look     at 1920x1080 the checkerboard test frame (?testframe=checker)
           shows every source pixel 4.5 screen pixels wide and tall, within
           a quarter pixel (tests/support/footprint.py);
  bad data a missing qm7.dat and a truncated qm7.it show the message overlay;
  trace    the capture tool's frame-exact run, built for the browser, keeps
           the timeline of the golden trace exactly; frame hashes are
           compared and sampled frames that differ stay within 2 per channel.
--loads N measures only: N loads of the page (how many play, first frames)
and N of the folder without qm7.dat (how often the message names it).
Exit status 0 when every check passes. Needs python3-websocket and python3-pil.
The checks are tests/web/web_checks.py, the measurements tests/web/web_bench.py
and the server tests/web/web_server.py; this file runs them.
"""
import argparse
import os
import shutil
import sys
import tempfile

from browsers import start_browser
from web_bench import bench_present
from web_checks import (FAILURES, FIGURES, check, figure, golden_rows, test_background_tab,
                        test_bad_data, test_fallbacks, test_look, test_no_audio,
                        test_no_sound_server, test_page, test_slow_audio, test_startup,
                        test_trace)
from web_server import Server
import trace_compare  # noqa: E402  (the golden runs; web_checks put tests/support on the path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('root')
    parser.add_argument('out')
    parser.add_argument('--engine', choices=('chromium', 'firefox', 'webkit'), default='chromium')
    parser.add_argument('--port', type=int, default=8180)
    parser.add_argument('--no-trace', action='store_true')
    parser.add_argument('--loads', type=int, default=0,
                        help='measure only: N loads of the page and of the folder without qm7.dat')
    parser.add_argument('--bench-present', action='store_true',
                        help='measure only: the ways of putting the frame on screen')
    parser.add_argument('--native', help='the native build with qm7-capture and the data '
                        '(default: ROOT/build/release)')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    os.makedirs(args.out, exist_ok=True)
    golden = golden_rows()
    server = Server(root, args.port)
    base = f'http://127.0.0.1:{args.port}'
    profile = tempfile.mkdtemp(prefix=f'qm7-{args.engine}-')
    print(f'== {args.engine}', flush=True)
    browser = start_browser(args.engine, args.port + 1, profile)
    try:
        if args.bench_present:
            bench_present(browser, base, args.out, root)
        elif args.loads:
            played, _ = test_startup(browser, server, base, args.loads)
            figure(f'loads that played: {played} of {args.loads}')
            test_bad_data(browser, base, args.out, args.loads)
        else:
            sizes = sum(os.path.getsize(os.path.join(root, 'build', 'web', n))
                        for n in os.listdir(os.path.join(root, 'build', 'web')))
            figure(f'download size: {sizes} bytes ({sizes / 1048576:.2f} MiB)')
            check(sizes <= 2.5 * 1048576, 'the page downloads at most 2.5 MiB')
            test_page(browser, server, base, args.out, golden)
            test_look(browser, base, args.out, root)
            test_fallbacks(browser, base, args.out, golden)
            test_slow_audio(browser, base, args.out, golden)
            test_no_audio(browser, base, args.out)
            if args.engine == 'firefox':
                test_no_sound_server(args.engine, args.port + 2, base, args.out)
            if args.engine == 'chromium':
                test_background_tab(args.port + 2, base)
            test_startup(browser, server, base)
            test_bad_data(browser, base, args.out)
            if not args.no_trace:
                native = os.path.abspath(args.native or os.path.join(root, 'build', 'release'))
                # Every golden run: whole ticks and smooth motion alike.
                for name, run_args in trace_compare.golden_runs():
                    test_trace(browser, server, base, args.out, native, name, run_args)
    finally:
        browser.close()
        server.close()
        shutil.rmtree(profile, ignore_errors=True)
    with open(os.path.join(args.out, 'figures.txt'), 'w') as f:
        f.write('\n'.join(FIGURES) + '\n')
    if FAILURES:
        print(f'{len(FAILURES)} web checks failed in {args.engine}')
        return 1
    print(f'all web checks passed in {args.engine}')
    return 0


if __name__ == '__main__':
    sys.exit(main())

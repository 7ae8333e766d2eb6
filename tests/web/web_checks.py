#!/usr/bin/python3
"""web_checks.py — the checks of the web build in a browser engine, as
tests/web/browser_test.py runs them (its top lists what each one holds the
page to), and how their results are kept: check() and figure() print each
one and keep failures and figures for the summary.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

from PIL import ImageChops


SUPPORT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'support')
sys.path.insert(0, SUPPORT)
import trace_compare  # noqa: E402  (the golden runs and the rule a trace is held to)
from browsers import DevTools, start_browser  # noqa: E402  (one adapter per protocol)

FAILURES = []
FIGURES = []


def check(ok, what):
    print(('ok    ' if ok else 'FAIL  ') + what, flush=True)
    if not ok:
        FAILURES.append(what)
    return ok


def figure(text):
    print('      ' + text, flush=True)
    FIGURES.append(text)


# ---- golden trace
# The run whose timeline the page's heard positions are held to (a steady
# 60 fps run: its pass n is polled at (n + 1) / 60 s).
GOLDEN_RUN = 'steady-60fps'


def golden_rows():
    """The golden run's lines after the header, each a list of its fields."""
    return trace_compare.trace_lines(trace_compare.golden_trace(GOLDEN_RUN))[1:]


def golden_time_of(rows, order, row):
    """Seconds of module time at which the 60 fps golden run first polled this position."""
    for r in rows:
        if int(r[1]) == order and int(r[2]) == row:
            return (int(r[0]) + 1) / 60.0
    return None


# ---- the checks
def lit_pixels(image):
    """How many pixels of an RGB image are not black."""
    r, g, b = image.split()
    return image.width * image.height - ImageChops.lighter(ImageChops.lighter(r, g), b).histogram()[0]


def black_around(shot, rect):
    """Every 7th pixel across and down outside the rectangle is black."""
    left, top, w, h = (round(v) for v in rect)
    px = shot.load()
    return all(px[x, y] == (0, 0, 0) for x in range(0, shot.width, 7) for y in range(0, shot.height, 7)
               if not (left - 1 <= x <= left + w and top - 1 <= y <= top + h))


def shows_picture(rect):
    """A shot shows the picture in `rect`: black around it, something in it."""
    left, top, w, h = (round(v) for v in rect)
    return lambda shot: (black_around(shot, rect) and
                         shot.crop((left, top, left + w, top + h)).getbbox() is not None)


def picture_checks(shot, rect, width, height):
    """The canvas is a centred 4:3 rectangle; around it black, inside a picture."""
    left, top, w, h = (round(v) for v in rect)
    check(abs(w * 3 - h * 4) <= 4, f'picture is 4:3 ({w}x{h})')
    check(abs(left - (width - w) // 2) <= 1 and abs(top - (height - h) // 2) <= 1,
          f'picture centred (at {left},{top} in {width}x{height})')
    check(w == width or h == height, 'picture as large as the window allows')
    check(black_around(shot, rect), 'black around the picture')
    inside = shot.crop((left, top, left + w, top + h))
    check(inside.getbbox() is not None, 'the picture is not blank')
    return inside


# The canvas is laid out for the window's size: the largest centred 4:3
# rectangle (picture_checks checks the same on the rectangle it reads).
LAID_OUT = ("(() => { const r = document.getElementById('screen').getBoundingClientRect();"
            " const w = Math.min(innerWidth, innerHeight * 4 / 3), h = Math.min(innerHeight, innerWidth * 3 / 4);"
            " return Math.abs(r.width - w) <= 1 && Math.abs(r.height - h) <= 1 &&"
            " Math.abs(r.left - (innerWidth - w) / 2) <= 1 && Math.abs(r.top - (innerHeight - h) / 2) <= 1; })()")


def canvas_rect(browser):
    return browser.js("(() => { const r = document.getElementById('screen').getBoundingClientRect();"
                      " return [r.left, r.top, r.width, r.height]; })()")


def open_and_play(browser, url):
    """Opens the page, presses Play, waits for the main loop's first frame."""
    browser.open(url)
    check(browser.wait_for("!document.getElementById('play').disabled", 60), f'{url}: Play is offered')
    browser.click('#play')
    return check(browser.wait_for('qm7Stats.firstFrameMs >= 0', 20), f'{url}: Play starts the demo')


HEARD = ('({heard: qm7Page.heardFrames(), position: qm7Page.position(),'
         ' played: qm7Stats.audioPlayed, clock: qm7Page.outputSeconds(), t: performance.now()})')


def audio_checks(browser, golden, kind, rate, first, seconds=3):
    """The output plays at `rate` through `kind`, fed at its own pace, and the position
    the timeline reads is where the module is heard (by the golden run's
    timing of that position). `first` is a sample taken `seconds` before."""
    later = browser.js(HEARD)
    stats = browser.js('qm7Stats')
    check(stats['audioKind'] == kind and stats['audioRate'] == rate,
          f"music through the {kind} at {rate} Hz ({stats['audioKind']}, {stats['audioRate']} Hz)")
    check(stats['audioChunks'] > 0 and later['played'] > first['played'],
          f"the output received {stats['audioChunks']} chunks and plays them")
    # The page must keep the output fed at the output's own pace. That pace
    # is the output's: headless Chromium's stand-in device skips the time the
    # machine stood still (with the browser stopped 80 ms of every 500 ms its
    # clock ran at 0.82 of the wall clock, and the page fed it at 1.00 of its
    # own), so it is reported, not held to the wall clock.
    clock = later['clock'] - first['clock']
    wall = (later['t'] - first['t']) / 1000
    speed = (later['played'] - first['played']) / rate / max(clock, 1e-9)
    check(0.8 < speed < 1.2, f'the output plays the music at its own pace ({speed:.2f}x)')
    figure(f"the output's clock ran {clock:.2f} s in {wall:.2f} s of wall time ({clock / wall:.2f}x)")
    for s in (first, later):
        order, row = s['position'] & 0xFFFF, s['position'] >> 16
        heard = s['heard'] / rate
        at = golden_time_of(golden, order, row)
        check(at is not None and abs(at - heard) < 0.3,
              f'position order {order} row {row} heard at {heard:.2f} s of music '
              f'(the golden run reaches it at {at if at is None else round(at, 2)} s)')


def frames_stop(browser, timeout=5):
    """Waits, within `timeout` seconds, until the page's frame count holds
    between two readings a quarter of a second apart (a frame already under
    way when the page lost the focus may still be presented)."""
    end = time.time() + timeout
    frames = browser.js('qm7Stats.frames')
    while time.time() < end:
        browser.pump(0.25)
        now = browser.js('qm7Stats.frames')
        if now == frames:
            return True
        frames = now
    return False


def pause_checks(browser, rate):
    """Focus away: the pictures stop, the music goes on; focus back: both run."""
    browser.js("document.getElementById('screen').blur()")
    stopped = frames_stop(browser)
    away = browser.js('[qm7Stats.frames, qm7Stats.audioPlayed]')
    browser.pump(1.5)
    later = browser.js('[qm7Stats.frames, qm7Stats.audioPlayed]')
    # At least half of the 1.5 s: the output's own pace is checked elsewhere,
    # and a stalled machine holds it back here too.
    check(stopped and later[0] == away[0] and later[1] > away[1] + rate // 2,
          f'canvas without focus: pictures pause ({later[0] - away[0]} frames), music plays on '
          f'({(later[1] - away[1]) / rate:.2f} s of it in 1.5 s)')
    browser.js("document.getElementById('screen').focus()")
    check(browser.wait_for(f'qm7Stats.frames > {later[0]}', 5), 'focus back: the pictures run again')


def escape_checks(browser, out, name):
    errors = browser.all_errors()
    check(not errors, 'no console errors: ' + '; '.join(errors[:5]))
    browser.key('Escape')
    check(browser.wait_for('qm7Stats.status === 0', 10), 'Escape ends the demo (status 0)')
    check(browser.js("!document.getElementById('ended').hidden"), 'the page says it was played')
    browser.screenshot(os.path.join(out, name))


def playing_figures(browser, seconds, counter='qm7Stats.frames'):
    """Frames per second and the page's main thread's busy share over `seconds`."""
    stalls = tempfile.NamedTemporaryFile('r', suffix='.stalls')
    probe = subprocess.Popen([sys.executable, os.path.join(SUPPORT, 'stall_probe.py'), stalls.name])
    try:
        cpu0, wall0, frames0 = browser.main_thread_seconds(), time.time(), browser.js(counter)
        browser.pump(seconds)
        cpu1, wall1, frames1 = browser.main_thread_seconds(), time.time(), browser.js(counter)
    finally:
        probe.terminate()
        probe.wait()
    words = stalls.read().split()
    stalled_ms = int(words[1]) if len(words) > 1 else 0
    fps = (frames1 - frames0) / (wall1 - wall0)
    busy = browser.busy_share(cpu0, cpu1, wall1 - wall0)
    figure(f'frames per second while playing: {fps:.1f} (the machine stood still for {stalled_ms} ms'
           f' of those {wall1 - wall0:.1f} s: tests/support/stall_probe.py)')
    figure(f'page main thread busy: {100 * busy:.0f}% of one core (its CPU time, /proc); the browser'"'"'s threads in all:'
           f' {100 * browser.all_share(cpu0, cpu1, wall1 - wall0):.0f}% of one core')
    return fps, busy


def test_page(browser, server, base, out, golden):
    browser.open(base + '/web/index.html')
    check(browser.wait_for("!document.getElementById('play').disabled", 60), 'Play is offered')
    offered = time.time()
    left, top, w, h = (round(v) for v in canvas_rect(browser))
    button = browser.js("(() => { const r = document.getElementById('play').getBoundingClientRect();"
                        " return [r.left, r.top, r.right, r.bottom]; })()")

    def black_frame_with_button(shot):
        return (black_around(shot, (left, top, w, h)) and
                lit_pixels(shot.crop((left, top, left + w, top + h))) < w * h // 4 and
                shot.crop(tuple(round(v) for v in button)).getbbox() is not None)
    # The page is black from its first paint (index.html); the screen may
    # take a while to show it (a WebKitGTK started cold: up to 4.1 s after
    # Play was offered, and 11.3 s with one core kept busy, the shots
    # included).
    shown, _ = browser.screen_shows(os.path.join(out, 'web-before-play.png'), black_frame_with_button, 20)
    check(shown, 'before Play: a black frame with the Play button')
    figure(f'the screen showed the page {time.time() - offered:.1f} s after Play was offered')

    browser.click('#play')
    check(browser.wait_for('qm7Stats.firstFrameMs >= 0', 20), 'Play starts the demo')
    figure('first load in a fresh browser, Play to the first main-loop frame: '
           f"{browser.js('qm7Stats.firstFrameMs'):.0f} ms")
    check(browser.wait_for('qm7Stats.audioStartMs >= 0', 10), 'the audio clock runs')
    figure(f"first load, Play to the audio clock running: {browser.js('qm7Stats.audioStartMs'):.0f} ms")
    # The keyboard reaches the demo without a click on the picture.
    size = browser.js('[window.innerWidth, window.innerHeight]')
    windowed = browser.js(HEARD)
    browser.key('f')
    check(browser.wait_for('document.fullscreenElement !== null', 5), 'F goes full screen')
    check(browser.exit_fullscreen(size), 'and back to the window')
    # The page lays the picture out again on its next resize event, and the
    # screen shows it a composited picture later (WebKitGTK at 7 frames a
    # second was seen a layout behind the window's new size).
    browser.wait_for(LAID_OUT, 5)
    width, height = browser.js('[window.innerWidth, window.innerHeight]')
    rect = canvas_rect(browser)
    _, shot_a = browser.screen_shows(os.path.join(out, 'web-playing-1.png'), shows_picture(rect), 10)
    browser.pump(3)
    _, shot_b = browser.screen_shows(os.path.join(out, 'web-playing-2.png'), shows_picture(rect), 10)
    a = picture_checks(shot_a, rect, width, height)
    b = picture_checks(shot_b, rect, width, height)
    check(list(a.getdata()) != list(b.getdata()), 'the picture changes between two shots')
    # The music is held to its pace in steady play, after the window has
    # settled and with no screen grabs under way (each is a full-screen
    # ffmpeg run); how much played meanwhile is reported.
    sample0 = browser.js(HEARD)
    figure(f"full screen and back, and the shots: {(sample0['played'] - windowed['played']) / 44100:.2f} s"
           f" of music played in {sample0['clock'] - windowed['clock']:.2f} s of the output's clock")
    browser.pump(3)
    audio_checks(browser, golden, 'worklet', 44100, sample0)
    playing_figures(browser, 3)
    pause_checks(browser, 44100)
    escape_checks(browser, out, 'web-after-escape.png')


def test_fallbacks(browser, base, out, golden):
    """The script processor (no worklet), and a browser that refuses 44100 Hz."""
    for flag, kind, rate, pause in (('script', 'script-processor', 44100, True),
                                    ('rate48000', 'worklet', 48000, False)):
        print(f'-- ?testaudio={flag}', flush=True)
        if not open_and_play(browser, f'{base}/web/index.html?testaudio={flag}'):
            continue
        browser.wait_for('qm7Stats.audioStartMs >= 0', 10)
        browser.pump(3)
        first = browser.js(HEARD)
        browser.pump(3)
        audio_checks(browser, golden, kind, rate, first)
        browser.screenshot(os.path.join(out, f'web-playing-{flag}.png'))
        if pause:
            pause_checks(browser, rate)
        escape_checks(browser, out, f'web-after-escape-{flag}.png')


NOTICE = "(() => { const n = document.getElementById('notice'); return n.hidden ? '' : n.textContent; })()"


def test_slow_audio(browser, base, out, golden):
    """An output whose clock starts 2.5 s after Play: the pictures start at
    once and the music waits at its start; "Starting sound…" shows meanwhile;
    then the music plays and is heard where the timeline reads it."""
    if not open_and_play(browser, f'{base}/web/index.html?testaudio=slow2500'):
        return
    # The notice shows from half a second after Play until the clock runs
    # (2.5 s and more): with it on, the pictures run and the music waits.
    browser.wait_for(f'{NOTICE} !== "" || qm7Stats.audioStartMs >= 0', 10)
    notice, stats, position = browser.js(f'[{NOTICE}, qm7Stats, qm7Page.position()]')
    waits = stats['audioStartMs'] < 0 and position == 0
    # The stand-in's clock cannot run before 2.5 s: a first picture before
    # 2.4 s is the pictures starting ahead of the sound (WebKitGTK without a
    # GPU, on a busy machine, took up to 1.2 s for its first).
    check(0 <= stats['firstFrameMs'] < 2400 and waits,
          f"slow sound: pictures from {stats['firstFrameMs']:.0f} ms after Play, the music waits at its start")
    check(notice == 'Starting sound…', f'slow sound: the page says "{notice}"')
    browser.screenshot(os.path.join(out, 'web-slow-audio.png'))
    check(browser.wait_for('qm7Stats.audioStartMs >= 0', 10), 'slow sound: the clock runs')
    stats = browser.js('qm7Stats')
    # The engine's own clock start comes on top of the stand-in's 2.5 s
    # (Firefox's alone took up to 2.4 s): before the limit, it plays.
    check(2400 <= stats['audioStartMs'] < 8000 and stats['status'] is None and not browser.js(NOTICE),
          f"slow sound: it plays from {stats['audioStartMs']:.0f} ms after Play, the notice gone")
    browser.pump(3)
    first = browser.js(HEARD)
    browser.pump(2)
    audio_checks(browser, golden, 'worklet', 44100, first)
    escape_checks(browser, out, 'web-after-escape-slow.png')


def test_no_audio(browser, base, out, flag='testaudio=stuck', what='no sound', shot='web-no-audio.png'):
    """An output whose clock never runs: "Starting sound…", then the
    program's own message and status 1 once the limit has passed."""
    browser.open(f'{base}/web/index.html?{flag}')
    check(browser.wait_for("!document.getElementById('play').disabled", 60), f'{what}: Play is offered')
    browser.click('#play')
    # The notice shows half a second after Play, until the page gives up.
    browser.wait_for(f'{NOTICE} !== "" || qm7Stats.status !== null', 10)
    notice = browser.js(NOTICE)
    check(notice == 'Starting sound…', f'{what}: the page says "{notice}"')
    ended = browser.wait_for('qm7Stats.status !== null', 15)
    stats = browser.js('qm7Stats')
    text = browser.js("document.getElementById('message').textContent")
    shown = browser.js("!document.getElementById('message-box').hidden")
    check(ended and stats['status'] == 1, f"{what}: the program ends with status {stats['status']}")
    check(shown and text == "Can't initialize device" and not browser.js(NOTICE),
          f'{what}: the overlay says "{text}"')
    check(7900 <= stats['audioStartMs'] <= 9500, f"{what}: given up {stats['audioStartMs']:.0f} ms after Play"
          f" ({stats['frames']} frames; last steps {stats['startup'][-3:]})")
    browser.screenshot(os.path.join(out, shot))


def test_no_sound_server(engine, port, base, out):
    """The browser started without a sound server to reach (Firefox's clock
    then never runs, so the page can tell): the same as the stuck stand-in."""
    profile = tempfile.mkdtemp(prefix=f'qm7-{engine}-')
    env = dict(os.environ, PULSE_SERVER='unix:' + os.path.join(profile, 'no-server'))
    browser = start_browser(engine, port, profile, env=env)
    try:
        test_no_audio(browser, base, out, '', 'no sound server', 'web-no-sound-server.png')
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def test_background_tab(port, base):
    """?autoplay=1 in a tab behind another, in a browser that lets sound start
    without a click: inactive from the start (no main-loop frames), running
    once the tab comes to the front, paused again when the picture loses the
    focus."""
    profile = tempfile.mkdtemp(prefix='qm7-chromium-')
    browser = DevTools(port, profile, flags=['--autoplay-policy=no-user-gesture-required'])
    tab = None
    try:
        tab, _ = browser.open_background_tab(base + '/web/index.html?autoplay=1')
        started = tab.wait_for("typeof qm7Stats !== 'undefined' && qm7Stats.activeAtStart !== null", 30)
        tab.pump(1)
        stats = tab.js('qm7Stats')
        check(started and stats['activeAtStart'] is False and stats['status'] is None,
              f"background tab: starts inactive (active {stats['activeAtStart']}, "
              f"status {stats['status']})")
        check(stats['firstFrameMs'] < 0, f"background tab: no frames while hidden ({stats['frames']})")
        tab.send('Page.bringToFront')
        check(tab.wait_for('qm7Stats.firstFrameMs >= 0', 10), 'background tab: runs in front')
        tab.js("document.getElementById('screen').blur()")
        stopped = frames_stop(tab)
        away = tab.js('qm7Stats.frames')
        tab.pump(1)
        check(stopped and tab.js('qm7Stats.frames') == away, 'background tab: then pauses on the next blur')
        errors = tab.all_errors()
        check(not errors, 'background tab: no console errors: ' + '; '.join(errors[:5]))
    finally:
        if tab:
            tab.close()
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def test_startup(browser, server, base, loads=5):
    """Loads in a row: Play to the main loop's first frame and to the audio
    clock, and where the time went. Play fetches nothing: the page loads it
    all while it shows Play. Returns (played, first frames)."""
    firsts, clocks, played = [], [], 0
    for _ in range(loads):
        browser.open(base + '/web/index.html')
        check(browser.wait_for("!document.getElementById('play').disabled", 60), 'Play is offered')
        clicked = time.time()
        browser.click('#play')
        if not check(browser.wait_for('qm7Stats.firstFrameMs >= 0', 20), 'Play starts the demo'):
            continue
        plays = browser.wait_for('qm7Stats.audioStartMs >= 0 && qm7Page.position() !== 0', 15)
        stats = browser.js('qm7Stats')
        check(plays and stats['status'] is None and not stats['messages'],
              f"the music plays (clock {stats['audioStartMs']:.0f} ms after Play, messages {stats['messages']})")
        played += plays and stats['status'] is None
        firsts.append(stats['firstFrameMs'])
        clocks.append(stats['audioStartMs'])
        late = [path for at, path in server.requests if at > clicked]
        check(not late, f'everything is fetched before Play (after it: {late})')
    if not firsts:
        return played, firsts
    median = sorted(firsts)[len(firsts) // 2]
    figure(f'Play to the first main-loop frame (qm7Stats.firstFrameMs), {loads} loads: ' +
           ', '.join(f'{ms:.0f}' for ms in firsts) + f' ms; median {median:.0f} ms')
    figure(f'Play to the audio clock running, {loads} loads: ' + ', '.join(f'{ms:.0f}' for ms in clocks) + ' ms')
    figure('start-up of the last load, ms after Play: ' +
           ', '.join(f'{name} {ms:.1f}' for name, ms in stats['startup']))
    return played, firsts


def test_look(browser, base, out, root):
    """The checkerboard test frame on a 1920x1080 page: every source pixel
    the same size (4.5 screen pixels) after the page's last scaling step."""
    if not browser.real_window:
        browser.set_size(1920, 1080)
    try:
        open_and_play(browser, base + '/web/index.html?testframe=checker')
        # The full-screen button leaves the picture's corner after 3 s.
        check(browser.wait_for("document.getElementById('fullscreen').hidden", 10),
              'look: the full-screen button leaves the picture')
        # Then the screen holds the still test frame where the page put it,
        # composited at its final size (two shots alike).
        browser.wait_for(LAID_OUT, 5)
        left, top, w, h = (round(v) for v in canvas_rect(browser))
        path = os.path.join(out, 'web-look-checker.png')
        settled, _ = browser.screen_shows(path, lambda shot: black_around(shot, (left, top, w, h)), 20,
                                          still=True)
        check(settled, f'look: the screen holds a still picture at {w}x{h} at {left},{top}')
        # WebKitGTK, compositing through OpenGL as it does by default (Mesa's
        # software renderer without a GPU), scales a canvas that changes every
        # frame with its fastest filter (nearest), whatever the page asks:
        # there every source pixel is 4 or 5 whole screen pixels, held to that
        # (within 0.5). Without compositing (WEBKIT_DISABLE_COMPOSITING_MODE=1)
        # it scales smoothly, 4.435..4.565.
        tolerance = 0.5 if browser.name == 'webkit' else 0.25
        measured = subprocess.run(
            ['/usr/bin/python3', os.path.join(root, 'tests', 'support', 'footprint.py'), 'check',
             path, '--tolerance', str(tolerance)], capture_output=True, text=True)
        for line in measured.stdout.splitlines():
            figure('look: ' + line)
        check(measured.returncode == 0 and 'picture 1440x1080 at 240,0 ' in measured.stdout,
              f'look: 1440x1080 at 240,0, every source pixel 4.5 screen pixels within {tolerance}')
        browser.key('Escape')
        check(browser.wait_for('qm7Stats.status === 0', 10), 'look: Escape ends it (status 0)')
    finally:
        if not browser.real_window:
            browser.set_size(None, None)


def test_bad_data(browser, base, out, loads=1):
    """Bad data ends start-up with its message, every time. Opened with
    ?autoplay=1: this browser starts sound only after a click, so Play stays
    offered first."""
    for variant, expected in (('missing-dat', "Can't load the data file"),
                              ('truncated-it', "Can't play the file")):
        named = 0
        for _ in range(loads):
            browser.open(f'{base}/{variant}/index.html?autoplay=1')
            offered = browser.wait_for("qm7Stats.loadedMs >= 0 && !document.getElementById('play').disabled"
                                       " && !document.getElementById('start').hidden", 30)
            check(offered and browser.js('qm7Stats.status === null'),
                  f'{variant}: autoplay without a click offers Play again')
            browser.click('#play')
            shown = browser.wait_for("!document.getElementById('message-box').hidden", 30)
            text = browser.js("document.getElementById('message').textContent") if shown else ''
            named += check(shown and expected in text, f'{variant}: the overlay says "{text}"')
        if loads > 1:
            figure(f'{variant}: the message named the fault in {named} of {loads} loads')
        shot = browser.screenshot(os.path.join(out, f'web-{variant}.png'))
        box = browser.js("(() => { const r = document.getElementById('message-box')"
                         ".getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; })()")
        check(shot.crop(tuple(round(v) for v in box)).getbbox() is not None,
              f'{variant}: the message is on screen, not a blank page')


def run_trace_page(browser, server, base, dump, run_args):
    """One frame-exact run in the browser with a golden run's arguments; the
    parsed 'done' report, or None."""
    with server.cond:
        server.reports.clear()
    started = time.time()
    args = urllib.parse.quote(' '.join(run_args))
    browser.open(f'{base}/tests/trace.html?dump={dump}&args={args}')
    done = None
    while done is None and time.time() - started < 1500:
        done = server.wait_report('done', 5)
        browser.pump(0.01)
    return json.loads(done) if done is not None else None


def compare_dumps(server, build, dump, run_args):
    """The browser's dumps of the passes in `dump` against the native
    build's of the same run (trace_compare.Frames): its qm7-capture on its
    data, as scripts/update-golden.sh and the Wine checks run them."""
    native = tempfile.mkdtemp(prefix='qm7-native-dumps-')
    try:
        subprocess.run([os.path.join(build, 'tools', 'capture', 'qm7-capture'),
                        '--data', os.path.join(build, 'data'), *run_args,
                        '--dump-frames', dump, '--dump-dir', native], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pairs = []
        for name in sorted(os.listdir(native)):
            web = server.reports.get(name)
            if web is None:
                continue
            with open(os.path.join(native, name), 'rb') as f:
                pairs.append((f.read(), web))
        return trace_compare.Frames(pairs)
    finally:
        shutil.rmtree(native, ignore_errors=True)


def test_trace(browser, server, base, out, build, name, run_args):
    """One golden run (tests/golden/runs.txt) played frame-exact in the
    browser against its trace."""
    print(f'-- golden run {name}', flush=True)
    golden_text = trace_compare.golden_trace(name)
    golden = trace_compare.trace_lines(golden_text)[1:]
    every = 100
    dump = ','.join(str(p) for p in range(0, len(golden), every))
    result = run_trace_page(browser, server, base, dump, run_args)
    if not check(result is not None, f'the browser finished the frame-exact run {name}'):
        return
    check(result['status'] == 0, f"the capture run ended with status 0 ({result['status']})")
    figure(f"browser frame-exact run {name}: {result.get('seconds', 0):.0f} s for the whole demo")
    trace = server.reports.get('trace', b'').decode()
    with open(os.path.join(out, f'web-{name}.trace'), 'w') as f:
        f.write(trace)
    rows = trace_compare.trace_lines(trace)[1:]
    check(len(rows) == len(golden), f'{len(rows)} frames, the golden run has {len(golden)}')
    timeline = trace_compare.Timeline(golden_text, trace)
    check(timeline.ok, f'timeline (position, scene, event, ticks) identical on '
          f'{timeline.same_timeline} of {len(golden)} frames')
    differ, same = timeline.differing, timeline.same
    figure(f'identical frame hashes: {same} of {len(golden)} ({100 * same / max(1, len(golden)):.2f}%)')

    frames = compare_dumps(server, build, dump, run_args)
    check(frames.compared == len(range(0, len(golden), every)), f'{frames.compared} sampled frames compared')
    figure(f'sampled frames (every {every}th): {frames.differing} of {frames.compared} differ, '
           f'largest difference {frames.worst} per channel')
    check(frames.ok, f'sampled frames within {trace_compare.FRAME_TOLERANCE} per channel (largest {frames.worst})')
    if differ:
        # A second run dumps frames whose hash differs (up to 60 of them, spread out).
        picked = ','.join(str(p) for p in trace_compare.spread(differ, 60))
        if run_trace_page(browser, server, base, picked, run_args) is None:
            check(False, 'the second browser run (dumps of differing frames) finished')
            return
        frames = compare_dumps(server, build, picked, run_args)
        figure(f'frames whose hash differs: {frames.differing} of {frames.compared} dumped, largest '
               f'difference {frames.worst} per channel, at most {frames.pixels} of 76800 pixels in one frame')
        # The effects take sine, cosine and arc tangent from kit/trig, so the
        # browser's maths library has no say: a differing frame is a fault,
        # tolerated only within 2 per channel.
        check(frames.compared > 0 and frames.ok, f'frames whose hash differs stay within 2 per channel '
              f'(largest {frames.worst}, at most {frames.pixels} pixels in one frame)')
    check(same >= 0.99 * len(golden), 'at least 99% of the frame hashes identical')

#!/usr/bin/python3
"""web_bench.py — measurements of the web build, not checks
(tests/web/browser_test.py --bench-present): the ways the page can put a
frame on screen, each timed and looked at.
"""
import os
import subprocess

from web_checks import figure, playing_figures


def bench_present(browser, base, out, root, ways=('2d', 'bitmap', 'two', 'webgl', 'small')):
    """Measures only: the page's last step alone (tests/web/present.html), each
    way, on a 1920x1080 page: frames per second, the main thread's busy share,
    and the look of the checkerboard through it (footprint.py)."""
    if not browser.real_window:
        browser.set_size(1920, 1080)
    for way in ways:
        browser.open(f'{base}/tests/present.html?way={way}')
        browser.pump(2)
        fps, busy = playing_figures(browser, 5, 'bench.frames')
        path = os.path.join(out, f'present-{way}-checker.png')
        browser.open(f'{base}/tests/present.html?way={way}&frame=checker')
        browser.screen_shows(path, lambda shot: True, 10, still=True)
        measured = subprocess.run(
            ['/usr/bin/python3', os.path.join(root, 'tests', 'support', 'footprint.py'), 'check', path],
            capture_output=True, text=True)
        look = ' / '.join(measured.stdout.splitlines()[:3])
        figure(f'present {way}: {fps:.1f} fps, main thread {100 * busy:.0f}%, error {browser.js("bench.error")!r};'
               f' look {"ok" if measured.returncode == 0 else "FAILS"}: {look}')
    if not browser.real_window:
        browser.set_size(None, None)

#!/usr/bin/env python3
"""stall_probe.py OUT — how long this machine stood still while a test ran.

Sleeps a millisecond at a time until it gets SIGTERM or SIGINT, and adds up
how late each wake-up came past 5 ms. A virtual machine whose processors are
taken away now and then (seen here: 10-126 ms about every half second, 13 %
of the time, with no steal time reported) schedules no program for that
long, and any sound stream with less than that buffered runs dry, the test's
or not. Writes "stalled_ms N longest_ms M" to OUT when it ends."""
import signal
import sys
import time

stop = False


def end(*_):
    global stop
    stop = True


signal.signal(signal.SIGTERM, end)
signal.signal(signal.SIGINT, end)
stalled = longest = 0.0
last = time.monotonic()
while not stop:
    time.sleep(0.001)
    now = time.monotonic()
    late = now - last - 0.001
    if late > 0.005:
        stalled += late
        longest = max(longest, late)
    last = now
with open(sys.argv[1], "w") as out:
    out.write(f"stalled_ms {stalled * 1000:.0f} longest_ms {longest * 1000:.0f}\n")

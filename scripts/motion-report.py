#!/usr/bin/env python3
"""motion-report.py — how evenly the pictures move, measured from the pictures.

Usage:
  scripts/motion-report.py [--build DIR] [--fps F ...] [--capture-args "ARGS"] [--credits N]

For each frame rate it runs qm7-capture over the whole demo (DIR defaults to
build/release; ARGS are added to every run, e.g. "--motion ticks") and prints
one row:
  - ticks per frame: the pattern of whole ticks the frames carried;
  - the credits' step: how far the scroll moved from one picture to the
    next, in 64ths of a picture row, found by matching each dumped credits
    picture against the scroll picture itself (qm7-pack extract) at every
    row and 256th of a row; mean, first values, and sd/mean over N pictures
    (default 400) from 12 s into the credits on (they open on black rows);
  - pictures that repeat the one before, per scene, leaving out each
    scene's first frame (it draws nothing by design) — a still picture
    inside a scene is motion the viewer does not see.
No GPU, no window: everything comes from the capture tool's trace and dumps.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

SCENE_NAMES = ["lens warp", "kaleidoscope"] + ["tunnel", "ripple"] * 6 + ["flying blobs", "frame cube", "credits",
                                                                         "quit"]


def read_trace(path):
    rows = []
    with open(path) as f:
        for line in f:
            if not line.strip() or not line[0].isdigit():
                continue
            p = line.split()
            rows.append({"pass": int(p[0]), "scene": int(p[3]), "ticks": int(p[5]), "hash": p[6]})
    return rows


def blend(a, b, q):
    # A picture row a at position q/256 of the way to row b, as the scroller
    # blends them (at q a multiple of 4 the same bytes as its 64ths).
    return [((x * (256 - q)) >> 8) + ((y * q) >> 8) for x, y in zip(a, b)]


def locate(frame_rows, picture, width, start_row, span=4):
    """Scroll position (row * 256 + q) of a dumped credits picture, searched
    from start_row on; None when no position matches."""
    sample_rows = range(0, 200, 5)
    best = None
    for r in range(max(start_row, 0), start_row + span):
        if (r + 201) * width > len(picture):
            break
        for q in range(256):
            miss = 0
            for y in sample_rows:
                a = picture[(r + y) * width:(r + y + 1) * width:7]
                b = picture[(r + y + 1) * width:(r + y + 2) * width:7]
                if blend(a, b, q) != frame_rows[y]:
                    miss += 1
                    if best is not None and miss >= best[0]:
                        break
            if best is None or miss < best[0]:
                best = (miss, r * 256 + q)
            if miss == 0:
                return r * 256 + q
    return best[1] if best and best[0] == 0 else None


def credits_steps(capture, data, fps, extra, first_pass, count, tmp, picture, seconds_in):
    dump = os.path.join(tmp, "dump")
    os.makedirs(dump, exist_ok=True)
    subprocess.run([capture, "--data", data, "--fps", str(fps), *extra, "--dump-frames",
                    f"{first_pass}-{first_pass + count}", "--dump-dir", dump,
                    "--frames", str(first_pass + count + 1)], check=True, stdout=subprocess.DEVNULL)
    positions = []
    # The scroll moves 18/64 row a tick: the first picture is searched for
    # around where that puts it.
    row_hint = int(seconds_in * 70 * 18 / 64) - 8
    span = 16
    for n in range(first_pass, first_pass + count + 1):
        with open(os.path.join(dump, f"frame-{n:06d}.bgra"), "rb") as f:
            raw = f.read()
        frame_rows = []
        for y in range(0, 200):
            line = raw[(20 + y) * 1280:(21 + y) * 1280]
            frame_rows.append(list(line[0:1280:4])[::7])
        pos = locate(frame_rows, picture, 320, row_hint, span)
        if pos is None:
            break
        row_hint, span = pos // 256, 4
        positions.append(pos)
        os.remove(os.path.join(dump, f"frame-{n:06d}.bgra"))
    return [(b - a) / 4.0 for a, b in zip(positions, positions[1:])]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(root, "build", "release"))
    ap.add_argument("--fps", type=int, nargs="+", default=[60, 70, 75, 120, 144, 240])
    ap.add_argument("--capture-args", default="")
    ap.add_argument("--credits", type=int, default=400)
    args = ap.parse_args()
    capture = os.path.join(args.build, "tools", "capture", "qm7-capture")
    pack = os.path.join(args.build, "tools", "pack", "qm7-pack")
    data = os.path.join(args.build, "data")
    extra = args.capture_args.split()
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([pack, "extract", os.path.join(data, "qm7.dat"), "scroll.bin", "-C", tmp], check=True,
                       stdout=subprocess.DEVNULL)
        with open(os.path.join(tmp, "scroll.bin"), "rb") as f:
            picture = f.read()
        for fps in args.fps:
            trace = os.path.join(tmp, "run.trace")
            subprocess.run([capture, "--data", data, "--fps", str(fps), *extra, "--trace", trace], check=True,
                           stdout=subprocess.DEVNULL)
            rows = read_trace(trace)
            pattern = [r["ticks"] for r in rows[200:212]]
            repeats = {}
            total = 0
            for prev, cur in zip(rows, rows[1:]):
                if cur["scene"] != prev["scene"]:
                    continue
                if cur["hash"] == prev["hash"]:
                    repeats[cur["scene"]] = repeats.get(cur["scene"], 0) + 1
                    total += 1
            first_credits = next(r["pass"] for r in rows if r["scene"] == 16)
            # The credits open on 200 black rows: their text is in view 12 s in.
            steps = credits_steps(capture, data, fps, extra, first_credits + int(fps * 12), args.credits, tmp,
                                  picture, 12)
            mean = statistics.mean(steps) if steps else float("nan")
            sd = statistics.pstdev(steps) if steps else float("nan")
            by_scene = ", ".join(f"{SCENE_NAMES[s]}({s}) {n}" for s, n in sorted(repeats.items()))
            print(f"{fps:g} fps: ticks per frame {','.join(map(str, pattern))}; "
                  f"credits step (64ths of a row) mean {mean:.3f}, sd/mean {sd / mean:.3f}, "
                  f"first {' '.join(f'{s:g}' for s in steps[:8])} ({len(steps)} steps); "
                  f"repeated pictures {total} of {len(rows)}: {by_scene or 'none'}")
            sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""The pictures beside bench/run.sh's table: frame time against sprite count
(engine, its per-sprite floor, the peer), the frame-start intervals of the
pacing run, and the whole games' CPU and peak memory against their peers. Written as PNG into the results folder; skipped with one
line when matplotlib is missing (bench/run.sh installs it)."""

import os
import statistics
import sys

FRAME_MS = 1000.0 / 60.0


def write(results, records):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as pyplot
    except ImportError:
        print("\n(no plots: python3-matplotlib is not installed)", file=sys.stderr)
        return
    written = [frame_time_plot(pyplot, results, records), interval_plot(pyplot, results, records),
               games_plot(pyplot, results, records)]
    names = [os.path.basename(path) for path in written if path]
    if names:
        print("\nPlots: " + ", ".join(names) + " (in %s)" % results)


def frame_time_plot(pyplot, results, records):
    series = {}
    for r in records:
        if r.get("bench") != "sprites":
            continue
        key = (r["size"], r["textures"], r["impl"])
        series.setdefault(key, {}).setdefault(r["count"], []).append(r["frame_ms_median"])
    if not series:
        return None
    sizes = sorted({k[0] for k in series}, reverse=True)
    figure, axes = pyplot.subplots(1, len(sizes), figsize=(6 * len(sizes), 4.5), squeeze=False)
    styles = {"engine": ("Plenko", "-o"), "floor": ("per-sprite GL floor", ":s"), "sfml": ("SFML", "--^"),
              "sfml_smooth": ("SFML, GL_LINEAR", "--v")}
    for axis, size in zip(axes[0], sizes):
        for (s, textures, impl), points in sorted(series.items()):
            if s != size or textures != 1 or impl not in styles:
                continue
            counts = sorted(points)
            label, style = styles[impl]
            axis.plot(counts, [statistics.median(points[n]) for n in counts], style, label=label)
        axis.axhline(FRAME_MS, color="grey", linewidth=0.8)
        axis.set_xscale("log")
        axis.set_yscale("log")
        axis.set_title("%d x %d sprites, one texture" % (size, size))
        axis.set_xlabel("sprites")
        axis.set_ylabel("frame time, ms (median; grey: 1/60 s)")
        axis.legend()
    return save(pyplot, figure, os.path.join(results, "frame-time-by-sprites.png"))


def interval_plot(pyplot, results, records):
    runs = [r for r in records if r.get("bench") == "pacing" and r.get("intervals_ms")]
    if not runs:
        return None
    # The first round of each program: more would hide one under the other.
    runs = [next(r for r in runs if r["impl"] == impl) for impl in dict.fromkeys(r["impl"] for r in runs)]
    figure, axis = pyplot.subplots(figsize=(10, 4))
    for run in runs:
        label = "Plenko" if run["impl"] == "engine" else "SFML, setFramerateLimit(60)"
        axis.plot(run["intervals_ms"], linewidth=0.7, label=label)
    axis.axhline(FRAME_MS, color="grey", linewidth=0.8)
    axis.set_xlabel("frame")
    axis.set_ylabel("interval between frame starts, ms")
    axis.set_title("Frame pacing, light scene (grey: 1/60 s)")
    axis.legend()
    return save(pyplot, figure, os.path.join(results, "frame-intervals.png"))


def games_plot(pyplot, results, records):
    """Per game: the median over rounds as a bar, each round as a dot, for
    the engine and its SFML copy; the budget (0.8 x and 1.0 x the peer's
    median) as a tick over the engine's bar."""
    runs = {}
    for r in records:
        if r.get("bench") == "games":
            runs.setdefault(r["game"], {}).setdefault(r["impl"], []).append(r)
    games = [g for g in ("skimmo", "catch") if g in runs] + sorted(g for g in runs if g not in ("skimmo", "catch"))
    if not games:
        return None
    figure, axes = pyplot.subplots(1, 2, figsize=(10, 4))
    width = 0.38
    for axis, (field, label, budget) in zip(axes, (("cpu_per_second", "CPU seconds per second", 0.8),
                                                   ("peak_rss_mb", "peak RSS, MB", 1.0))):
        for offset, impl, name, colour in ((-width / 2, "engine", "Plenko", "tab:blue"),
                                           (width / 2, "sfml", "SFML", "tab:orange")):
            for index, game in enumerate(games):
                values = [r[field] for r in runs[game].get(impl, [])]
                if not values:
                    continue
                x = index + offset
                axis.bar(x, statistics.median(values), width, color=colour, label=name if index == 0 else None)
                axis.plot([x] * len(values), values, "k.", markersize=4)
                peer = [r[field] for r in runs[game].get("sfml", [])]
                if impl == "engine" and peer:
                    limit = budget * statistics.median(peer)
                    axis.plot([x - width / 2, x + width / 2], [limit, limit], color="red", linewidth=1.5,
                              label="budget" if index == 0 else None)
        axis.set_xticks(range(len(games)))
        axis.set_xticklabels(games)
        axis.set_ylabel(label)
        axis.set_title("Whole games: %s (dots: rounds)" % label)
        axis.legend()
    return save(pyplot, figure, os.path.join(results, "games.png"))


def save(pyplot, figure, path):
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    pyplot.close(figure)
    return path

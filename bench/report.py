#!/usr/bin/env python3
"""Turns the results of bench/run.sh into one markdown table.

Usage: report.py RESULTS_DIR   (frames.jsonl and the Google Benchmark JSON
files math.json, churn.json, textures.json, text.json in it)."""

import json
import os
import statistics
import sys

import plots

FRAME_MS = 1000.0 / 60.0


def load_lines(path):
    records = []
    with open(path) as handle:
        for line in handle:
            line = line.strip()
            if line.startswith("{"):
                records.append(json.loads(line))
    return records


def load_json(path):
    """A results file's JSON, or None when the part did not run."""
    if not os.path.exists(path):
        return None
    with open(path) as handle:
        return json.load(handle)


def load_gbench(path):
    """name -> (cpu time in ns, label) of the median aggregate."""
    if not os.path.exists(path):
        return {}
    with open(path) as handle:
        data = json.load(handle)
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    result = {}
    for entry in data.get("benchmarks", []):
        if entry.get("aggregate_name", "median") != "median":
            continue
        name = entry["run_name"] if "run_name" in entry else entry["name"]
        result[name] = (entry["cpu_time"] * scale[entry.get("time_unit", "ns")], entry.get("label", ""))
    return result


def median(values):
    return statistics.median(values) if values else None


def fmt(value, digits=3):
    if value is None:
        return "n/a"
    if abs(value) >= 100:
        return "%.0f" % value
    if abs(value) >= 10:
        return "%.1f" % value
    return ("%." + str(digits) + "f") % value


def ratio(a, b):
    if a is None or b is None or b == 0:
        return None
    return a / b


class Table:
    def __init__(self):
        self.rows = []

    def add(self, measure, plenko, other, rate, budget="", verdict=""):
        self.rows.append((measure, plenko, other, fmt(rate) if isinstance(rate, float) else (rate or ""),
                          budget, verdict))

    def print(self):
        print("| Measure | Plenko | Floor / peer | Ratio | Budget | Verdict |")
        print("|---|---|---|---|---|---|")
        # A bar inside a cell (|interval - 1/60 s|) would end the cell.
        for row in self.rows:
            print("| " + " | ".join(cell.replace("|", "\\|") for cell in row) + " |")


def verdict(value, limit, lower=None):
    if value is None:
        return "n/a"
    ok = value <= limit and (lower is None or value >= lower)
    return "met" if ok else "**missed**"


def sprite_budget(size, textures):
    """Sprites holding 60 fps against the peer: 32 x 32 at sub-pixel places
    1.3 x (the peer filtering linearly, as the engine does), with one picture
    or four in turn; 2 x 2 2 x."""
    return 1.3 if size == 32 else 2.0


def sprite_rows(table, records):
    runs = {}
    for r in records:
        if r.get("bench") != "sprites":
            continue
        key = (r["size"], r["count"], r["textures"], r["impl"])
        runs.setdefault(key, []).append(r)
    if not runs:
        return

    def get(size, count, textures, impl, field):
        values = [r[field] for r in runs.get((size, count, textures, impl), [])]
        return median(values)

    configs = sorted({k[:3] for k in runs}, key=lambda k: (-k[0], k[1], k[2]))
    # Engine and floor frames alternate in one process; the verdict takes the
    # median of the frame-by-frame ratios, which slow stretches of the machine
    # cannot tilt. The ratio of the two medians is shown beside it.
    for size, count, textures in configs:
        engine = get(size, count, textures, "engine", "frame_ms_median")
        floor = get(size, count, textures, "floor", "frame_ms_median")
        paired = get(size, count, textures, "engine", "paired_frame_ratio_median")
        budgeted = count in (1000, 5000)
        table.add("1. frame ms, %dx%d, N=%d, %d tex (median; p95)" % (size, size, count, textures),
                  "%s; %s" % (fmt(engine), fmt(get(size, count, textures, "engine", "frame_ms_p95"))),
                  "floor %s; %s" % (fmt(floor), fmt(get(size, count, textures, "floor", "frame_ms_p95"))),
                  "%s (medians %s)" % (fmt(paired), fmt(ratio(engine, floor))),
                  "<= 1.05 x floor" if budgeted else "", verdict(paired, 1.05) if budgeted else "")
    for size, count, textures in configs:
        if size != 2:
            continue
        engine = get(size, count, textures, "engine", "issue_cpu_ms_median")
        floor = get(size, count, textures, "floor", "issue_cpu_ms_median")
        paired = get(size, count, textures, "engine", "paired_issue_ratio_median")
        per = lambda ms: None if ms is None else ms * 1000.0 / count
        budgeted = count >= 1000
        table.add("1. CPU issue us/sprite, 2x2, N=%d, %d tex" % (count, textures), fmt(per(engine)),
                  "floor %s" % fmt(per(floor)), "%s (medians %s)" % (fmt(paired), fmt(ratio(engine, floor))),
                  "<= 1.2 x floor" if budgeted else "", verdict(paired, 1.2) if budgeted else "")
    for size, count, textures in configs:
        engine = get(size, count, textures, "engine", "frame_ms_median")
        sfml = get(size, count, textures, "sfml", "frame_ms_median")
        table.add("1. frame ms vs SFML, %dx%d, N=%d, %d tex" % (size, size, count, textures), fmt(engine),
                  "SFML %s" % fmt(sfml), ratio(engine, sfml), "", "")
    for size, count, textures in configs:
        smooth = get(size, count, textures, "sfml_smooth", "frame_ms_median")
        if smooth is None:
            continue
        engine = get(size, count, textures, "engine", "frame_ms_median")
        table.add("1. frame ms vs SFML with GL_LINEAR like ours, %dx%d, N=%d, %d tex" % (size, size, count, textures),
                  fmt(engine), "SFML smooth %s" % fmt(smooth), ratio(engine, smooth), "", "")
    for size, count, textures in configs:
        if size != 2:
            continue
        engine = get(size, count, textures, "engine", "issue_cpu_ms_median")
        sfml = get(size, count, textures, "sfml", "issue_cpu_ms_median")
        per = lambda ms: None if ms is None else ms * 1000.0 / count
        table.add("1. CPU issue us/sprite vs SFML, 2x2, N=%d, %d tex" % (count, textures), fmt(per(engine)),
                  "SFML %s" % fmt(per(sfml)), ratio(engine, sfml), "", "")
    # How many sprites hold 60 fps, from the largest N measured (frame time
    # taken as proportional to N there). 32 x 32 is judged against the peer
    # filtering as the engine does (GL_LINEAR); 2 x 2, where the CPU shows,
    # against the peer as it comes.
    largest = max(k[1] for k in configs)
    fit = lambda ms: None if not ms else largest * FRAME_MS / ms
    for size in sorted({k[0] for k in configs}, reverse=True):
        for textures in sorted({k[2] for k in configs}):
            peerImpl, peerName = ("sfml_smooth", "SFML smooth") if size == 32 else ("sfml", "SFML")
            sfml = get(size, largest, textures, peerImpl, "frame_ms_median")
            floor = sprite_budget(size, textures)
            for impl, note in (("engine", ""), ("engine_atlas", ", atlas pages on")):
                engine = get(size, largest, textures, impl, "frame_ms_median")
                if engine is None:
                    continue
                rate = ratio(fit(engine), fit(sfml))
                table.add("1. sprites holding 60 fps, %dx%d, %d tex%s (from N=%d)" % (size, size, textures, note,
                                                                                        largest),
                          fmt(fit(engine)), "%s %s" % (peerName, fmt(fit(sfml))), rate,
                          ">= %.1f x SFML" % floor, "n/a" if rate is None else ("met" if rate >= floor else
                                                                               "**missed**"))
    whole = get(32, largest, 1, "engine_whole", "frame_ms_median")
    if whole is not None:
        sfml = get(32, largest, 1, "sfml_whole", "frame_ms_median")
        rate = ratio(fit(whole), fit(sfml))
        table.add("1. sprites holding 60 fps, 32x32 on whole pixels, 1 tex (from N=%d)" % largest, fmt(fit(whole)),
                  "SFML %s" % fmt(fit(sfml)), rate, ">= 3.0 x SFML",
                  "n/a" if rate is None else ("met" if rate >= 3.0 else "**missed**"))
    for textures in sorted({k[2] for k in configs}):
        engine = get(2, largest, textures, "engine", "issue_cpu_ms_median")
        sfml = get(2, largest, textures, "sfml", "issue_cpu_ms_median")
        per = lambda ms: None if ms is None else ms * 1000.0 / largest
        rate = ratio(engine, sfml)
        table.add("1. CPU issue us/sprite, 2x2, N=%d, %d tex, against the peer" % (largest, textures),
                  fmt(per(engine)), "SFML %s" % fmt(per(sfml)), rate, "<= 0.5 x SFML", verdict(rate, 0.5))


def depth_rows(table, records):
    """Sprites deep in the tree against the same sprites one level down,
    frame by frame in turn in one process: the verdict takes the median of
    the frame-by-frame ratios."""
    runs = {}
    for r in records:
        if r.get("bench") == "sprite_depth":
            runs.setdefault((r["size"], r["count"], r["depth"]), []).append(r)
    for (size, count, depth) in sorted(runs):
        if depth == 1:
            continue
        deep = median([r["frame_ms_median"] for r in runs[(size, count, depth)]])
        shallow = median([r["frame_ms_median"] for r in runs.get((size, count, 1), [])])
        paired = median([r["paired_frame_ratio_median"] for r in runs[(size, count, depth)]])
        issue = median([r["paired_issue_ratio_median"] for r in runs[(size, count, depth)]])
        table.add("1. frame ms, %dx%d, N=%d, depth %d against depth 1 (CPU issue ratio %s)"
                  % (size, size, count, depth, fmt(issue)), fmt(deep), "depth 1 %s" % fmt(shallow),
                  "%s (medians %s)" % (fmt(paired), fmt(ratio(deep, shallow))), "<= 1.05 x depth 1",
                  verdict(paired, 1.05))


def allocator_rows(table, records):
    tuned = [r["frame_ms_median"] for r in records if r.get("bench") == "allocator" and r["impl"] == "engine"
             and r["malloc_tuned"]]
    plain = [r["frame_ms_median"] for r in records if r.get("bench") == "allocator" and r["impl"] == "engine"
             and not r["malloc_tuned"]]
    if tuned and plain:
        table.add("1. frame ms, 2x2, N=5000, 4 tex: trim threshold/top pad raised vs glibc defaults",
                  fmt(median(tuned)), "defaults %s" % fmt(median(plain)), ratio(median(tuned), median(plain)), "",
                  "")


def pacing_rounds(records, impl):
    """The pacing runs of one program, merged: each figure is the median over
    the rounds (run.sh alternates the programs), so one stall in one round
    moves a percentile of one round, not the row."""
    rounds = [r for r in records if r.get("bench") == "pacing" and r["impl"] == impl]
    if not rounds:
        return None
    merged = dict(rounds[0])
    for key, value in rounds[0].items():
        if isinstance(value, (int, float)) and not isinstance(value, bool):
            merged[key] = median([r[key] for r in rounds])
    merged["rounds"] = len(rounds)
    return merged


def pacing_rows(table, records, idle):
    engine = pacing_rounds(records, "engine")
    sfml = pacing_rounds(records, "sfml")
    if not engine:
        return
    peer = lambda field: "SFML %s" % fmt(sfml[field]) if sfml else ""
    table.add("2. mean fps, light scene (8 sprites + status text, %d frames, median of %d rounds)"
              % (engine["frames"], engine["rounds"]),
              fmt(engine["fps_mean"]), peer("fps_mean"), "", "60.0 +- 0.1", verdict(engine["fps_mean"], 60.1, 59.9))
    table.add("2. frame-start interval ms p50 / p99", "%s / %s" % (fmt(engine["interval_ms_p50"]),
              fmt(engine["interval_ms_p99"])), "SFML %s / %s" % (fmt(sfml["interval_ms_p50"]),
              fmt(sfml["interval_ms_p99"])) if sfml else "", "", "", "")
    deviation = engine["deviation_ms_p99"]
    # The absolute bound holds on an idle machine; on a loaded one the
    # engine's pacing is judged against the peer's in the same run.
    table.add("2. p99 |interval - 1/60 s|, ms (machine %s)" % ("idle" if idle else "loaded"), fmt(deviation),
              peer("deviation_ms_p99"), ratio(deviation, sfml["deviation_ms_p99"]) if sfml else "",
              "<= 0.25" if idle else "<= SFML's",
              verdict(deviation, 0.25) if idle else (verdict(deviation, sfml["deviation_ms_p99"]) if sfml else "n/a"))
    if idle and sfml:
        table.add("2. p99 |interval - 1/60 s| against the peer's, ms", fmt(deviation), peer("deviation_ms_p99"),
                  ratio(deviation, sfml["deviation_ms_p99"]), "<= SFML's",
                  verdict(deviation, sfml["deviation_ms_p99"]))
    table.add("2. max |interval - 1/60 s|, ms", fmt(engine["deviation_ms_max"]), peer("deviation_ms_max"), "", "",
              "")
    table.add("2. CPU seconds per second (whole process)", fmt(engine["cpu_per_second"]), peer("cpu_per_second"),
              ratio(engine["cpu_per_second"], sfml["cpu_per_second"]) if sfml else "", "<= 0.10",
              verdict(engine["cpu_per_second"], 0.10))


def math_rows(table, results):
    math = load_gbench(os.path.join(results, "math.json"))
    for angles, label in ((1048576, "1M angles"), (4096, "4K angles, repeated")):
        for rng, text in ((0, "[0, 360)"), (1, "[-1080, 1080)")):
            ours = math.get("BM_MathSin/%d/%d" % (rng, angles))
            sinf = math.get("BM_StdSinFloat/%d/%d" % (rng, angles))
            sind = math.get("BM_StdSinDouble/%d/%d" % (rng, angles))
            if not ours:
                continue
            per = lambda entry: entry[0] / angles if entry else None
            rate = ratio(per(ours), per(sinf))
            table.add("3. Math::sin ns/call, %s, %s" % (text, label), fmt(per(ours)),
                      "std::sin(float) %s" % fmt(per(sinf)), rate, "<= 1.0 x", verdict(rate, 1.0))
            table.add("3. Math::sin vs std::sin(double), %s, %s" % (text, label), fmt(per(ours)),
                      "std::sin(double) %s" % fmt(per(sind)), ratio(per(ours), per(sind)), "", "")


def churn_rows(table, results):
    churn = load_gbench(os.path.join(results, "churn.json"))
    if not churn:
        return
    per = lambda name, n: churn[name][0] / n if name in churn else None
    for kind, name in (("Ref", "BM_RefChurn"), ("plain heap object of the same size", "BM_PlainObjectChurn")):
        base = per(name + "/1000", 1000)
        for n in (1000, 10000, 100000):
            value = per("%s/%d" % (name, n), n)
            rate = ratio(value, base)
            budget = kind == "Ref" and n == 100000
            table.add("4. %s create+destroy ns/object, N=%d" % (kind, n), fmt(value), "N=1000: %s" % fmt(base),
                      rate if n != 1000 else "", "<= 1.5 x N=1000" if budget else "",
                      verdict(rate, 1.5) if budget else "")
    # Tracking live objects is what a Ref adds to a counted heap object of its
    # size: the frame loop's own objects take no lock.
    for n in (1000, 10000, 100000):
        ref = per("BM_RefChurn/%d" % n, n)
        plain = per("BM_PlainObjectChurn/%d" % n, n)
        rate = ratio(ref, plain)
        table.add("4. Ref create+destroy vs a plain heap object of the same size, N=%d" % n, fmt(ref),
                  "plain %s" % fmt(plain), rate, "<= 1.5 x plain", verdict(rate, 1.5))
    base = per("BM_SpriteChurn/1000", 1000)
    value = per("BM_SpriteChurn/10000", 10000)
    table.add("4. sprite add+remove in shuffled order (scene) ns/sprite, N=10000", fmt(value),
              "N=1000: %s" % fmt(base), ratio(value, base), "<= 1.5 x N=1000", verdict(ratio(value, base), 1.5))


def texture_rows(table, results):
    textures = load_gbench(os.path.join(results, "textures.json"))
    if not textures:
        return
    lookup = textures.get("BM_CacheLookup")
    if lookup:
        table.add("5. texture cache lookup of a cached name, ns", fmt(lookup[0]), "", "", "", "")
    for index, name in enumerate(("PNG", "JPEG", "BMP")):
        decode = textures.get("BM_EngineDecode/%d" % index)
        upload = textures.get("BM_EngineDecodeAndUpload/%d" % index)
        sdl = textures.get("BM_SdlImageDecode/%d" % index)
        ms = lambda entry: entry[0] / 1e6 if entry else None
        table.add("5. decode 512x512 %s, ms" % name, fmt(ms(decode)), "SDL2_image %s" % fmt(ms(sdl)),
                  ratio(ms(decode), ms(sdl)), "", "")
        table.add("5. first load 512x512 %s (decode + upload), ms" % name, fmt(ms(upload)),
                  "SDL2_image decode %s" % fmt(ms(sdl)), ratio(ms(upload), ms(sdl)), "", "")


def atlas_churn_rows(table, results):
    """Pages over a game's life: texture bytes held after 3,000 rounds of
    load seven, drop them, keep one sprite of the last."""
    data = load_json(os.path.join(results, "textures.json"))
    if data is None:
        return
    runs = {}
    for entry in data.get("benchmarks", []):
        if entry["name"].startswith("BM_AtlasLoadDropKeep/"):
            runs[int(entry["name"].split("/")[1])] = entry
    if 0 not in runs or 1 not in runs:
        return
    off, on = runs[0], runs[1]
    rate = ratio(on["texture_mb"], off["texture_mb"])
    table.add("5. atlas pages after 3,000 rounds of load 7 / drop / keep 1: texture MB", fmt(on["texture_mb"]),
              "atlas off %s" % fmt(off["texture_mb"]), rate, "<= 1.5 x atlas off", verdict(rate, 1.5))
    table.add("5. the same, resident set MB (%d pages)" % on["pages"], fmt(on["rss_mb"]),
              "atlas off %s" % fmt(off["rss_mb"]), ratio(on["rss_mb"], off["rss_mb"]), "", "")


def text_rows(table, results):
    text = load_gbench(os.path.join(results, "text.json"))
    rebuild = text.get("BM_TextRebuild")
    draw = text.get("BM_TextDrawUnchanged")
    if rebuild:
        table.add("6. rebuild a 32-character label at size 45 (incl. its draw), ms", fmt(rebuild[0] / 1e6),
                  "draw unchanged %s" % fmt(draw[0] / 1e6 if draw else None), "", "", "")


def long_label_rows(table, results):
    """The long-string labels: median frame time (manual, wall) and the
    largest peak resident set across repetitions."""
    data = load_json(os.path.join(results, "text.json"))
    if data is None:
        return
    frames, peaks = {}, {}
    for entry in data.get("benchmarks", []):
        name = entry.get("run_name", entry["name"])
        if not name.startswith("BM_TextLongStringFrame/"):
            continue
        size = int(name.split("/")[1])
        if entry.get("aggregate_name") == "median":
            frames[size] = entry["real_time"]
        if "peak_rss_mb" in entry:
            peaks[size] = max(peaks.get(size, 0.0), entry["peak_rss_mb"])
    for size in sorted(frames):
        budget = "<= 1000 ms" if size == 1 << 20 else ""
        table.add("6. label of a %d KiB string: lay out and draw one frame, ms" % (size >> 10), fmt(frames[size]),
                  "peak RSS %s MB" % fmt(peaks.get(size)), "", budget,
                  verdict(frames[size], 1000.0) if budget else "")


def label_measure_rows(table, results):
    """Measuring a label before its first draw: the slowest repetition (the
    first pays for the font's widths)."""
    data = load_json(os.path.join(results, "text.json"))
    if data is None:
        return
    slowest = {}
    for entry in data.get("benchmarks", []):
        name = entry.get("run_name", entry["name"])
        if not name.startswith("BM_TextMeasureBeforeDraw/") or entry.get("run_type") == "aggregate":
            continue
        size = int(name.split("/")[1])
        slowest[size] = max(slowest.get(size, 0.0), entry["real_time"])
    for size in sorted(slowest):
        budget = "<= 1000 ms" if size == 1 << 20 else ""
        per_glyph = slowest[size] * 1e3 / size
        table.add("6. measure a label of a %d KiB string before its first draw, ms" % (size >> 10),
                  fmt(slowest[size]), "%s us a character" % fmt(per_glyph), "", budget,
                  verdict(slowest[size], 1000.0) if budget else "")


def launch_rows(table, records):
    find = lambda bench, impl: next((r for r in records if r.get("bench") == bench and r["impl"] == impl), None)
    for bench, impl, title, peerName, unit, budget in (
            ("onesprite", "engine", "7. one-sprite program to its first swapped frame, ms", "SFML one sprite",
             "first_swap_ms", 1.1),
            ("startup", "skimmo", "7. Skimmo to its first swapped frame, ms", "SFML window", "first_swap_ms", None),
            ("memory", "skimmo", "8. Skimmo's peak RSS after %d frames of play, MB", "SFML window", "peak_rss_mb",
             None),
            ("playcpu", "skimmo", "8. Skimmo's CPU seconds per second while playing (%d frames)", "SFML window",
             "cpu_per_second", None)):
        ours = find(bench, impl)
        peer = find(bench, "sfml")
        if not ours or not peer:
            continue
        if "%d" in title:
            title = title % ours.get("frames", 0)
        rate = ratio(ours[unit + "_median"], peer[unit + "_median"])
        if bench == "playcpu":
            table.add(title + " (median of %d)" % len(ours["runs"]), fmt(ours[unit + "_median"]),
                      "%s %s" % (peerName, fmt(peer[unit + "_median"])), rate, "<= 0.15",
                      verdict(ours[unit + "_median"], 0.15))
            continue
        table.add(title + " (median of %d)" % len(ours["runs"]), fmt(ours[unit + "_median"]),
                  "%s %s" % (peerName, fmt(peer[unit + "_median"])), rate,
                  "<= %.1f x" % budget if budget else "", verdict(rate, budget) if budget else "")
        floor = find(bench, "glfw")
        if floor:
            # The same program on bare GLFW and GL: the part of the start-up
            # the window library and the driver take before the engine runs.
            table.add("7. the same on bare GLFW + GL, no engine (median of %d)" % len(floor["runs"]),
                      fmt(floor[unit + "_median"]), "%s %s" % (peerName, fmt(peer[unit + "_median"])),
                      ratio(floor[unit + "_median"], peer[unit + "_median"]), "", "")
            table.add("7. one-sprite program against its bare GLFW floor", fmt(ours[unit + "_median"]),
                      "bare GLFW %s" % fmt(floor[unit + "_median"]),
                      ratio(ours[unit + "_median"], floor[unit + "_median"]), "", "")


GAME_TITLES = {"skimmo": "Skimmo's play scene", "catch": "catch game"}


def game_rows(table, records):
    """Whole games against their SFML copies, run in turn: the medians over
    the rounds, and the verdict on the median of the rounds' own ratios
    (each pair ran seconds apart)."""
    runs = {}
    for r in records:
        if r.get("bench") == "games":
            runs.setdefault(r["game"], {}).setdefault(r["impl"], {})[r["round"]] = r
    for game in sorted(runs, key=lambda g: list(GAME_TITLES).index(g) if g in GAME_TITLES else 99):
        ours, peer = runs[game].get("engine", {}), runs[game].get("sfml", {})
        rounds = sorted(set(ours) & set(peer))
        if not rounds:
            continue
        title = "9. %s, %d frames" % (GAME_TITLES.get(game, game), ours[rounds[0]]["frames"])
        for field, label, limit in (("cpu_per_second", "CPU seconds per second", 0.75),
                                    ("peak_rss_mb", "peak RSS, MB", 1.0),
                                    ("deviation_ms_p99", "p99 |interval - 1/60 s|, ms", None)):
            mine = median([ours[n][field] for n in rounds])
            theirs = median([peer[n][field] for n in rounds])
            paired = median([ratio(ours[n][field], peer[n][field]) for n in rounds
                             if ratio(ours[n][field], peer[n][field]) is not None])
            rate = "%s (medians %s)" % (fmt(paired), fmt(ratio(mine, theirs))) if len(rounds) > 1 else paired
            table.add("%s: %s (median of %d)" % (title, label, len(rounds)), fmt(mine), "SFML %s" % fmt(theirs),
                      rate, "<= %.2f x SFML" % limit if limit else "", verdict(paired, limit) if limit else "")


def breakdown_lines(records):
    """The start-up steps of the engine programs, milliseconds since spawn."""
    lines = []
    for bench, title in (("onesprite_breakdown", "the one-sprite program"), ("startup_breakdown", "Skimmo")):
        record = next((r for r in records if r.get("bench") == bench), None)
        if not record:
            continue
        steps = ", ".join("%s %s" % (step["step"], fmt(step["ms_median"])) for step in record.get("steps", []))
        work = ", ".join("%s %s (x%s)" % (item["work"], fmt(item["ms_median"]), fmt(item["count_median"], 0))
                         for item in record.get("work", []))
        lines.append("Start-up of %s (median of %d runs), ms since spawn: %s." % (title, record["runs"], steps))
        if work:
            lines.append("Work before its first frame, ms: %s." % work)
    return lines


def replay_rows(table, records):
    """Recordings of about 1 GB: the replay's peak RSS above the game's own
    (the stored round replayed unpadded), refused or replayed."""
    runs = [r for r in records if r.get("bench") == "bigrecording"]
    own = next((r for r in runs if r["case"] == "own"), None)
    names = {"junk": "junk after the header (refused)", "oversized_frame": "one frame past its limit (refused)",
             "padded_round": "a stored round padded with notes (replayed whole)"}
    for run in runs:
        if run["case"] == "own":
            continue
        table.add("10. replay of a %.2f GB recording, %s: peak RSS above the game's own, MB"
                  % (run["bytes"] / 1e9, names.get(run["case"], run["case"])),
                  fmt(run["above_own_mb"]), "game's own %s MB" % fmt(own["peak_rss_mb"]) if own else "",
                  "exit %d in %s s" % (run["status"], fmt(run["seconds"])), "RSS <= 64 MB above the game's own",
                  verdict(run["above_own_mb"], 64.0))


def music_rows(table, records):
    """Music streamed from its file: a long track's peak RSS against a short
    one's, and the time to start each."""
    runs = sorted((r for r in records if r.get("bench") == "music"), key=lambda r: r["track_seconds"])
    if len(runs) < 2:
        return
    short, long = runs[0], runs[-1]
    extra = long["peak_rss_mb"] - short["peak_rss_mb"]
    table.add("11. music of %d s (%.1f MB MP3) playing: peak RSS MB" % (long["track_seconds"], long["file_mb"]),
              fmt(long["peak_rss_mb"]), "%d s: %s" % (short["track_seconds"], fmt(short["peak_rss_mb"])),
              "+%s MB" % fmt(extra), "<= +8 MB over the short one", verdict(extra, 8.0))
    for run in runs:
        table.add("11. start a music of %d s, ms%s" % (run["track_seconds"], "" if run["audible"] else " (silent!)"),
                  fmt(run["start_ms"]), "", "", "", "")


def instruction_rows(table, records):
    """Instructions per frame from callgrind (bench/instructions): the
    engine against the limit (the cheapest exact drawing of the same quads)
    and against SFML's program."""
    counted = {(r["scene"], r["impl"]): r["instructions_per_frame"] for r in records
               if r.get("bench") == "instructions"}
    names = {"sprites_sub": "1,000 sprites 32x32, sub-pixel places: instructions/frame",
             "sprites_whole": "1,000 sprites 32x32, whole pixels: instructions/frame",
             "skimmo": "Skimmo's play: instructions/frame"}
    for scene, name in names.items():
        engine = counted.get((scene, "engine"))
        if engine is None:
            continue
        limit = counted.get((scene, "limit"))
        sfml = counted.get((scene, "sfml"))
        if limit is not None:
            rate = ratio(engine, limit)
            budgeted = scene == "sprites_sub"
            table.add(name, "%.1f M" % (engine / 1e6), "limit %.1f M" % (limit / 1e6), rate,
                      "<= 1.05 x limit" if budgeted else "", verdict(rate, 1.05) if budgeted else "")
        if sfml is not None:
            table.add(name, "%.1f M" % (engine / 1e6), "SFML %.1f M" % (sfml / 1e6), ratio(engine, sfml))


def main():
    results = sys.argv[1]
    records = load_lines(os.path.join(results, "frames.jsonl"))
    machine = next((r for r in records if r.get("bench") == "machine"), {})
    after = next((r for r in records if r.get("bench") == "machine_after"), {})
    print("Machine: %s, %s CPUs; load average before %s, after %s.\n" % (
        machine.get("cpu", "?"), machine.get("cpus", "?"), machine.get("load_before", "?"),
        after.get("load_after", "?")))
    table = Table()
    sprite_rows(table, records)
    depth_rows(table, records)
    allocator_rows(table, records)
    idle = float(str(machine.get("load_before", "9")).split()[0]) < 0.5
    pacing_rows(table, records, idle)
    math_rows(table, results)
    churn_rows(table, results)
    texture_rows(table, results)
    atlas_churn_rows(table, results)
    text_rows(table, results)
    long_label_rows(table, results)
    label_measure_rows(table, results)
    launch_rows(table, records)
    game_rows(table, records)
    replay_rows(table, records)
    music_rows(table, records)
    instruction_rows(table, records)
    table.print()
    for line in breakdown_lines(records):
        print("\n" + line)
    plots.write(results, records)


if __name__ == "__main__":
    main()

"""Drops from a results file the records of the parts bench/run.sh --only
measures again (and the machine lines, which that run writes anew).

Usage: keep_results.py FRAMES_JSONL PART[,PART...]"""

import json
import sys

BENCHES = {
    "sprites": {"sprites", "allocator", "sprite_depth"},
    "pacing": {"pacing"},
    "launch": {"startup", "memory", "playcpu", "onesprite", "startup_breakdown", "onesprite_breakdown"},
    "micro": set(),
    "games": {"games"},
    "replay": {"bigrecording"},
    "music": {"music"},
    "instructions": {"instructions"},
}


def main():
    path, parts = sys.argv[1], sys.argv[2].split(",")
    unknown = [part for part in parts if part not in BENCHES]
    if unknown:
        sys.exit("unknown part(s): " + ", ".join(unknown))
    dropped = set().union(*(BENCHES[part] for part in parts)) | {"machine", "machine_after"}
    with open(path) as handle:
        kept = [line for line in handle if line.strip() and json.loads(line).get("bench") not in dropped]
    with open(path, "w") as handle:
        handle.writelines(kept)


if __name__ == "__main__":
    main()

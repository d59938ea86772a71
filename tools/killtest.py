#!/usr/bin/env python3
"""Kills the game again and again while the automatic player plays, and checks the save after every kill.

The game runs headless with --autoplay on one save folder and is killed (SIGKILL) after a seeded random
life: a third of the lives are short (a few milliseconds to half a second, so kills land in start-up and
its first writes), the rest longer. Each restart goes on from the same save. After each kill, on copies
of the save folder:
  - the store opens clean: PRAGMA integrity_check says ok with whatever journal the kill left;
  - the gold is the last committed value (from the game's --gold-log) or the one it was committing;
  - no kept value went back: every text in the store and the kept whole numbers (water, food, the merge
    level, the flags, each level's best stars) are what the game's --kept-log says was last committed, or the commit under way;
    and the game's own loaders read back the numbers the store holds;
  - the game's own loaders read the animals, the merge progress and its board (--check-save) and
    nothing was set aside ("<key>.corrupt") nor the store moved aside.
Prints the counts at the end and exits 1 on any failure (2 on a bad command line).
Only the standard library; the game must be built (make).
"""
import argparse
import json
import math
import os
import random
import re
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
STORE = "prefs.db"
GOLD_KEY = "num_coins"
# The whole numbers among the kept values (GoldCommitLog::KEPT_NUMBERS, and each level's best stars,
# "LevelStars<level>"); every text is kept too.
KEPT_NUMBERS = ("num_coins", "Water", "Food", "MergeLevel", "VisitedRescueCentre", "OnboardingShown")
# What --check-save reports of each, when the store holds it.
CHECKED_NUMBERS = {"Water": "water", "Food": "food", "MergeLevel": "mergeLevel"}
WAL_HEADER = 32
WAL_FRAME_HEADER = 24
AIM_SECONDS = 30


def life_seconds(rng, longest):
    if rng.random() < 1 / 3:
        return math.exp(rng.uniform(math.log(0.002), math.log(0.5)))
    return rng.uniform(0.5, longest)


def copy_save(save, to):
    shutil.rmtree(to, ignore_errors=True)
    to.mkdir(parents=True)
    if not save.exists():
        return  # killed before the first start made the folder
    for entry in save.iterdir():
        if entry.is_file():
            shutil.copy2(entry, to / entry.name)


def unfinished_write(folder):
    """A kill in the middle of a write leaves frames after the last commit in the write-ahead log,
    or a rollback journal (while the first start sets the store up)."""
    journal = folder / (STORE + "-journal")
    return wal_tail(folder / (STORE + "-wal")) > 0 or (journal.exists() and journal.stat().st_size > 0)


def wal_tail(wal):
    try:
        data = wal.read_bytes()
    except FileNotFoundError:
        return 0
    if len(data) < WAL_HEADER:
        return 1 if data else 0
    page_size = struct.unpack(">I", data[8:12])[0]
    salts = data[16:24]
    frame = WAL_FRAME_HEADER + page_size
    after_commit = 0
    offset = WAL_HEADER
    while offset + WAL_FRAME_HEADER <= len(data):
        header = data[offset:offset + WAL_FRAME_HEADER]
        if header[8:16] != salts:
            break  # frames of an older generation, already checkpointed
        if offset + frame > len(data):
            after_commit += 1  # torn: the kill came between a frame's header and its page
            break
        commit_size = struct.unpack(">I", header[4:8])[0]
        after_commit = 0 if commit_size else after_commit + 1
        offset += frame
    return after_commit


def read_store(folder):
    """(problem or None, stored gold or None, keys kept aside, kept values)."""
    path = folder / STORE
    if not path.exists():
        return None, None, [], {}
    try:
        db = sqlite3.connect(f"file:{path}?mode=rw", uri=True)
        try:
            rows = db.execute("PRAGMA integrity_check").fetchall()
            if rows != [("ok",)]:
                return "integrity_check: " + "; ".join(str(r[0]) for r in rows), None, []
            # Killed before the first start made its table: an empty database, which a start takes as new.
            if db.execute("SELECT count(*) FROM sqlite_schema").fetchone()[0] == 0:
                return None, None, [], {}
            gold = db.execute("SELECT value FROM prefs WHERE key = ?", (GOLD_KEY,)).fetchone()
            aside = [r[0] for r in db.execute("SELECT key FROM prefs WHERE key LIKE '%.corrupt'")]
            marks = ",".join("?" * len(KEPT_NUMBERS))
            kept = dict(db.execute(f"SELECT key, value FROM prefs WHERE typeof(value) = 'text' OR "
                                   f"((key IN ({marks}) OR key GLOB 'LevelStars[0-9]*') AND typeof(value) = 'integer')",
                                   KEPT_NUMBERS))
            return None, gold[0] if gold else None, aside, kept
        finally:
            db.close()
    except sqlite3.Error as e:
        return f"cannot read the store ({e})", None, [], {}


def stop(game):
    """SIGSTOP, and wait until the process has stopped, so its files hold still."""
    game.send_signal(signal.SIGSTOP)
    for _ in range(10000):
        try:
            with open(f"/proc/{game.pid}/stat") as f:
                if f.read().rsplit(")", 1)[1].split()[0] in ("T", "t"):
                    return True
        except (OSError, IndexError):
            return False
        time.sleep(0.0001)
    return False


def aim_into_a_write(game, save, rng, give_up):
    """Stops the game at random moments until its store has a transaction begun and not committed, and
    kills it there; kills it anyway at give_up. True when the kill came inside a write."""
    while time.monotonic() < give_up and game.poll() is None:
        if stop(game) and unfinished_write(save):
            game.send_signal(signal.SIGKILL)
            return True
        game.send_signal(signal.SIGCONT)
        time.sleep(rng.uniform(0, 0.002))
    game.send_signal(signal.SIGKILL)
    return False


def whole_lines(path, offset):
    """The lines a log has gained since offset, and the offset after them. A line cut by
    the kill is read once it is whole (never, here); a log not yet written has none."""
    try:
        with open(path, "rb") as f:
            f.seek(offset)
            data = f.read()
    except FileNotFoundError:
        return [], offset
    end = data.rfind(b"\n") + 1
    return data[:end].decode().splitlines(), offset + end


class GoldLog:
    """The committed gold so far and any value being committed, from the game's --gold-log lines."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.committed = None
        self.pending = []

    def read(self):
        lines, self.offset = whole_lines(self.path, self.offset)
        for line in lines:
            what, value = line.split()
            if what == "pending":
                self.pending.append(int(value))
            else:
                self.committed = int(value)
                self.pending = []

    def accepts(self, stored):
        return stored == self.committed or stored in self.pending

    def kept(self, stored):
        # What the store holds now is durable: the next life starts from it.
        self.committed = stored
        self.pending = []


class KeptLog:
    """The kept values committed so far and the changes being committed, from the game's --kept-log lines."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.committed = {}
        self.pending = []

    def next_life(self, path):
        """Each life writes a file of its own: a line the kill cut short stays at the end of its file (and is
        never read), instead of running into the next life's first line."""
        self.path = path
        self.offset = 0

    def read(self):
        lines, self.offset = whole_lines(self.path, self.offset)
        for line in lines:
            what, changes = line.split(" ", 1)
            changes = json.loads(changes)
            if what == "pending":
                self.pending.append(changes)
            else:
                self.committed = self.apply(self.committed, changes)
                self.pending = []

    @staticmethod
    def apply(values, changes):
        out = dict(values)
        for key, value in changes.items():
            if value is None:
                out.pop(key, None)
            else:
                out[key] = value
        return out

    def went_back(self, stored):
        """The keys whose stored value is neither the committed one nor that of a commit under way."""
        candidates = [self.committed]
        for changes in self.pending:  # a failed commit is retried with more: each adds to the last
            candidates.append(self.apply(candidates[-1], changes))
        if any(stored == c for c in candidates):
            return []
        return sorted(k for k in set(stored) | set(self.committed)
                      if all(stored.get(k) != c.get(k) for c in candidates))

    def kept(self, stored):
        self.committed = dict(stored)
        self.pending = []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kills", type=int, default=1000, help="how many kills (default 1000)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the lives and the game's draws (default 1)")
    parser.add_argument("--longest", type=float, default=6.0, help="longest life in seconds (default 6)")
    parser.add_argument("--aim-every", type=int, default=20,
                        help="every Nth kill is aimed into a write: the game is stopped at random moments until a "
                             "transaction is under way, and killed there (default 20; 0: none)")
    parser.add_argument("--game", type=Path, default=REPO / "build" / "wildmend", help="the game binary")
    parser.add_argument("--work", type=Path, help="folder for the save and the logs (default: a new temporary one)")
    parser.add_argument("--size", default="135x240", help="frame size; small frames play faster (default 135x240)")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--verbose", "-v", action="store_true", help="one line per kill")
    args = parser.parse_args()
    if args.kills < 1 or args.longest <= 0.5 or args.aim_every < 0 or not re.fullmatch(r"\d+x\d+", args.size):
        parser.error("--kills must be at least 1, --longest above 0.5 and --size WxH")
    if not os.access(args.game, os.X_OK):
        parser.error(f"no game at {args.game}: build it with make")
    width, height = args.size.split("x")

    work = args.work or Path(tempfile.mkdtemp(prefix="wildmend-kills-"))
    work.mkdir(parents=True, exist_ok=True)
    save, copy_a, copy_b = work / "save", work / "check-store", work / "check-load"
    life_log = work / "life.log"
    gold = GoldLog(work / "gold.log")
    kept_log = KeptLog(work / "kept-1.log")
    rng = random.Random(args.seed)
    counts = dict(kills=0, integrity=0, gold=0, back=0, load=0, aside=0, exits=0, errors=0, in_write=0, aimed=0, hit=0)
    seen_aside, seen_moved = set(), set()
    reached = dict(gold=None, completed=0, animals=0)
    failures = []
    started = time.monotonic()

    def fail(kind, kill, text):
        counts[kind] += 1
        failures.append(f"kill {kill}: {text}")
        print(f"kill {kill}: {text}", file=sys.stderr)
        shutil.copytree(save, work / f"failed-{kill}", dirs_exist_ok=True)
        shutil.copy2(life_log, work / f"failed-{kill}.log")

    for kill in range(1, args.kills + 1):
        life = life_seconds(rng, args.longest)
        aimed = args.aim_every > 0 and kill % args.aim_every == 0
        kept_log.next_life(work / f"kept-{kill}.log")
        command = [str(args.game), "--headless", "--autoplay", "--seconds", "1000000", "--seed",
                   str(args.seed * 100000 + kill), "--data-dir", str(save), "--width", width, "--height", height,
                   "--gold-log", str(gold.path), "--kept-log", str(kept_log.path)]
        with open(life_log, "wb") as out:
            game = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
            try:
                code = game.wait(timeout=life)
            except subprocess.TimeoutExpired:
                if aimed:
                    counts["aimed"] += 1
                    poll_rng = random.Random(args.seed * 100000 + kill)
                    counts["hit"] += aim_into_a_write(game, save, poll_rng, time.monotonic() + AIM_SECONDS)
                else:
                    game.send_signal(signal.SIGKILL)
                code = game.wait()
            except BaseException:
                game.kill()
                game.wait()
                raise
        counts["kills"] += 1
        if code != -signal.SIGKILL:
            fail("exits", kill, f"the game ended by itself (exit code {code}) before its kill")
        errors = [l for l in life_log.read_text(errors="replace").splitlines() if l.startswith("error: ")]
        if errors:
            fail("errors", kill, "the game logged: " + " | ".join(errors[:3]))

        moved = {p.name for p in save.glob(STORE + ".corrupt-*")} - seen_moved
        if moved:
            seen_moved |= moved
            fail("integrity", kill, "the game moved its store aside: " + ", ".join(sorted(moved)))

        copy_save(save, copy_a)
        if unfinished_write(copy_a):
            counts["in_write"] += 1
        problem, stored, aside, kept = read_store(copy_a)
        if problem:
            fail("integrity", kill, problem)
        new_aside = set(aside) - seen_aside
        if new_aside:
            seen_aside |= new_aside
            counts["aside"] += len(new_aside)
            fail("load", kill, "kept aside: " + ", ".join(sorted(new_aside)))

        gold.read()
        if not problem:
            if not gold.accepts(stored):
                fail("gold", kill, f"the store holds gold {stored}; last committed {gold.committed}, "
                                   f"being committed {gold.pending or 'nothing'}")
            gold.kept(stored)
            kept_log.read()
            back = kept_log.went_back(kept)
            if back:
                fail("back", kill, "kept values went back: " + "; ".join(
                    f"{k} is {str(kept.get(k))[:80]}, last committed {str(kept_log.committed.get(k))[:80]}"
                    for k in back[:4]))
            kept_log.kept(kept)
            if not back:
                kept_log.path.unlink(missing_ok=True)

        copy_save(save, copy_b)
        check = subprocess.run([str(args.game), "--check-save", "--data-dir", str(copy_b)],
                               stdin=subprocess.DEVNULL, capture_output=True, text=True)
        try:
            found = json.loads(check.stdout.strip().splitlines()[-1])
        except (ValueError, IndexError):
            found = None
        if check.returncode != 0 or not found:
            detail = found and (found.get("errors") or found.get("setAside") or found.get("keptAside"))
            fail("load", kill, f"--check-save exited {check.returncode}: {detail or check.stderr.strip()[-300:]}")
        if found and found.get("found") and not problem:
            for key, name in CHECKED_NUMBERS.items():
                if key in kept and found.get(name) != kept[key]:
                    fail("back", kill, f"the game reads {name} {found.get(name)}, the store holds {kept[key]}")
        if found and found.get("found"):
            new_aside = set(found.get("keptAside", []) + found.get("setAside", [])) - seen_aside
            seen_aside |= new_aside
            counts["aside"] += len(new_aside)
            reached["completed"] = max(reached["completed"], found.get("completed", 0))
            reached["animals"] = max(reached["animals"], found.get("animals", 0))
        if stored is not None:
            reached["gold"] = stored if reached["gold"] is None else max(reached["gold"], stored)
        if args.verbose:
            print(f"kill {kill}: life {life:.3f} s, gold {stored}, "
                  f"completed {found.get('completed') if found else '?'}", flush=True)

    wall = time.monotonic() - started
    print(f"Kill test: kills {counts['kills']}, integrity failures {counts['integrity']}, "
          f"gold regressions {counts['gold']}, kept values gone back {counts['back']}, load failures {counts['load']}, "
          f"records set aside {counts['aside']}, early exits {counts['exits']}, error lines {counts['errors']}")
    print(f"  kills that left a write unfinished: {counts['in_write']} "
          f"({counts['hit']} of {counts['aimed']} aimed into a write)")
    print(f"  reached: gold {reached['gold'] if reached['gold'] is not None else 'never stored'}, animals completed {reached['completed']} of {reached['animals']}")
    print(f"  wall time {wall:.0f} s (seed {args.seed}, lives up to {args.longest:g} s, work folder {work})")
    bad = sum(counts[k] for k in ("integrity", "gold", "back", "load", "aside", "exits", "errors"))
    if not bad and not args.keep and not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

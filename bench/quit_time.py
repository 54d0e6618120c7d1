#!/usr/bin/env python3
"""Times the end of the real game: from the window's close request to the process's exit,
and the longest main-thread stall while a large backup is restored.

The game runs offscreen with the test driver preloaded (tests/app/drive_game.cpp), which plays
through the window's own controls and prints monotonic time stamps; this script takes the
exit time on the same clock. Build the dev preset first (the driver is a test target):

    cmake --build --preset dev --target lettora lettora_test_driver
    python3 bench/quit_time.py [--runs 5] [--build build/dev]
"""
import argparse, datetime, glob, json, os, random, sqlite3, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


GAME = None  # --game: another binary to drive (an older build, for comparison)


def run(build, drive, home):
    env = dict(os.environ)
    env.update({
        "HOME": home, "XDG_DATA_HOME": os.path.join(home, "share"),
        "XDG_CONFIG_HOME": os.path.join(home, "config"), "QT_QPA_PLATFORM": "offscreen",
        "LD_PRELOAD": os.path.join(build, "tests/app/liblettora_test_driver.so"),
        "LETTORA_DRIVE": drive,
    })
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    game = subprocess.Popen([GAME or os.path.join(build, "src/app/lettora")], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # A drive that cannot go on ends the game (the driver exits it with status 3).
    lines = {}
    for line in game.stdout:
        word, _, value = line.strip().partition(" ")
        lines[word] = int(value)
        if word == "close":
            break
    try:
        status = game.wait(timeout=30)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
        status = "hung (killed after 30 s)"
    exited = time.monotonic_ns()
    err = game.stderr.read()
    return status, lines, exited, err


def saved_coins(home):
    """The coins row of the save the run left behind, or None."""
    for path in glob.glob(os.path.join(home, "share", "**", "lettora.db"), recursive=True):
        row = sqlite3.connect(path).execute("select value from kv where key = 'coins'").fetchone()
        return row[0] if row else None
    return None


def saved_settings(home):
    """The settings row of the save the run left behind, or None."""
    for path in glob.glob(os.path.join(home, "share", "**", "lettora.db"), recursive=True):
        row = sqlite3.connect(path).execute("select value from kv where key = 'settings'").fetchone()
        return json.loads(row[0]) if row else None
    return None


def close_times(build, drive, runs, check=None):
    times, failures = [], []
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as home:
            status, lines, exited, err = run(build, drive, home)
            if check and not check(home):
                failures.append("%s, but the save lost the last change" % status)
                continue
            if "close" not in lines:
                sys.exit("the drive did not get to the close (status %s): %s" % (status, err))
            if status != 0:
                failures.append(status)
                continue
            times.append((exited - lines["close"]) / 1e6)
    return times, failures


def big_backup(path):
    """A valid backup of about 20 MiB: every level, every day from 2020 on, and rewards and
    unlimited puzzles to fill the rest."""
    rng = random.Random(7)
    levels = [{"level": n, "completed_at": 1700000000000 + n, "time_ms": 30000, "hints": 0}
              for n in range(1, 5001)]
    daily = []
    d = datetime.date(2020, 1, 1)
    while d.year <= 2200:
        daily.append({"day": d.year * 10000 + d.month * 100 + d.day,
                      "completed_at": 1700000000000, "time_ms": 60000})
        d += datetime.timedelta(days=1)
    rewards = [{"id": "level:%d" % n, "amount": 10, "at": 1700000000000} for n in range(1, 5001)]
    unlimited = []
    data = {"kv": {"coins": "123456", "settings": "{}", "stats": "{}", "meta": "{}"},
            "levels": levels, "daily": daily, "achievements": {}, "rewards": rewards,
            "unlimited": unlimited, "sessions": {}}
    def text():
        return json.dumps({"format": "lettora-backup", "version": 1, "app_version": "1.0.0",
                           "created": "2025-03-01T09:30:00.000Z", "data": data}, indent=1)

    def record(n):
        return {"signature": "%08x:" % n + "".join(rng.choice("abcdefghij") for _ in range(40)),
                "seed": n, "band": n % 5, "step": n % 100, "completed_at": 1700000000000}

    # Fill up to just under 20 MiB with unlimited records, sized from one batch.
    limit = 20 * 1024 * 1024
    base = len(text())
    unlimited.extend(record(n) for n in range(1000))
    per = (len(text()) - base) / 1000
    unlimited.extend(record(n) for n in range(1000, int((limit - base) / per) - 500))
    out = text()
    while len(out.encode()) > limit:
        # Each pass writes 20 MiB of JSON: drop what the overshoot needs, not 200 at a time.
        del unlimited[-(int((len(out.encode()) - limit) / per) + 50):]
        out = text()
    with open(path, "w") as f:
        f.write(out)
    return len(out)


def restore_stalls(build, backup):
    # The watch starts once the open dialog has settled: Qt's own dialog lists the folder and
    # loads its icons when it first opens, which stalls the main thread by itself.
    pick = "click:Settings;click:Restore;pause:1500;+watch;file:%s;+say:picked;" % backup
    drive = (pick + "see:Restore this backup?;+say:checked;stall:check;confirm:Restore;+watch;"
             "+say:confirmed;see:Backup restored.;+say:restored;stall:restore;close")
    refused = pick + "see:This file is not;+say:checked;stall:check;close"
    with tempfile.TemporaryDirectory() as home:
        return run(build, drive if not backup.endswith("brackets.ltbackup") else refused, home)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build/dev"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--game", help="the game binary to drive (default: the build's)")
    ap.add_argument("--part", choices=("all", "close", "restore"), default="all")
    args = ap.parse_args()
    global GAME
    GAME = args.game
    if args.part in ("all", "close"):
        close_part(args)
    if args.part in ("all", "restore"):
        restore_part(args)


def close_part(args):
    normal = close_times(args.build, "click:Play Level 1;click:Let's play;type:ate;pause:300;close",
                         args.runs)
    # 200 presses: the music ends switched on again, after the first write switched it off; the
    # save must hold the last value, not the first.
    queued = close_times(args.build, "click:Settings;pause:300;press:Music:200;+close", args.runs,
                         check=lambda home: (saved_settings(home) or {}).get("music_on") is True)
    for name, (t, failed) in (("close mid-play (normal save)", normal),
                              ("close with 200 queued writes", queued)):
        if t:
            print("%-32s median %7.1f ms  min %7.1f  max %7.1f  (%d runs)"
                  % (name, statistics.median(t), min(t), max(t), len(t)))
        for status in failed:
            print("%-32s run ended with status %s" % (name, status))

    with tempfile.TemporaryDirectory() as home:
        status, lines, _, err = run(args.build, "click:Settings;pause:500;watch;pause:3000;"
                                    "stall:idle;close", home)
        print("idle settings screen: longest main-thread gap over 3 s %s ms (the machine's own"
              " noise)" % lines.get("idle"))


def restore_part(args):
    with tempfile.TemporaryDirectory() as tmp:
        big = os.path.join(tmp, "big.ltbackup")
        size = big_backup(big)
        status, lines, _, err = restore_stalls(args.build, big)
        ms = lambda a, b: (lines[b] - lines[a]) / 1e6 if a in lines and b in lines else float("nan")
        print("restore of a %.1f MiB backup: read and checked in %.0f ms, longest main-thread stall"
              " %s ms; replaced in %.0f ms, longest stall %s ms (status %s)"
              % (size / 1048576, ms("picked", "checked"), lines.get("check"),
                 ms("confirmed", "restored"), lines.get("restore"), status))
        brackets = os.path.join(tmp, "brackets.ltbackup")
        with open(brackets, "w") as f:
            f.write("[" * (20 * 1024 * 1024))
        status, lines, _, err = restore_stalls(args.build, brackets)
        ms = (lines["checked"] - lines["picked"]) / 1e6 if "checked" in lines else float("nan")
        print("20 MiB of unclosed brackets: refused in %.0f ms; longest main-thread stall %s ms"
              " (status %s)" % (ms, lines.get("check"), status))

        # Closed while the big backup is read, and right after the restore was confirmed.
        pick = "click:Settings;click:Restore;pause:1500;file:%s;" % big
        for name, drive in (("close while the backup is read", pick + "close"),
                            ("close while the save is replaced",
                             pick + "see:Restore this backup?;confirm:Restore;close")):
            with tempfile.TemporaryDirectory() as home:
                status, lines, exited, err = run(args.build, drive, home)
                print("%-32s exit after %.0f ms, status %s, coins in the save %s%s"
                      % (name, (exited - lines["close"]) / 1e6 if "close" in lines
                         else float("nan"), status, saved_coins(home),
                         (": " + err.strip()) if status else ""))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Records an input script that wins a level, by playing it the way a player with the dump in view would.

The game runs headless and deterministically, so the script is grown a step at a time: the run is replayed up
to the current frame, its state dump read, and the next inputs chosen from it (turn the camera to the nearest
enemy still standing, walk up to it, throw the web when it is ready and the enemy within reach, punch when
close), until the success dialog or the rate prompt is up. Every step replays the whole script so far, so a
level takes some minutes.

    python3 tools/demos/record_level_demo.py --level 0 --scene MainPlayScene --start 700 \\
        --prefix prefix.json --waypoints "[[25,-7]]" --out content/demos/level-1.input.json

--prefix holds the events that bring the level into play (skip the tour, tap play; for a level reached from
the menu: Continue first); --data-dir, when given, is copied afresh for every replay (the saved progress the
run starts from). The camera turns 0.3 degrees per pixel of mouse motion (the "Mouse X" sensitivity times the
player camera's speed); --waypoints lead the hero round what stands between him and the level (x, z pairs,
followed while the nearest enemy is more than 8 m away).
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
DEGREES_PER_PIXEL = 0.3
STRIKE_REACH = 2.6   # metres: punch
STOP_AT = 2.2        # metres: stop walking
WEB_REACH = 14.0     # metres: throw the web
WEB_FRAMES = 130     # the web's cooldown (2 s) and a little more


def replay(binary, scene, events, frames, data_dir, work):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    if data_dir:
        shutil.copytree(data_dir, data)
    script = os.path.join(work, "script.json")
    dump = os.path.join(work, "dump.json")
    with open(script, "w") as f:
        json.dump({"version": 1, "events": events}, f)
    run = subprocess.run([binary, "--headless", "--scene", scene, "--frames", str(frames), "--input-script", script,
                          "--data-dir", data, "--dump-state", dump, "--log-level", "warning"],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit("skyline failed:\n" + run.stdout[-2000:] + run.stderr[-2000:])
    with open(dump) as f:
        return json.load(f)


def standing_enemies(dump, level):
    """(path, position) of every enemy of the level still standing: a body with health left, or a chasing
    fighter's ragdoll while it is down."""
    group = "Levels/Level%02d/Enemies/" % level
    found = []
    for o in dump["objects"]:
        path = o["path"]
        if not path.startswith(group) or not o.get("active"):
            continue
        if not any(kind in path for kind in ("Fighter", "Gangster", "Shooter")):
            continue
        health = o["components"].get("HealthManager") or o["components"].get("ShooterHealth")
        alive = health is not None and health.get("hp", health.get("health", 1)) > 0
        if alive or path.endswith("/Body"):
            found.append((path, o["position"]))
    return found


def level_won(dump):
    return any(o["path"] in ("Dialogs/Success", "Dialogs/Rate") and o.get("active") for o in dump["objects"])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--level", type=int, required=True, help="level index (0-based)")
    parser.add_argument("--scene", default="MainPlayScene")
    parser.add_argument("--start", type=int, required=True, help="first frame of play")
    parser.add_argument("--prefix", help="input script whose events bring the level into play")
    parser.add_argument("--data-dir", help="saved progress to start every replay from")
    parser.add_argument("--waypoints", default="[]")
    parser.add_argument("--step", type=int, default=40, help="frames between decisions")
    parser.add_argument("--limit", type=int, default=6000, help="give up at this frame")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build/test/bin/skyline"))
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    events = json.load(open(args.prefix))["events"] if args.prefix else []
    waypoints = json.loads(args.waypoints)
    walking = False
    last_web = -WEB_FRAMES
    frame = args.start
    with tempfile.TemporaryDirectory(prefix="skyline-demo-") as work:
        while frame < args.limit:
            dump = replay(args.binary, args.scene, events, frame, args.data_dir, work)
            if level_won(dump):
                break
            enemies = standing_enemies(dump, args.level)
            hero = next(o for o in dump["objects"] if o["path"] == "Hero")
            at, heading = hero["position"], hero["rotation"][1]
            if not enemies:
                frame += args.step
                continue
            target = min(enemies, key=lambda e: math.hypot(e[1][0] - at[0], e[1][2] - at[2]))[1]
            while waypoints and math.hypot(waypoints[0][0] - at[0], waypoints[0][1] - at[2]) < 2.5:
                waypoints.pop(0)
            if waypoints and math.hypot(target[0] - at[0], target[2] - at[2]) > 8:
                target = [waypoints[0][0], 0, waypoints[0][1]]
            dx, dz = target[0] - at[0], target[2] - at[2]
            distance = math.hypot(dx, dz)
            turn = (math.degrees(math.atan2(dx, dz)) - heading + 540) % 360 - 180
            events.append({"frame": frame, "mouse": [round(turn / DEGREES_PER_PIXEL, 1), 0]})
            if distance > STOP_AT and not walking:
                events.append({"frame": frame + 1, "key": "W", "action": "hold"})
                walking = True
            elif distance <= STOP_AT and walking:
                events.append({"frame": frame + 1, "key": "W", "action": "release"})
                walking = False
            if distance < WEB_REACH and frame - last_web > WEB_FRAMES:
                events.append({"frame": frame + 2, "key": "R", "action": "press", "frames": 2})
                last_web = frame
            elif distance <= STRIKE_REACH:
                events.append({"frame": frame + 2, "key": "Mouse0", "action": "press", "frames": 3})
            print("frame %d: hero at (%.1f, %.1f), %d enemies standing, nearest %.1f m" %
                  (frame, at[0], at[2], len(enemies), distance), flush=True)
            frame += args.step
        else:
            raise SystemExit("the level was not won by frame %d" % args.limit)
    events = [e for e in events if e["frame"] <= frame]
    with open(args.out, "w") as f:
        f.write('{\n "version": 1,\n "events": [\n' + ",\n".join("  " + json.dumps(e) for e in events) + "\n ]\n}\n")
    print("won by frame %d; %d events written to %s" % (frame, len(events), args.out))


if __name__ == "__main__":
    main()

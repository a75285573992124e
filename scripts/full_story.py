#!/usr/bin/env python3
"""Writes tests/routes/full_story.txt: the whole story from a fresh start at
the main screen, every level that has a scene and a route played by real
touches, in order, to the long drive's score screen.

It is put together from the levels' own routes (tests/routes/*.txt, the
table below). Each of them starts on the level map, browses to its level and
taps the level name; what comes after that tap is the level's part. The
story waits for the level's scene with `await`, and replays that part at the
times it has in its own route, counted from the moment the scene started
(which there is 2.4 s after the level-name tap: its 0.4 s pulse, then the
router's 2 s). A level after a chore, care or girl's dress-up level opens by
itself through that level's Next; after Daddy's dress-up and each car game
the level map drives the car on, and the story taps the level name once the
map has opened it.

The times of the commands are those the script player gives them (fixed
1/60 s frames: a tap takes a frame, a wait ends on the first frame at or
after its end). Run it again whenever a level's route changes:

    scripts/full_story.py            # writes the story
    scripts/full_story.py --check    # fails when the checked-in story is stale
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
ROUTES = os.path.join(ROOT, "tests", "routes")
OUT = os.path.join(ROUTES, "full_story.txt")
SCENE_TABLE = os.path.join(ROOT, "game", "SceneTable.cpp")

FPS = 60
EPS = 1e-6
# The map's level name at design (512, 230): window (512, 538) at 1024x768.
LEVEL_NAME_TAP = ("tap", "512", "538")
# From the press on the level name to the level's scene: the name's 0.4 s
# pulse, the router's loading second and the second its label shrinks.
NAME_TO_SCENE_FRAMES = 144

# Level, its route, the class of the scene the router opens for it, and how
# its Next leaves: "next" opens the following level, "map" drives the car on;
# the story ends on the long drive's score screen, where its route takes a
# picture of it (and goes on to retry).
LEVELS = [
    (1, "living_room.txt", "Leaving_Room_View", "next"),
    (2, "level2_dishes.txt", "Dish_View", "next"),
    (3, "toilet.txt", "Toilet_View", "next"),
    (4, "level4_manicure_girl.txt", "Manicure_Girl", "next"),
    (5, "level5_pedicure_girl.txt", "Pedicure_Leg_Part_Girl", "next"),
    (6, "level6_manicure_daddy.txt", "Manicure_Daddy", "next"),
    (7, "level7_pedicure_daddy.txt", "Pedicure_Leg_Part_Daddy", "next"),
    (8, "level8_spa_girl.txt", "Spa_Girl", "next"),
    (9, "level9_spa_daddy.txt", "Spa_Daddy", "next"),
    (10, "level10_ironing.txt", "Ironing_Fun_View", "next"),
    (11, "level11_dressup_girl.txt", "DressUpView_Girl", "next"),
    (12, "level12_dressup_daddy.txt", "DressUpView_Daddy", "map"),
    (13, "level13_tyre.txt", "TyreRepair", "map"),
    (14, "level14_dents.txt", "CarRepairLevel3", "map"),
    (15, "level15_engine.txt", "EngineView", "map"),
    (16, "level16_wash.txt", "CarWashLevel2", "map"),
    (17, "level17_makeover.txt", "Car_Makeover", "map"),
    (18, "level18_long_drive.txt", "LongDriveView", "end"),
]
END_PICTURE = "long_drive_score.png"

# The start: the main screen's play button, then the map, which opens level
# 1.
OPENING = [
    "# The main screen shows after the first router; its play button has",
    "# jumped to its place by 6 s. Play leads through the router to the map.",
    "at 6",
    "tap 563 523",
]
# On the map, counted from its start: a map that opens its level at once
# unlocks at 3.7 s (1.5 s, then the home button's 2.2 s fade-in); one that
# drives the car two road tiles on first (5.1 s) unlocks at about 7.5 s.
MAP_READY = 5.0
MAP_READY_AFTER_DRIVE = 10.0
# A browse step that stays on the road tile reopens at once; one that
# drives on takes the drive too.
BROWSE_SAME_TILE = 3.0
BROWSE_NEXT_TILE = 9.0
# A level's Next that leads to a level without a scene leaves the loading
# screen standing; the back key then leads to the map, open at that level.
STALLED_ROUTER = 4.0

TOUCHES = {"tap", "press", "move", "release", "drag", "back"}


def frames_ceil(seconds):
    return math.ceil(seconds * FPS - EPS * FPS)


def timed_commands(path):
    """The script's commands, each with the frame it runs in (as the player runs it)."""
    out = []
    now = 0  # frame
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            kind = words[0]
            if kind == "wait":
                now = frames_ceil(now / FPS + float(words[1]))
            elif kind == "at":
                now = max(now, frames_ceil(float(words[1])))
            elif kind == "tap":
                out.append((now, words))
                now += 1  # released a frame later; the next command runs in that frame
            elif kind == "drag":
                out.append((now, words))
                now = max(now + 1, frames_ceil(now / FPS + float(words[5])))
            elif kind == "await":
                raise SystemExit(f"{path}: a level's route does not await scenes")
            else:
                out.append((now, words))
    return out


def level_part(route, level, last):
    """The commands after the level-name tap, relative to the level scene's start."""
    commands = timed_commands(route)
    starts = [i for i, (_, w) in enumerate(commands) if tuple(w) == LEVEL_NAME_TAP]
    if not starts:
        raise SystemExit(f"{route}: no tap on the level name (512, 538)")
    tap_frame = commands[starts[0]][0]
    scene_frame = tap_frame + NAME_TO_SCENE_FRAMES
    part = commands[starts[0] + 1:]
    ends = [i for i, (_, w) in enumerate(part) if w == ["screenshot", END_PICTURE]]
    if ends:
        part = part[: ends[0] + 1]
    elif not last:
        # Up to the last touch: Next. What the route does after it (waiting
        # for the map, pictures of it) belongs to the next level's opening.
        touches = [i for i, (_, w) in enumerate(part) if w[0] in TOUCHES]
        part = part[: touches[-1] + 1] if touches else []
    lines = []
    at = None
    for frame, words in part:
        rel = frame - scene_frame
        if rel < 0:
            if words[0] in TOUCHES:
                raise SystemExit(f"{route}: a touch before the level's scene starts: {' '.join(words)}")
            continue  # a picture of the router
        if words[0] == "screenshot":
            words = ["screenshot", f"l{level:02d}_{words[1]}"]
        if rel != at:
            lines.append(f"at {rel / FPS:.6f}".rstrip("0").rstrip("."))
            at = rel
        lines.append(" ".join(words))
        if words[0] == "tap":
            at = rel + 1
        elif words[0] == "drag":
            at = max(rel + 1, frames_ceil(rel / FPS + float(words[5])))
    return lines


def scenes_on_main():
    with open(SCENE_TABLE, encoding="utf-8") as f:
        return set(re.findall(r'\{\s*\d+\s*,\s*"(\w+)"', f.read()))


def road_tile(level):
    return 2 * level - 24 if 13 <= level <= 18 else 0


def map_to_level(current, target, ready):
    """On the map, open at `current`: browse with the next arrow to `target`
    and tap its name (a spare tap a second later, for a name still popping
    in; once the first one took, it lands on the router)."""
    lines = ["await LevelScreen"]
    t = ready
    for level in range(current, target):
        lines += [f"at {t:g}", "tap 909 384"]
        t += BROWSE_SAME_TILE if road_tile(level) == road_tile(level + 1) else BROWSE_NEXT_TILE
    lines += [f"at {t:g}", "tap 512 538", f"at {t + 1:g}", "tap 512 538"]
    return lines


def write_story():
    have = scenes_on_main()
    played = [row for row in LEVELS if row[2] in have and os.path.exists(os.path.join(ROUTES, row[1]))]
    missing = [row for row in LEVELS if row not in played]
    out = [
        "# The whole story by real touches, from a fresh start at the main screen",
        "# to the long drive's score screen. Written by scripts/full_story.py from",
        "# the levels' own routes: do not edit by hand. Window pixels of a",
        "# 1024x768 window; each level's part keeps the times of its own route,",
        "# counted from the moment its scene starts (`await`).",
    ]
    if missing:
        out.append("# Levels without a scene or a route on this tree, left out: "
                   + ", ".join(str(row[0]) for row in missing) + ".")
    # tests/routes_full_story.cmake reads the scenes to expect from here.
    out.append("# scene-sequence: MainScreen,LevelScreen," + ",".join(row[2] for row in played))
    out.append("")
    out.extend(OPENING)
    # Where the last level left the player: the map open at level 1, the
    # next level's scene, or the map driving on to the next level.
    previous_level, leaves = 0, "map at 1"
    for i, (level, route, scene, exit_kind) in enumerate(played):
        out.append("")
        out.append(f"# ---- level {level}: {scene} ({route})")
        if leaves == "next" and level == previous_level + 1:
            pass  # the last level's Next opens this one
        elif leaves == "next":
            out += [f"# Level {previous_level + 1} has no scene: its loading screen stays; the back key",
                    "# leads to the map.",
                    f"wait {STALLED_ROUTER:g}", "back"]
            out += map_to_level(previous_level + 1, level, MAP_READY)
        elif leaves == "map":
            out += map_to_level(previous_level + 1, level, MAP_READY_AFTER_DRIVE)
        else:
            out += map_to_level(1, level, MAP_READY)
        out.append(f"await {scene}")
        out.extend(level_part(os.path.join(ROUTES, route), level, i == len(played) - 1))
        previous_level, leaves = level, exit_kind
    out.append("wait 2")
    return "\n".join(out) + "\n", played, missing


def main():
    text, played, missing = write_story()
    if "--check" in sys.argv:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                raise SystemExit(f"{OUT} is stale: run scripts/full_story.py")
        return
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"wrote {OUT}: levels {', '.join(str(r[0]) for r in played)}")
    if missing:
        print(f"left out (no scene or no route): {', '.join(str(r[0]) for r in missing)}")
    print("scenes: " + ",".join(r[2] for r in played))


if __name__ == "__main__":
    main()

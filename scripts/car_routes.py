#!/usr/bin/env python3
"""Writes the autoplay routes of the car tool games (levels 13, 14 and 16)
into tests/routes/. Each route starts on the level map at level 1, browses
with the next arrow to its level, plays it to the finish, presses Next and
watches the map drive the car on. Points are design points of the 1024x768
landscape window; a design point (x, y) is window (x, 768 - y).

Run it again after changing a scene's points; the routes are checked in."""
import os

H = 768
FRAME = 1 / 60


class Route:
    def __init__(self, title, height=H):
        self.lines = [f"# {line}" for line in title]
        self.t = 0.0
        self.h = height

    def comment(self, text):
        self.lines.append(f"# {text}")

    def at(self, t):
        self.t = t
        self.lines.append(f"at {t:g}")

    def wait(self, s):
        self.t += s
        self.lines.append(f"wait {s:g}")

    def tap(self, x, y):
        self.lines.append(f"tap {x:g} {self.h - y:g}")
        self.t += FRAME

    def drag(self, a, b, seconds):
        self.lines.append(f"drag {a[0]:g} {self.h - a[1]:g} {b[0]:g} {self.h - b[1]:g} {seconds:g}")
        self.t += seconds + FRAME

    def stroke(self, points, frames_each=1):
        """Press at the first point, move through the rest a frame apart, release at the last."""
        x, y = points[0]
        self.lines.append(f"press {x:g} {self.h - y:g}")
        for x, y in points[1:]:
            self.lines.append(f"wait {FRAME * frames_each:.4f}")
            self.lines.append(f"move {x:g} {self.h - y:g}")
            self.t += FRAME * frames_each
        self.lines.append("wait 0.0167")
        self.lines.append(f"release {x:g} {self.h - y:g}")
        self.t += FRAME

    def screenshot(self, name):
        self.lines.append(f"screenshot {name}")

    def write(self, name):
        path = os.path.join(os.path.dirname(__file__), "..", "tests", "routes", name)
        with open(path, "w") as f:
            f.write("\n".join(self.lines) + "\n")


def line(a, b, n):
    return [(a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n) for k in range(n + 1)]


# The map's and the frame's buttons: landscape, portrait.
NEXT_ARROW = {False: (909, 384), True: (653, 512)}
LEVEL_NAME = {False: (512, 230), True: (384, 230)}
STORY_CLOSE = {False: (969, 713), True: (713, 969)}
NEXT_BUTTON = {False: (160, 713), True: (160, 969)}


def map_to_level(r, level, portrait=False):
    """Browses the map from level 1 to the level and opens it."""
    r.comment("The map registers its touches 3 s after it shows; levels 1 to 12 share one road")
    r.comment("tile, so each browse there reopens at once; from 12 on each one scrolls two tiles.")
    t = 6.0
    for frm in range(1, level):
        r.at(t)
        r.tap(*NEXT_ARROW[portrait])
        t += 3.0 if frm < 12 else 8.5
    r.at(t)
    r.comment(f"Level {level}: its name opens it; the story overlay closes from 5 s on.")
    r.tap(*LEVEL_NAME[portrait])
    r.at(t + 9)
    r.tap(*STORY_CLOSE[portrait])
    r.wait(1.5)


def next_and_drive_on(r, shot, portrait=False):
    r.comment("The finish shows Next; it sets the drive-on and asks for the map, which drives")
    r.comment("the car on to the next level by itself.")
    r.wait(1.5)
    r.tap(*NEXT_BUTTON[portrait])
    r.comment("The router, then the map with the car on its way.")
    r.wait(6)
    if shot:
        r.screenshot(shot)
    r.wait(6)


# ---------------------------------------------------------------- level 13
def tyre_route(portrait=False):
    r = Route(["Level 13, the tyre repair, from the level map to its finish and Next, and the",
               "map driving the car on to level 14" + (" in a portrait window" if portrait else "") +
               ". Written by scripts/car_routes.py."], 1024 if portrait else H)
    map_to_level(r, 13, portrait)
    panel = (208, 512 if portrait else 384)
    holes = [(410, 530), (407, 220)]
    screws = [(380, 518), (377, 208)]
    lift = 100  # the tools stand 100 above the finger

    def use(target, hold, icon=panel):
        r.drag(icon, (target[0], target[1] - lift), 0.5)
        r.wait(hold)

    for tyre in [(285, 113), (738, 113)]:
        r.comment(f"The car tyre at {tyre}: its close-up opens and the pliers slide in.")
        r.tap(*tyre)
        r.wait(2.2)
        r.comment("Pliers on both screws, spray, towel and glue on both holes.")
        for s in screws:
            use(s, 2.3)
        for tool_hold in [2.5, 2.3, 2.5]:
            for h in holes:
                use(h, tool_hold)
        r.wait(0.8)
        r.comment("Two of the six plugs, then the paint over each.")
        use(holes[0], 0.4, icon=panel)
        use(holes[1], 1.4, icon=(166, 427))
        for h in holes:
            use(h, 4.0)
        r.wait(0.5)
    next_and_drive_on(r, None if portrait else "car_drive_on.png", portrait)
    r.write("level13_tyre_portrait.txt" if portrait else "level13_tyre.txt")


# ---------------------------------------------------------------- level 14
def dent_route():
    r = Route(["Level 14, the dent and scratch repair, from the level map to its finish and",
               "Next, and the map driving the car on to level 15. Written by scripts/car_routes.py."])
    map_to_level(r, 14)
    icons = [(247, 564), (367, 564), (487, 564), (607, 564), (727, 564), (847, 564)]
    r.comment("The pump (tip probe 170 right of it, the pump 100 above the finger) on both tyres.")
    for tyre in [(289, 129), (731, 129)]:
        r.drag(icons[0], (tyre[0] - 170, tyre[1] - 110), 0.5)
        r.wait(5.2)
    r.comment("The hammer hangs from its lower right corner at the finger: three dents.")
    for dent in [(287, 278), (568, 218), (800, 256)]:
        r.drag(icons[1], (dent[0] + 40, dent[1] - 20), 0.5)
        r.wait(5.2)
    r.comment("The oil can on the funnel under the open bonnet.")
    r.drag(icons[2], (315, 331 - 100), 0.5)
    r.wait(5.0)
    r.comment("The spray on both paint damages.")
    for damage in [(411, 236), (679, 249)]:
        r.drag(icons[3], (damage[0] + 40, damage[1] - 20), 0.5)
        r.wait(5.2)
    r.comment("The torch (its probe 150 left of and 120 above it) on the three scratches.")
    for scratch in [(505, 271), (536, 167), (869, 205)]:
        r.drag(icons[4], (scratch[0] + 150, scratch[1] - 120), 0.5)
        r.wait(5.2)
    r.comment("The towel rubbed over the body for 2 s.")
    rub = line(icons[5], (500, 130), 20)
    for k in range(6):
        rub += line((500, 130), (600, 130), 15) + line((600, 130), (500, 130), 15)
    r.stroke(rub)
    r.wait(1)
    next_and_drive_on(r, None)
    r.write("level14_dents.txt")


# ---------------------------------------------------------------- level 16
def wash_route():
    r = Route(["Level 16, the car wash, from the level map to its finish and Next, and the map",
               "driving the car on to level 17. Written by scripts/car_routes.py."])
    map_to_level(r, 16)
    icons = [(200 + 120 * i, 668) for i in range(6)]

    def sweep(icon, rows, x_from=0, x_to=900):
        pts = line(icon, (x_from, rows[0]), 20)
        for k, y in enumerate(rows):
            a, b = (x_from, y), (x_to, y)
            if k % 2:
                a, b = b, a
            pts += line(a, b, 40)
            if k + 1 < len(rows):
                pts += line(b, (b[0], rows[k + 1]), 3)
        r.stroke(pts)

    rows = list(range(60, 380, 30))
    r.comment("Shower, soap and the first wipe sweep the car row by row (each tool's rectangle")
    r.comment("has its lower left corner at the finger).")
    sweep(icons[0], rows)
    r.wait(1.6)
    sweep(icons[1], rows)
    r.wait(1.6)
    sweep(icons[2], rows)
    r.wait(1.6)
    r.comment("The wash machine drives over the car when its icon is tapped.")
    r.tap(*icons[3])
    r.wait(7)
    r.comment("The second wipe takes the drops, then the dryer blows on the body for 4 s.")
    sweep(icons[4], rows)
    r.wait(1.6)
    blow = line(icons[5], (480, 200), 20)
    for k in range(6):
        blow += line((480, 200), (560, 200), 25) + line((560, 200), (480, 200), 25)
    r.stroke(blow)
    r.wait(1)
    next_and_drive_on(r, None)
    r.write("level16_wash.txt")


if __name__ == "__main__":
    tyre_route()
    tyre_route(portrait=True)
    dent_route()
    wash_route()

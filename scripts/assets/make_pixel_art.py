#!/usr/bin/env python3
"""Draws Zentrovan's pixel pictures and writes them as PNG files.

Every picture is a hand-written character grid with its own palette ('.' is a fully transparent
pixel, which makes no block in the game). A couple of the larger pictures are drawn with small
shape helpers instead and outlined by the same code. Pure standard library: the PNG writer below
uses zlib.

    python3 scripts/assets/make_pixel_art.py                 # writes assets/resources/pixel images/
    python3 scripts/assets/make_pixel_art.py --preview DIR   # also writes enlarged previews
"""

import argparse
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT_DIR = os.path.join(ROOT, "assets", "resources", "pixel images")

TRANSPARENT = (0, 0, 0, 0)


def hex_colour(text):
    text = text.lstrip("#")
    alpha = int(text[6:8], 16) if len(text) == 8 else 255
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


# ---------------------------------------------------------------------------------------------
# PNG writing
# ---------------------------------------------------------------------------------------------


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(pixels):
    """pixels: list of rows (top row first) of RGBA tuples. 8-bit RGBA, no interlace."""
    height = len(pixels)
    width = len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type None: the images are tiny, compression hardly matters
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + _chunk(b"IEND", b""))


def write_png(path, pixels):
    with open(path, "wb") as f:
        f.write(png_bytes(pixels))


def preview(pixels, scale=12):
    """Enlarged copy on a checkerboard, so transparent pixels show as such."""
    out = []
    for y, row in enumerate(pixels):
        for sy in range(scale):
            line = []
            for x, (r, g, b, a) in enumerate(row):
                for sx in range(scale):
                    checker = 200 if ((x * scale + sx) // 6 + (y * scale + sy) // 6) % 2 else 235
                    if a == 0:
                        line.append((checker, checker, checker, 255))
                    else:
                        line.append((r, g, b, 255))
            out.append(line)
    return out


# ---------------------------------------------------------------------------------------------
# Grids and shapes
# ---------------------------------------------------------------------------------------------


def from_grid(name, grid, palette):
    rows = [line for line in grid.strip("\n").split("\n")]
    rows = [r.strip() for r in rows]
    width = len(rows[0])
    pixels = []
    for i, row in enumerate(rows):
        if len(row) != width:
            sys.exit(f"{name}: row {i} is {len(row)} wide, expected {width}")
        line = []
        for ch in row:
            if ch == ".":
                line.append(TRANSPARENT)
            elif ch in palette:
                line.append(hex_colour(palette[ch]))
            else:
                sys.exit(f"{name}: row {i} uses '{ch}', which is not in the palette")
        pixels.append(line)
    return pixels


def blank(width, height):
    return [[TRANSPARENT] * width for _ in range(height)]


def add_outline(pixels, colour):
    """Surrounds every opaque pixel by the outline colour where it touches transparency (4-neighbours)."""
    height, width = len(pixels), len(pixels[0])
    out = [row[:] for row in pixels]
    for y in range(height):
        for x in range(width):
            if pixels[y][x][3] != 0:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < width and 0 <= ny < height and pixels[ny][nx][3] != 0 \
                        and pixels[ny][nx] != colour:
                    out[y][x] = colour
                    break
    return out


class Canvas:
    """A small drawing surface for the pictures that are easier to describe as shapes."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = blank(width, height)

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = hex_colour(colour) if isinstance(colour, str) else colour

    def get(self, x, y):
        return self.pixels[y][x]

    def each(self):
        for y in range(self.height):
            for x in range(self.width):
                yield x, y

    def fill(self, inside, colour):
        """Paints every pixel whose centre satisfies inside(x, y); colour may be a function of (x, y)."""
        for x, y in self.each():
            if inside(x + 0.5, y + 0.5):
                self.set(x, y, colour(x, y) if callable(colour) else colour)

    def rect(self, x0, y0, x1, y1, colour):
        """Inclusive pixel rectangle."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def plot(self, grid_rows, palette, ox, oy):
        """Stamps a small hand-written grid at (ox, oy); '.' leaves the canvas as it is."""
        for j, row in enumerate(grid_rows):
            for i, ch in enumerate(row):
                if ch != ".":
                    self.set(ox + i, oy + j, palette[ch])

    def outlined(self, colour):
        return add_outline(self.pixels, hex_colour(colour))


def in_polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def in_ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def lit(nx, ny, shades, light=(-0.6, -0.8)):
    """Picks a shade (darkest first) from a surface direction, lit from the upper left."""
    amount = nx * light[0] + ny * light[1]  # y grows downwards, so up is negative
    amount = (amount + 1) / 2
    index = min(len(shades) - 1, int(amount * len(shades)))
    return shades[index]


def shade(colour, factor):
    r, g, b, a = colour
    return (min(255, int(r * factor)), min(255, int(g * factor)), min(255, int(b * factor)), a)


# ---------------------------------------------------------------------------------------------
# The pictures
# ---------------------------------------------------------------------------------------------

PICTURES = {}


def picture(fn):
    PICTURES[fn.__name__.replace("_", " ").strip()] = fn
    return fn


@picture
def heart():
    return from_grid("heart", """
................
................
..KKKK....KKKK..
.KPPRRK..KRRRRK.
KPWPRRRKKRRRRRrK
KPPRRRRRRRRRRRrK
KRRRRRRRRRRRRRrK
KRRRRRRRRRRRRrrK
.KRRRRRRRRRRRrK.
..KRRRRRRRRRrK..
...KRRRRRRRrK...
....KRRRRRrK....
.....KRRRrK.....
......KRrK......
.......KK.......
................
""", {"K": "3b0d1a", "R": "e43b44", "r": "a22633", "P": "f68a95", "W": "ffffff"})


@picture
def mushroom():
    return from_grid("mushroom", """
................
.....KKKKKK.....
...KKRRWWRRKK...
..KRRRWWWWRRrK..
.KRWWRRWWRRRRrK.
.KWWWWRRRRRWWrK.
KRWWWRRRRRWWWWrK
KRRWRRRRRRWWWWrK
KrRRRRRRRRRWWrrK
KrrrRRRRRRRrrrrK
.KKrrrrrrrrrrKK.
...KKSSSSSsKK...
....KSBSSBsK....
....KSSSSSsK....
....KsSSSSsK....
.....KKKKKK.....
""", {"K": "2b1418", "R": "d8323c", "r": "8f1d2c", "W": "fff4f4", "S": "f6e4c4", "s": "c9a47a",
      "B": "3a2a2a"})


@picture
def apple():
    return from_grid("apple", """
................
.........KK.....
........KbK.....
.....KKKbKGGK...
....KKKKbGGGGK..
..KKRRRKKKKKK...
.KRRWRRRRRRRRK..
KRRWWRRRRRRRRrK.
KRRWRRRRRRRRRrK.
KRRRRRRRRRRRRrK.
KRRRRRRRRRRRrrK.
KrRRRRRRRRRRrrK.
.KrRRRRRRRRrrK..
.KrrrRRRRRrrrK..
..KKrrrKKrrrKK..
....KKK..KKK....
""", {"K": "2a0f14", "R": "e0353a", "r": "9c1f2a", "W": "ffb0a8", "b": "6b4226",
      "G": "58b848"})


@picture
def cherry():
    return from_grid("cherry", """
................
..........KKK...
.........KGGGK..
........KbKGGGK.
.......KbK.KKK..
......KbK.......
.....KbKbK......
....KbK.KbK.....
..KKKKK..KbK....
.KRWRRrK.KKKKK..
KRWWRRRrKRWRRrK.
KRWRRRRrKWWRRRrK
KRRRRRrrKWRRRRrK
.KrrrrrKKRRRRrrK
..KKKKK..KrrrrK.
..........KKKK..
""", {"K": "2a0a12", "R": "d62c48", "r": "8c1632", "W": "ff9fb0", "b": "5a7a2a",
      "G": "6cc24a"})


@picture
def star():
    return from_grid("star", """
................
.......KK.......
.......KK.......
......KYYK......
......KYYK......
.....KYWYoK.....
KKKKKKYWYoKKKKKK
KYYYYYWYYYYYYYoK
.KYYYYYYYYYYYoK.
..KYYYEYYEYYoK..
...KYYEYYEYoK...
...KYYYYYYYoK...
..KYYYYooYYYoK..
..KYYoKKKKoYoK..
.KYoKK....KKoK..
.KKK........KK..
""", {"K": "4a2a08", "Y": "ffd23c", "o": "d8901c", "W": "fff6c0", "E": "3a2a10"})


@picture
def ghost():
    return from_grid("ghost", """
................
.....KKKKKK.....
....KWWWWWWK....
...KWWWWWWWWK...
..KWWWWWWWWWgK..
..KWWKKWWKKWgK..
..KWWKBWWKBWgK..
..KWWKKWWKKWgK..
..KWWWWWWWWWgK..
..KWPWWKKWWPgK..
..KWWWWKKWWWgK..
..KWWWWWWWWggK..
..KWWWWWWWWggK..
..KWgWWgWWggK...
..KgKgKKgKgK....
..KK.K..K.K.....
""", {"K": "2a2440", "W": "f4f4ff", "g": "b4b0d8", "B": "7060c0", "P": "ffb0c8"})


@picture
def cat():
    return from_grid("cat", """
........................
........................
..KK................KK..
..KOK..............KOK..
..KOOK............KOOK..
..KOPOK..........KOPOK..
..KOPPOKKKKKKKKKKOPPOK..
..KOPPOOOOOoOOoOOOPPOK..
..KOOOOOOOOoOOoOOOOOOK..
.KOOOOOOOOOoOOoOOOOOOOK.
.KOOOOOOOOOOOOOOOOOOOOK.
.KOOOOKKKOOOOOOOOKKKOOK.
.KOOOKGGGKOOOOOOKGGGKOK.
.KOOOKGBWKOOOOOOKGBWKOK.
.KOOOKGBGKOOOOOOKGBGKOK.
.KOOOOKKKOOOOOOOOKKKOOK.
wwwOOOOOOOOOPPOOOOOOOwww
.KOwwwOOOOOOKKOOOOOwwwK.
.KOOOOOLLLLOKKOLLLLOOOK.
..KOOOLLLLLLKKLLLLLLOK..
..KoOOLLLLKKLLKKLLLLoK..
...KooOLLLLLLLLLLLLoK...
....KKooooooooooooKK....
......KKKKKKKKKKKK......
""", {"K": "2a1a12", "O": "f0a040", "o": "c0682a", "L": "ffe6c0", "P": "f49ab0",
      "G": "5cc850", "B": "101010", "W": "ffffff", "w": "dcdcdc"})


@picture
def duck():
    return from_grid("duck", """
........................
........................
.......KKKKK............
......KYYYYYK...........
.....KYYYYYYYK..........
.....KYYYKWYYK..........
.....KYYYKKYYKKKK.......
.....KYYYYYYYOOOOK......
.....KYYYYYYYKKKK.......
......KYYYYYYK..........
.......KYYYYK...........
.......KYYYYK......KK...
......KYYYYYYKKKKKKYK...
.....KYYYYYYYYYYYYYYK...
....KYYYWWWYYYYYYYYYK...
....KYYYYWWWWYYYYYYyK...
....KYYYYYWWWWWYYYYyK...
....KyYYYYYYYYYYYYyyK...
.....KyyYYYYYYYYyyyK....
......KKyyyyyyyyyKK.....
........KKKKKKKKK.......
........................
........................
........................
""", {"K": "3a2a0a", "Y": "ffd84a", "y": "d8a22c", "O": "ff8a2a", "W": "fff4b0"})


@picture
def sword():
    return from_grid("sword", """
........................
.....................KK.
....................KWK.
...................KWWK.
..................KWWsK.
.................KWWsK..
................KWWsK...
...............KWWsK....
..............KWWsK.....
.............KWWsK......
............KWWsK.......
...........KWWsK........
..........KWWsK.........
....KK...KWWsK..........
....KYK.KWWsK...........
.....KYKWWsK............
......KYYsK.............
......KbYYYK............
.....KbnKKYYK...........
....KbnK..KYyK..........
...KbnK....KKK..........
.KKbnK..................
KYYKK...................
KYyK....................
""", {"K": "1c1c2a", "W": "e8f0ff", "s": "98a8c8", "Y": "ffcc30", "y": "c08a18", "b": "8a5030",
      "n": "4a2a18"})


@picture
def rocket():
    return from_grid("rocket", """
...........KK...........
..........KRrK..........
.........KRRRrK.........
.........KRRRrK.........
........KRRRRRrK........
........KRRRRRrK........
.......KRRRRRRRrK.......
.......KKKKKKKKKK.......
.......KWWWWWWWwK.......
.......KWWWWWWWwK.......
.......KWWKKKKWwK.......
.......KWKBLBbKwK.......
.......KWKBLBbKwK.......
.......KWKBBbbKwK.......
.......KWWKKKKWwK.......
.......KWWWWWWWwK.......
.......KWWWWWWWwK.......
.......KRRRRRRRrK.......
.......KWWWWWWWwK.......
......KKWWWWWWWwKK......
.....KRKWWWWWWWwKrK.....
....KRRKWWWWWWWwKrrK....
...KRRRKWWWWWWWwKrrrK...
...KRRRKWWWWWWWwKrrrK...
...KRRKKWWWWWWWwKKrrK...
...KRK.KKKKKKKKKK.KrK...
...KK...KggggggK...KK...
.........KggggK.........
........FOYYYYOF........
........FOYWWYOF........
.........FOYYOF.........
..........FOOF..........
""", {"K": "1e1e30", "W": "f0f0f8", "w": "b4b4cc", "R": "e03c3c", "r": "9c2030", "B": "3cb4ff",
      "b": "1f6cb0", "L": "d0f4ff", "g": "7a7a90", "Y": "ffe040", "O": "ff8a20", "F": "ff4020"})


@picture
def cactus():
    return from_grid("cactus", """
........................
..........KKKK..........
.........KPPPPK.........
........KPPYYPPK........
.........KKPPKK.........
.........KGLGgK.........
........KGLGGgdK........
........KGLGGgdK..KK....
........KGLGGgdK.KLgK...
...KK...KGLGGgdK.KLgK...
..KLgK..KGLGGgdK.KLgK...
..KLgK..KGLGGgdK.KLgK...
..KLgK..KGLGGgdK.KLgK...
..KLgK..KGLGGgdKKGLgK...
..KLgK..KGLGGgdGGGLgK...
..KLgK..KGLGGgdggggK....
..KLgKKKKGLGGgdKKKK.....
..KLGGGGGGLGGgdK........
...KggggGGLGGgdK........
....KKKKKGLGGgdK........
........KGLGGgdK........
........KGLGGgdK........
........KGLGGgdK........
........KGLGGgdK........
....KKKKKKKKKKKKKKKK....
....KOOOOOOOOOOOOOoK....
....KooooooooooooooK....
.....KKKKKKKKKKKKKK.....
.....KOOOOOOOOOOOoK.....
......KOOOOOOOOOoK......
......KoOOOOOOOooK......
.......KKKKKKKKKK.......
""", {"K": "18301c", "G": "4caa44", "L": "8ada6a", "g": "2e7a34", "d": "1e5a28", "P": "ff7ab4",
      "Y": "ffe860", "O": "d8703c", "o": "a04a28"})


@picture
def fish():
    c = Canvas(28, 20)
    orange = ["c0500c", "ff7f1a", "ffa040"]
    body = in_ellipse(11.5, 10, 10.5, 7)
    tail = in_polygon([(19, 10), (26.5, 3.5), (27, 3.5), (24.5, 10), (27, 16.5), (26.5, 16.5)])
    top_fin = in_polygon([(6, 4), (10, 1), (16, 1.5), (18, 5)])
    low_fin = in_polygon([(9, 16), (12, 19), (15, 19), (15, 15)])
    c.fill(lambda x, y: top_fin(x, y) or low_fin(x, y) or tail(x, y), "ff7f1a")
    c.fill(body, lambda x, y: lit((x - 11) / 10.5, (y - 10) / 7, orange))

    def band(x0, x1):
        for x, y in c.each():
            if c.get(x, y)[3] and x0 <= x <= x1 and (body(x + .5, y + .5) or top_fin(x + .5, y + .5)
                                                     or low_fin(x + .5, y + .5) or tail(x + .5, y + .5)):
                c.set(x, y, "1a1410" if x in (x0, x1) else "ffffff")

    band(5, 8)
    band(12, 15)
    band(19, 21)
    c.fill(lambda x, y: (x > 26) and tail(x, y), "1a1410")
    c.plot(["KK", "KW"], {"K": "101018", "W": "ffffff"}, 2, 7)
    c.set(1, 11, "1a1410")
    return c.outlined("1a1410")


@picture
def tree():
    c = Canvas(32, 32)
    blobs = [(16, 9, 7), (10, 13, 6), (22, 13, 6), (13, 18, 6), (20, 18, 6), (16, 14, 7)]
    leaves = ["1f5a2a", "2f8a3a", "4cb04a", "8cdc5c"]
    trunk = ["5a3418", "8a5428", "b07a40"]

    def nearest(x, y):
        best = None
        for bx, by, r in blobs:
            d = math.hypot(x - bx, y - by) / r
            if d <= 1 and (best is None or d > best[0]):
                best = (d, bx, by, r)
        return best

    # trunk with two roots, under the canopy
    c.fill(in_polygon([(13.5, 31), (14.5, 27), (14.5, 19), (17.5, 19), (17.5, 27), (18.5, 31)]),
           lambda x, y: trunk[0] if x >= 17 else trunk[2] if x == 14 else trunk[1])
    c.fill(in_polygon([(15.5, 22), (12, 19), (13, 18), (16, 20.5)]), trunk[1])

    def canopy(x, y):
        hit = nearest(x, y)
        if hit is None:
            return None
        _, bx, by, r = hit
        return lit((x - bx) / r, (y - by) / r, leaves)

    for x, y in c.each():
        colour = canopy(x + 0.5, y + 0.5)
        if colour:
            c.set(x, y, colour)
    # a few apples
    for ax, ay in ((11, 12), (19, 10), (22, 16), (14, 19), (17, 15)):
        c.plot([".R.", "RRr", ".r."], {"R": "e8383c", "r": "9c1f2a"}, ax - 1, ay - 1)
        c.set(ax - 1, ay - 1, "ffb0a8")
    c.rect(9, 31, 22, 31, "3c8a2c")
    c.rect(11, 30, 13, 30, "3c8a2c")
    c.rect(19, 30, 21, 30, "3c8a2c")
    return c.outlined("142a14")


@picture
def house():
    c = Canvas(32, 32)
    # chimney behind the roof
    c.rect(21, 4, 24, 10, "a84a38")
    c.rect(21, 4, 24, 4, "5a2a24")
    c.rect(24, 5, 24, 10, "7a3428")
    # walls
    c.rect(5, 15, 26, 30, "f0dcb0")
    c.rect(22, 15, 26, 30, "d0b888")
    for y in range(17, 30, 3):
        c.rect(5, y, 26, y, "e0c898")
    # roof
    c.fill(in_polygon([(2, 16.5), (16, 3.5), (30, 16.5)]),
           lambda x, y: "7c2028" if y == 15 or y == 16 else "c8323c" if (x + y) % 4 else "a02430")
    c.fill(in_polygon([(15, 3.5), (16, 2.5), (17, 3.5), (16, 5.5)]), "7c2028")
    # door
    c.rect(13, 21, 18, 30, "7a4424")
    c.rect(14, 22, 17, 30, "9c5a30")
    c.rect(17, 22, 17, 30, "7a4424")
    c.set(16, 26, "ffd040")
    c.rect(13, 20, 18, 20, "4a2414")
    # windows with a cross
    for x0 in (7, 20):
        c.rect(x0, 18, x0 + 4, 24, "4a2414")
        c.rect(x0 + 1, 19, x0 + 3, 23, "7cc8f0")
        c.rect(x0 + 1, 19, x0 + 1, 20, "d8f4ff")
        c.rect(x0 + 2, 19, x0 + 2, 23, "4a2414")
        c.rect(x0 + 1, 21, x0 + 3, 21, "4a2414")
    # round attic window
    c.fill(in_ellipse(16, 11, 2.3, 2.3), "4a2414")
    c.fill(in_ellipse(16, 11, 1.4, 1.4), "ffe07a")
    # step and path
    c.rect(12, 31, 19, 31, "9a9a9a")
    return c.outlined("2a1a14")


@picture
def donut():
    c = Canvas(32, 32)
    cx, cy = 16, 16.5
    dough = ["9a5a28", "c8843c", "e8ac60", "f4cc88"]
    icing = ["c04a88", "ec6cae", "ff9ccc", "ffd0e8"]

    def torus(x, y):
        d = math.hypot(x - cx, y - cy)
        return 5 <= d <= 14.5

    def drip_edge(x, y):
        # wavy outer edge of the icing
        a = math.atan2(y - cy, x - cx)
        return 12.2 + 1.1 * math.sin(a * 7) + 0.6 * math.sin(a * 3 + 1)

    def surface(shades):
        def colour(x, y):
            px, py = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(px, py)
            tube = (d - 9.75) / 4.75  # -1 at the hole, +1 at the rim
            nx, ny = (px / d) * tube, (py / d) * tube
            return lit(nx, ny, shades)
        return colour

    c.fill(torus, surface(dough))
    c.fill(lambda x, y: torus(x, y) and 6 <= math.hypot(x - cx, y - cy) <= drip_edge(x, y),
           surface(icing))
    sprinkles = [(9, 10, "ffffff"), (12, 6, "58c8ff"), (19, 6, "ffe040"), (23, 10, "6cdc5c"),
                 (24, 17, "ffffff"), (21, 23, "58c8ff"), (15, 25, "ffe040"), (9, 22, "6cdc5c"),
                 (6, 16, "ff6040"), (16, 5, "ff6040"), (25, 13, "ffe040"), (11, 25, "ff6040"),
                 (7, 12, "58c8ff"), (22, 6, "ffffff")]
    for sx, sy, colour in sprinkles:
        if c.get(sx, sy)[3] and c.get(sx + 1, sy)[3]:
            c.set(sx, sy, colour)
            c.set(sx + 1, sy, colour)
    return c.outlined("3a1a14")


@picture
def planet():
    c = Canvas(48, 48)
    cx, cy, r = 24, 24, 13.5
    bands = [["8a4a20", "c0703a", "e8a060", "f8d0a0"], ["7a3a24", "a85a30", "d08048", "f0b070"],
             ["9a6a3a", "d0a060", "ecc890", "fff0c8"]]
    ring = ["6a6488", "a8a0c8", "d8d4f0"]
    tilt = math.radians(-18)

    def ring_coords(x, y):
        dx, dy = x - cx, y - cy
        u = dx * math.cos(tilt) - dy * math.sin(tilt)
        v = dx * math.sin(tilt) + dy * math.cos(tilt)
        return u, v, math.hypot(u, v / 0.42)

    def ring_colour(x, y):
        u, v, d = ring_coords(x + 0.5, y + 0.5)
        if 14.8 <= d <= 18.6:
            return ring[2] if u < 4 else ring[1]
        if 19.6 <= d <= 22.2:
            return ring[1] if u < 4 else ring[0]
        return None

    for x, y in c.each():
        px, py = x + 0.5 - cx, y + 0.5 - cy
        u, v, _ = ring_coords(x + 0.5, y + 0.5)
        colour = ring_colour(x, y)
        on_sphere = math.hypot(px, py) <= r
        if on_sphere and not (colour and v > 0):
            latitude = py / r + 0.15 * math.sin(px / 3)
            band = bands[int((latitude + 1) * 4.5) % 3]
            colour = lit(px / r, py / r, band)
            if (x - 19) ** 2 + ((y - 28) * 1.6) ** 2 <= 6:  # a storm spot
                colour = "d04830"
            _, _, d = ring_coords(x + 0.5, y + 0.5)
            if v > 0 and (13.9 <= d < 14.8 or 18.6 < d < 19.6):
                colour = "3a2440"  # the ring's shadow and gap, so the front of the ring reads clearly
        if colour:
            c.set(x, y, colour)
    return c.outlined("1e1830")


@picture
def balloon():
    c = Canvas(48, 48)
    cx, top, widest_y, radius = 24, 2, 17, 16.5
    stripes = [["b02030", "e83c44", "ff7a7a"], ["d09010", "ffc830", "ffe890"],
               ["1c6ab0", "3c9ce8", "8ad0ff"]]

    def half_width(y):
        if y <= widest_y:
            return math.sqrt(max(0.0, radius ** 2 - (widest_y - y) ** 2))
        # tapers into the mouth of the envelope
        t = (y - widest_y) / (35 - widest_y)
        return radius * (1 - t) ** 0.8 * 0.86 + 4 * t if t <= 1 else -1

    def envelope(x, y):
        return top <= y <= 35 and abs(x - cx) <= half_width(y)

    def colour(x, y):
        px, py = x + 0.5, y + 0.5
        w = max(half_width(py), 0.01)
        s = max(-1.0, min(1.0, (px - cx) / w))
        gore = int((math.asin(s) / math.pi + 0.5) * 7 - 1e-9)
        ny = (py - widest_y) / radius
        return lit(s, ny, stripes[gore % 3])

    c.fill(envelope, colour)
    c.rect(20, 35, 28, 36, "7a4424")  # the envelope's mouth
    c.rect(20, 35, 28, 35, "a86a3a")
    for y in range(37, 40):  # ropes
        c.set(21, y, "5a3a24")
        c.set(27, y, "5a3a24")
    c.rect(20, 40, 28, 46, "b07a40")  # basket
    c.rect(20, 40, 28, 40, "7a4a20")
    for y in range(42, 47, 2):
        c.rect(20, y, 28, y, "8a5a28")
    for x in range(22, 28, 3):
        c.rect(x, 41, x, 46, "8a5a28")
    return c.outlined("1e1420")


# ---------------------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=OUT_DIR, help="folder for the PNG files")
    parser.add_argument("--preview", help="also write enlarged previews into this folder")
    parser.add_argument("--only", nargs="*", help="draw only these pictures")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
    for name, draw in PICTURES.items():
        if args.only and name not in args.only:
            continue
        pixels = draw()
        height, width = len(pixels), len(pixels[0])
        if not (16 <= width <= 48 and 16 <= height <= 48):
            sys.exit(f"{name}: {width}x{height} is outside 16 to 48 pixels a side")
        blocks = sum(1 for row in pixels for p in row if p[3] != 0)
        write_png(os.path.join(args.out, name + ".png"), pixels)
        if args.preview:
            write_png(os.path.join(args.preview, name + ".png"), preview(pixels))
        print(f"{name:14s} {width:2d} x {height:2d}  {blocks:4d} blocks")


if __name__ == "__main__":
    main()

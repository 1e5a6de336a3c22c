"""The three brands' artwork as MVG drawings in design units.

Every brand has its own colours and its own motif: tirvo the circle with a
gliding swoosh, orlex the hexagon folded into a cube, velobrix square bricks.
The pictures that sit on a page are drawn on the page colour of the brand,
because a 24-bit bitmap has no transparency.
"""
import math

import wordmark


def _gradient(name, start, end, colours):
    """A linear gradient to fill with by "url(#name)". Each such fill sits in its
    own graphic context: a later fill colour does not clear a fill pattern."""
    out = ["push defs", "push gradient %s linear %.3f,%.3f %.3f,%.3f" % ((name,) + start + end)]
    for offset, colour in colours:
        out.append("stop-color '%s' %.3f" % (colour, offset))
    return out + ["pop gradient", "pop defs"]


def _polygon(points):
    return "polygon " + " ".join("%.3f,%.3f" % p for p in points)


def _hexagon(cx, cy, r):
    """A hexagon standing on a corner, vertices clockwise from the top."""
    return [(cx + r * math.cos(math.radians(-90 + 60 * k)), cy + r * math.sin(math.radians(-90 + 60 * k)))
            for k in range(6)]


def _swoosh(p0, p1, p2, width, steps=32):
    """A tapered stroke along a quadratic curve, as a filled outline: thin at both
    ends and width wide in the middle."""
    left, right = [], []
    for k in range(steps + 1):
        t = k / steps
        x, y = ((1 - t) ** 2 * a + 2 * (1 - t) * t * b + t * t * c for a, b, c in zip(p0, p1, p2))
        dx, dy = (2 * (1 - t) * (b - a) + 2 * t * (c - b) for a, b, c in zip(p0, p1, p2))
        length = math.hypot(dx, dy)
        half = width / 2 * math.sin(math.pi * t)
        nx, ny = -dy / length * half, dx / length * half
        left.append((x + nx, y + ny))
        right.append((x - nx, y - ny))
    return _polygon(left + right[::-1])


def _shackle(cx, cy, outer, thickness, bottom, steps=24):
    """A padlock's shackle: a half ring on two legs that reach down to bottom."""
    inner = outer - thickness
    arc = [(cx - math.cos(math.pi * k / steps), cy - math.sin(math.pi * k / steps)) for k in range(steps + 1)]
    outside = [(cx + (x - cx) * outer, cy + (y - cy) * outer) for x, y in arc]
    inside = [(cx + (x - cx) * inner, cy + (y - cy) * inner) for x, y in arc]
    return _polygon([(cx - outer, bottom)] + outside + [(cx + outer, bottom), (cx + inner, bottom)]
                    + inside[::-1] + [(cx - inner, bottom)])


def _on_circle(cx, cy, r, degrees):
    """A point at an angle measured clockwise from the top."""
    a = math.radians(degrees)
    return cx + r * math.sin(a), cy - r * math.cos(a)


class Brand:
    """What the brands share: the layout of the company logo and of the feature
    pictures and the feature symbols. A brand gives its colours (page: the page
    behind the pictures; ink: the wordmark; soft, soft2: quiet decoration;
    primary, light, accent, deep: the artwork; highlight: a symbol's bright
    detail on the badge), its mark, the badge that carries
    a symbol, the decoration around it and the splash frames."""
    name = page = ink = soft = soft2 = primary = light = accent = deep = highlight = None
    splash_frames = 12
    splash_delay = 8  # hundredths of a second per frame

    def __init__(self):
        self._ids = 0

    def _id(self):
        """A name for a gradient, unique within one drawing."""
        self._ids += 1
        return "%s%d" % (self.name, self._ids)

    def mark(self, cx, cy, r, detail=True):
        """The brand's logo in a circle of radius r; without detail for tiny sizes."""
        raise NotImplementedError

    def badge(self, cx, cy, r):
        raise NotImplementedError

    def feature_decor(self, cx, cy, r):
        return []

    def splash_frame(self, i, count):
        """Frame i of count of the 400 x 265 splash; the titles sit from y = 120 to about 190."""
        raise NotImplementedError

    def company_logo(self, w, h):
        r = h * 0.42
        out = self.mark(h / 2, h / 2, r, detail=h >= 20)
        x = h + h * 0.16
        x_height = min(h * 0.46, (w - x - h * 0.04) / wordmark.width(self.name))
        baseline = h / 2 + (x_height * wordmark.ASCENDER) / 2
        return out + wordmark.draw(self.name, x, baseline, x_height, self.ink)

    def feature(self, kind, w, h):
        # The card writes its caption over the lower part of the picture (from
        # 70 % down), so the symbol keeps to the upper part.
        cx, cy, r = w / 2, h * 0.35, h * 0.22
        symbol = {"be_secure": self._shield, "browse_fast": self._gauge, "stay_private": self._padlock}[kind]
        return self.feature_decor(cx, cy, r) + self.badge(cx, cy, r) + symbol(cx, cy, r)

    def _shield(self, cx, cy, r):
        top, side, bottom = cy - 0.62 * r, 0.48 * r, cy + 0.66 * r
        shield = ("path 'M %.3f,%.3f L %.3f,%.3f L %.3f,%.3f Q %.3f,%.3f %.3f,%.3f Q %.3f,%.3f %.3f,%.3f "
                  "L %.3f,%.3f Z'" % (cx, top, cx + side, top + 0.18 * r, cx + side, cy,
                                      cx + side, cy + 0.42 * r, cx, bottom, cx - side, cy + 0.42 * r,
                                      cx - side, cy, cx - side, top + 0.18 * r))
        tick = "polyline %.3f,%.3f %.3f,%.3f %.3f,%.3f" % (cx - 0.22 * r, cy + 0.02 * r, cx - 0.05 * r,
                                                          cy + 0.2 * r, cx + 0.24 * r, cy - 0.17 * r)
        return ["push graphic-context", "stroke none", "fill white", shield, "fill none",
                "stroke '%s'" % self.deep, "stroke-width %.3f" % (0.11 * r), "stroke-linecap round",
                "stroke-linejoin round", tick, "pop graphic-context"]

    def _gauge(self, cx, cy, r):
        gy = cy + 0.12 * r
        dial = 0.5 * r
        start, end = _on_circle(cx, gy, dial, -120), _on_circle(cx, gy, dial, 120)
        needle = _on_circle(cx, gy, dial * 0.78, 50)
        out = ["push graphic-context", "fill none", "stroke white", "stroke-linecap round",
               "stroke-width %.3f" % (0.12 * r),
               "path 'M %.3f,%.3f A %.3f,%.3f 0 1,1 %.3f,%.3f'" % (start + (dial, dial) + end)]
        for degrees in (-60, 0, 60):
            a, b = _on_circle(cx, gy, dial * 0.55, degrees), _on_circle(cx, gy, dial * 0.7, degrees)
            out.append("stroke-width %.3f" % (0.06 * r))
            out.append("line %.3f,%.3f %.3f,%.3f" % (a + b))
        out += ["stroke '%s'" % self.highlight, "stroke-width %.3f" % (0.1 * r),
                "line %.3f,%.3f %.3f,%.3f" % ((cx, gy) + needle), "stroke none", "fill white",
                "circle %.3f,%.3f %.3f,%.3f" % (cx, gy, cx + 0.1 * r, gy), "pop graphic-context"]
        return out

    def _padlock(self, cx, cy, r):
        return ["push graphic-context", "stroke none", "fill white",
                _shackle(cx, cy - 0.25 * r, 0.3 * r, 0.11 * r, cy),
                "roundrectangle %.3f,%.3f %.3f,%.3f %.3f,%.3f" % (cx - 0.42 * r, cy - 0.06 * r, cx + 0.42 * r,
                                                                 cy + 0.52 * r, 0.08 * r, 0.08 * r),
                "fill '%s'" % self.deep,
                "circle %.3f,%.3f %.3f,%.3f" % (cx, cy + 0.17 * r, cx + 0.08 * r, cy + 0.17 * r),
                "rectangle %.3f,%.3f %.3f,%.3f" % (cx - 0.035 * r, cy + 0.17 * r, cx + 0.035 * r, cy + 0.36 * r),
                "pop graphic-context"]


class Tirvo(Brand):
    name = "tirvo"
    page, ink, soft, soft2 = "#2C354B", "#FFFFFF", "#323C55", "#3E4A66"
    primary, light, accent, deep = "#09884C", "#3FBF6F", "#B7E65A", "#06693A"
    highlight = accent

    def _disc(self, cx, cy, r):
        g = self._id()
        return _gradient(g, (cx - 1.1 * r, cy - 1.3 * r), (cx + 1.1 * r, cy + 1.3 * r), [(0, self.light), (1, self.deep)]) + [
            "push graphic-context", "fill url(#%s)" % g, "stroke none",
            "circle %.3f,%.3f %.3f,%.3f" % (cx, cy, cx + r, cy), "pop graphic-context"]

    def mark(self, cx, cy, r, detail=True):
        out = ["push graphic-context"] + self._disc(cx, cy, r)
        out += ["stroke none", "fill white",
                _swoosh((cx - 0.62 * r, cy + 0.38 * r), (cx - 0.1 * r, cy - 0.62 * r), (cx + 0.66 * r, cy - 0.34 * r),
                        0.3 * r)]
        if detail:
            out += ["fill-opacity 0.75",
                    _swoosh((cx - 0.4 * r, cy + 0.62 * r), (cx + 0.02 * r, cy - 0.06 * r), (cx + 0.68 * r, cy + 0.04 * r),
                            0.2 * r),
                    "fill-opacity 1", "fill '%s'" % self.accent,
                    "circle %.3f,%.3f %.3f,%.3f" % (cx + 0.42 * r, cy + 0.42 * r, cx + 0.53 * r, cy + 0.42 * r)]
        return out + ["pop graphic-context"]

    def badge(self, cx, cy, r):
        return self._disc(cx, cy, r)

    def feature_decor(self, cx, cy, r):
        ring = 1.32 * r
        out = ["push graphic-context", "fill none", "stroke '%s'" % self.soft2, "stroke-width %.3f" % (0.06 * r),
               "circle %.3f,%.3f %.3f,%.3f" % (cx, cy, cx + ring, cy), "stroke none", "fill '%s'" % self.accent]
        for degrees, size in ((58, 0.09), (238, 0.06)):
            x, y = _on_circle(cx, cy, ring, degrees)
            out.append("circle %.3f,%.3f %.3f,%.3f" % (x, y, x + size * r, y))
        return out + ["pop graphic-context"]

    def splash_frame(self, i, count):
        out = ["push graphic-context", "stroke none", "fill '%s'" % self.soft,
               "circle 24,262 24,162", "circle 392,8 392,-76", "fill '%s'" % self.soft2,
               "circle 24,262 24,212", "pop graphic-context"]
        cx, cy, r = 200, 62, 34
        out += ["push graphic-context", "fill none", "stroke '%s'" % self.soft2, "stroke-width 2",
                "circle %d,%d %d,%d" % (cx, cy, cx + 48, cy), "pop graphic-context"]
        out += self.mark(cx, cy, r)
        lead = 360.0 * i / count
        out += ["push graphic-context", "stroke none", "fill '%s'" % self.accent]
        for k, (size, opacity) in enumerate(((5, 1.0), (4, 0.6), (3, 0.32))):
            x, y = _on_circle(cx, cy, 48, lead - 20 * k)
            out += ["fill-opacity %.2f" % opacity, "circle %.3f,%.3f %.3f,%.3f" % (x, y, x + size, y)]
        return out + ["pop graphic-context"]


class Orlex(Brand):
    name = "orlex"
    page, ink, soft, soft2 = "#2C354B", "#FFFFFF", "#323C55", "#3E4A66"
    primary, light, accent, deep = "#139BB0", "#62D6E3", "#8A68FF", "#5B3FD1"
    highlight = light

    def mark(self, cx, cy, r, detail=True):
        v = _hexagon(cx, cy, r)
        c = (cx, cy)
        out = ["push graphic-context", "stroke none",
               "fill '%s'" % self.light, _polygon([v[5], v[0], v[1], c]),
               "fill '%s'" % self.accent, _polygon([c, v[1], v[2], v[3]]),
               "fill '%s'" % self.primary, _polygon([v[5], c, v[3], v[4]])]
        if detail:
            # Seams in the page colour fold the hexagon into a cube.
            out += ["fill none", "stroke '%s'" % self.page, "stroke-width %.3f" % (0.07 * r),
                    "stroke-linejoin round",
                    "polyline %.3f,%.3f %.3f,%.3f %.3f,%.3f" % (v[5] + c + v[1]),
                    "line %.3f,%.3f %.3f,%.3f" % (c + v[3])]
        return out + ["pop graphic-context"]

    def badge(self, cx, cy, r):
        g = self._id()
        return _gradient(g, (cx, cy - 1.3 * r), (cx, cy + 1.3 * r), [(0, self.primary), (1, self.deep)]) + [
            "push graphic-context", "stroke none", "fill url(#%s)" % g,
            _polygon(_hexagon(cx, cy, 1.1 * r)), "pop graphic-context"]

    def feature_decor(self, cx, cy, r):
        out = ["push graphic-context", "fill none", "stroke '%s'" % self.soft2, "stroke-width %.3f" % (0.06 * r),
               "stroke-linejoin round", _polygon(_hexagon(cx, cy, 1.42 * r)), "stroke none",
               "fill '%s'" % self.light]
        x, y = _hexagon(cx, cy, 1.42 * r)[1]
        out.append(_polygon(_hexagon(x, y, 0.12 * r)))
        return out + ["pop graphic-context"]

    def splash_frame(self, i, count):
        out = ["push graphic-context", "fill none", "stroke '%s'" % self.soft2, "stroke-width 2",
               "stroke-linejoin round"]
        for x, y, size in ((20, 240, 70), (380, 24, 56), (352, 250, 26)):
            out.append(_polygon(_hexagon(x, y, size)))
        out.append("pop graphic-context")
        cx, cy, r = 200, 62, 36
        # Two ripples half a cycle apart spread out from the cube and fade.
        for k in range(2):
            p = (i / count + k / 2.0) % 1.0
            out += ["push graphic-context", "fill none", "stroke '%s'" % self.light,
                    "stroke-opacity %.3f" % (0.85 * (1 - p)), "stroke-width 2", "stroke-linejoin round",
                    _polygon(_hexagon(cx, cy, r + 4 + 30 * p)), "pop graphic-context"]
        return out + self.mark(cx, cy, r)


class Velobrix(Brand):
    name = "velobrix"
    page, ink, soft, soft2 = "#F8F8F8", "#1C2430", "#ECF0F8", "#D5DEF2"
    primary, light, accent, deep = "#326BE4", "#7DA2F0", "#FF9A1F", "#1E4AB5"
    highlight = accent

    def mark(self, cx, cy, r, detail=True):
        # Three courses of bricks, laid with offset joints; a square looks larger
        # than a circle of the same width, so it is drawn a little smaller.
        r *= 0.88
        gap = 0.12 * r if detail else 0.16 * r
        course = (2 * r - 2 * gap) / 3
        rows = ((0.62, self.primary, self.light), (0.36, self.deep, self.primary),
                (0.5, self.light, self.accent))
        out = ["push graphic-context", "stroke none"]
        for n, (split, left, right) in enumerate(rows):
            top = cy - r + n * (course + gap)
            joint = cx - r + split * 2 * r
            out += ["fill '%s'" % left,
                    "rectangle %.3f,%.3f %.3f,%.3f" % (cx - r, top, joint - gap / 2, top + course),
                    "fill '%s'" % right,
                    "rectangle %.3f,%.3f %.3f,%.3f" % (joint + gap / 2, top, cx + r, top + course)]
        return out + ["pop graphic-context"]

    def badge(self, cx, cy, r):
        g = self._id()
        return _gradient(g, (cx, cy - 1.3 * r), (cx, cy + 1.3 * r), [(0, self.primary), (1, self.deep)]) + [
            "push graphic-context", "stroke none", "fill url(#%s)" % g,
            "rectangle %.3f,%.3f %.3f,%.3f" % (cx - r, cy - r, cx + r, cy + r), "pop graphic-context"]

    def feature_decor(self, cx, cy, r):
        return ["push graphic-context", "stroke none", "fill '%s'" % self.soft2,
                "rectangle %.3f,%.3f %.3f,%.3f" % (cx + 0.7 * r, cy - 1.3 * r, cx + 1.45 * r, cy - 0.95 * r),
                "rectangle %.3f,%.3f %.3f,%.3f" % (cx - 1.5 * r, cy + 0.8 * r, cx - 0.6 * r, cy + 1.15 * r),
                "fill '%s'" % self.accent,
                "rectangle %.3f,%.3f %.3f,%.3f" % (cx + 1.1 * r, cy - 0.85 * r, cx + 1.45 * r, cy - 0.5 * r),
                "pop graphic-context"]

    splash_frames = 8
    splash_delay = 14

    def splash_frame(self, i, count):
        # Faint brickwork steps down from two corners.
        out = ["push graphic-context", "stroke none"]
        w, h, gap = 40, 16, 4
        for n in range(3):
            for k in range(3 - n):
                x = -20 + (n % 2) * 20 + k * (w + gap)
                y = n * (h + gap)
                out += ["fill '%s'" % (self.soft2 if (n + k) % 3 == 1 else self.soft),
                        "rectangle %d,%d %d,%d" % (x, y, x + w, y + h),
                        "rectangle %d,%d %d,%d" % (400 - x - w, 265 - y - h, 400 - x, 265 - y)]
        out.append("pop graphic-context")
        out += self.mark(200, 60, 32)
        # A course of bricks is laid one by one below the titles, then starts over.
        bricks, w, h, gap = count - 1, 22, 8, 4
        left = 200 - (bricks * w + (bricks - 1) * gap) / 2
        out += ["push graphic-context", "stroke none"]
        for j in range(bricks):
            colour = self.soft2 if j >= i else (self.accent if j == i - 1 else self.primary)
            x = left + j * (w + gap)
            out += ["fill '%s'" % colour, "rectangle %.1f,222 %.1f,%d" % (x, x + w, 222 + h)]
        return out + ["pop graphic-context"]


BRANDS = {b.name: b for b in (Tirvo, Orlex, Velobrix)}

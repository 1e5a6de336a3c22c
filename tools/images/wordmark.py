"""A small stroked lettering for the company names.

The build machine has no fonts to rely on, and a wordmark should look the same
everywhere anyway, so the few lower-case letters the three names need are drawn
as strokes. Units: the x-height is 1, the baseline is y = 0 and y grows
downwards, as in the drawings.
"""

ASCENDER = 1.42
STROKE = 0.21
SPACING = 0.27

# Each letter: its advance width and its strokes as path data in letter units.
_LETTERS = {
    "b": (0.78, "M 0.05,-1.42 L 0.05,0 M 0.05,-0.5 A 0.36,0.5 0 1,1 0.05,-0.499"),
    "e": (0.76, "M 0.04,-0.52 L 0.76,-0.52 A 0.36,0.5 0 1,0 0.66,-0.15"),
    "i": (0.1, "M 0.05,-1 L 0.05,0 M 0.05,-1.36 L 0.05,-1.35"),
    "l": (0.1, "M 0.05,-1.42 L 0.05,0"),
    "o": (0.8, "M 0.04,-0.5 A 0.36,0.5 0 1,1 0.04,-0.499"),
    "r": (0.5, "M 0.05,-1 L 0.05,0 M 0.05,-0.5 Q 0.12,-1 0.5,-0.98"),
    "t": (0.52, "M 0.18,-1.3 L 0.18,-0.24 Q 0.18,0 0.46,-0.02 M 0,-1 L 0.5,-1"),
    "v": (0.72, "M 0,-1 L 0.36,0 L 0.72,-1"),
    "x": (0.72, "M 0,-1 L 0.72,0 M 0.72,-1 L 0,0"),
}


def width(text):
    """Width of a word in x-height units, stroke edges included."""
    return sum(_LETTERS[c][0] for c in text) + SPACING * (len(text) - 1) + STROKE


def draw(text, x, baseline, x_height, colour):
    """MVG primitives that stroke the word with its left edge at x."""
    out = ["push graphic-context", "fill none", "stroke '%s'" % colour, "stroke-linecap round",
           "stroke-linejoin round", "translate %.4f,%.4f" % (x, baseline),
           "scale %.4f,%.4f" % (x_height, x_height), "stroke-width %.3f" % STROKE]
    pen = STROKE / 2
    for c in text:
        advance, path = _LETTERS[c]
        out += ["push graphic-context", "translate %.4f,0" % pen, "path '%s'" % path, "pop graphic-context"]
        pen += advance + SPACING
    out.append("pop graphic-context")
    return out

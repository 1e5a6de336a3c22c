"""Rendering drawings with ImageMagick's convert.

A drawing is a list of MVG primitives in the picture's own design units; it is
rendered at any pixel size by an affine scale, so every display scale is drawn
sharp from the same shapes instead of being resampled from one bitmap.
"""
import os
import subprocess


class Renderer:
    def __init__(self, convert="convert"):
        self.convert = convert
        # One thread per process keeps the output independent of the machine;
        # the generator runs several processes side by side instead.
        self.env = dict(os.environ, MAGICK_THREAD_LIMIT="1", OMP_NUM_THREADS="1")

    def _run(self, args, stdin=None):
        done = subprocess.run([self.convert] + args, input=stdin, env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, check=False)
        if done.returncode != 0:
            raise RuntimeError("convert failed: " + done.stderr.decode(errors="replace").strip())
        return done.stdout

    @staticmethod
    def _canvas(drawing, design, size, background):
        sx, sy = size[0] / design[0], size[1] / design[1]
        mvg = "affine %.6f,0,0,%.6f,0,0\n%s" % (sx, sy, "\n".join(drawing))
        return ["-size", "%dx%d" % size, "xc:" + background, "-draw", mvg]

    def pixels(self, drawing, design, size, background, alpha=False):
        """Top-down RGB (or RGBA) bytes, 8 bits a sample."""
        kind = "rgba:-" if alpha else "rgb:-"
        data = self._run(self._canvas(drawing, design, size, background) + ["-depth", "8", kind])
        assert len(data) == size[0] * size[1] * (4 if alpha else 3)
        return data

    def _whole_gif(self, frames, design, size, background, delay):
        args = []
        for drawing in frames:
            args += ["("] + self._canvas(drawing, design, size, background) + [")"]
        args += ["-dither", "None", "+remap", "-set", "delay", str(delay), "-set", "dispose", "None",
                 "-loop", "0", "+set", "comment", "gif:-"]
        return self._run(args)

    def _composed(self, gif):
        """Every frame of an animation as a viewer shows it, RGBA."""
        return self._run(["gif:-", "-coalesce", "-depth", "8", "rgba:-"], stdin=gif)

    def gif(self, frames, design, size, background, delay):
        """A looping GIF89a whose frames share one colour table, so the colours
        do not shift from frame to frame; delay in hundredths of a second. Every
        frame after the first holds only the rectangle where it differs from what
        the frames before it leave on the canvas, which takes a fraction of the
        bytes of whole frames when they differ in a small part. The rectangles are
        cut from the file of whole frames, whose colours are final, and the cut
        animation must show exactly the whole frames' pixels."""
        whole = self._whole_gif(frames, design, size, background, delay)
        cut = self._run(["gif:-", "-layers", "OptimizeFrame", "gif:-"], stdin=whole)
        if self._composed(cut) != self._composed(whole):
            raise RuntimeError("cutting the frames changed the pixels of the animation")
        return cut

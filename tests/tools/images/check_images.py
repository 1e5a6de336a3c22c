#!/usr/bin/env python3
"""Checks one brand's generated pictures: every packaged image is there, in its
format and at its size, sits on the brand's page colour, and a second run of
the generator gives the same bytes.

Usage: check_images.py --brand tirvo --gen-dir build/gen --generator tools/images/generate.py [--convert convert]
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import unittest

ARGS = None

FEATURES = ("be_secure", "browse_fast", "stay_private")
BITMAPS = FEATURES + ("company_logo", "product_logo")
VARIANTS = ("125", "150", "175", "200")


def expected_paths():
    paths = ["images/%s.bmp" % name for name in BITMAPS] + ["images/setup.ico", "images/splash.gif"]
    for name in BITMAPS:
        top = "369" if name == "product_logo" else "300"
        paths += ["images/hidpi/%s.%s.bmp" % (name, scale) for scale in VARIANTS + (top,)]
    paths += ["images/hidpi/splash.%s.gif" % scale for scale in VARIANTS]
    return sorted(paths)


def _path(name, scale, extension):
    if scale is None:
        return "images/%s.%s" % (name, extension)
    return "images/hidpi/%s.%s.%s" % (name, scale, extension)


# Pixel sizes per display scale: base, 125, 150, 175, 200 and the top one.
FEATURE_SIZES = [(124, 122), (155, 153), (186, 183), (217, 214), (248, 244), (372, 366)]
PRODUCT_LOGO_SIZES = [(64, 64), (80, 80), (96, 96), (112, 112), (128, 128), (236, 236)]
TIRVO_COMPANY_LOGO_SIZES = [(70, 22), (86, 27), (105, 33), (121, 38), (140, 44), (160, 50)]
SPLASH_SIZES = [(400, 265), (500, 331), (600, 397), (700, 463), (800, 530)]
COMPANY_LOGO_HEIGHTS = [22, 27, 33, 38, 44, 50]
COMPANY_LOGO_WIDTH = {"tirvo": 70, "orlex": 54, "velobrix": 83}
PAGE_COLOUR = {"tirvo": (0x2C, 0x35, 0x4B), "orlex": (0x2C, 0x35, 0x4B), "velobrix": (0xF8, 0xF8, 0xF8)}
SCALES = (None, "125", "150", "175", "200")


def read(rel):
    with open(os.path.join(ARGS.gen_dir, ARGS.brand, "ui", rel), "rb") as f:
        return f.read()


def parse_bmp(data):
    """The header fields of a bitmap and a pixel reader (x, y from the top)."""
    magic, file_size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    (header, width, height, planes, bits, compression, image_size, _, _, used, _) = struct.unpack_from(
        "<IiiHHIIiiII", data, 14)
    stride = (width * 3 + 3) // 4 * 4

    def pixel(x, y):
        at = offset + (height - 1 - y) * stride + x * 3
        b, g, r = data[at:at + 3]
        return r, g, b

    return dict(magic=magic, file_size=file_size, offset=offset, header=header, width=width, height=height,
                planes=planes, bits=bits, compression=compression, image_size=image_size, used=used,
                stride=stride, pixel=pixel)


def gif_blocks(data):
    """The image descriptors (each frame's rectangle) and the extensions of a GIF, in file order."""
    width, height, packed = struct.unpack_from("<HHB", data, 6)
    at = 13 + (3 * (2 << (packed & 7)) if packed & 0x80 else 0)
    frames, extensions = [], []

    def sub_blocks(at):
        chunks = []
        while data[at]:
            chunks.append(data[at + 1:at + 1 + data[at]])
            at += 1 + data[at]
        return chunks, at + 1

    while True:
        kind = data[at]
        if kind == 0x3B:
            return dict(width=width, height=height, images=len(frames), frames=frames, extensions=extensions,
                        end=at + 1)
        if kind == 0x21:
            label = data[at + 1]
            chunks, at = sub_blocks(at + 2)
            extensions.append((label, chunks))
        elif kind == 0x2C:
            frames.append(struct.unpack_from("<HHHH", data, at + 1))
            flags = data[at + 9]
            at += 10 + (3 * (2 << (flags & 7)) if flags & 0x80 else 0)
            _, at = sub_blocks(at + 1)  # after the LZW code size
        else:
            raise AssertionError("unknown GIF block 0x%02X at %d" % (kind, at))


class Pictures(unittest.TestCase):
    def test_every_packaged_picture_is_made_and_nothing_else(self):
        root = os.path.join(ARGS.gen_dir, ARGS.brand, "ui")
        found = sorted(os.path.relpath(os.path.join(d, f), root).replace(os.sep, "/")
                       for d, _, files in os.walk(os.path.join(root, "images")) for f in files)
        self.assertEqual(found, expected_paths())

    def bitmap_sizes(self):
        sizes = {name: FEATURE_SIZES for name in FEATURES}
        sizes["product_logo"] = PRODUCT_LOGO_SIZES
        sizes["company_logo"] = self.company_logo_sizes()
        for name, table in sizes.items():
            top = "369" if name == "product_logo" else "300"
            for scale, size in zip(SCALES + (top,), table):
                yield _path(name, scale, "bmp"), size

    def company_logo_sizes(self):
        if ARGS.brand == "tirvo":
            return TIRVO_COMPANY_LOGO_SIZES
        # Other brands keep the proportions of their 22 px high base logo.
        base = COMPANY_LOGO_WIDTH[ARGS.brand]
        sizes = []
        for scale, height in zip(SCALES + ("300",), COMPANY_LOGO_HEIGHTS):
            width = parse_bmp(read(_path("company_logo", scale, "bmp")))["width"]
            self.assertLessEqual(abs(width - base * height / 22.0), 1.0, "%s: %d wide" % (scale, width))
            sizes.append((width, height))
        self.assertEqual(sizes[0][0], base)
        return sizes

    def test_bitmaps_are_uncompressed_bottom_up_24_bit_at_their_sizes(self):
        for rel, (width, height) in self.bitmap_sizes():
            with self.subTest(rel):
                data = read(rel)
                bmp = parse_bmp(data)
                stride = (width * 3 + 3) // 4 * 4
                self.assertEqual(bmp["magic"], b"BM")
                self.assertEqual(bmp["header"], 40)  # BITMAPINFOHEADER
                self.assertEqual((bmp["width"], bmp["height"]), (width, height))  # positive: bottom-up
                self.assertEqual((bmp["planes"], bmp["bits"], bmp["compression"], bmp["used"]), (1, 24, 0, 0))
                self.assertEqual(bmp["offset"], 54)
                self.assertEqual(bmp["image_size"], stride * height)
                self.assertEqual(bmp["file_size"], len(data))
                self.assertEqual(len(data), 54 + stride * height)

    def test_bitmaps_sit_on_the_page_colour_and_show_a_picture(self):
        # A bitmap has no transparency: its edges must be the page behind it.
        page = PAGE_COLOUR[ARGS.brand]
        for rel, (width, height) in self.bitmap_sizes():
            with self.subTest(rel):
                bmp = parse_bmp(read(rel))
                for x, y in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
                    self.assertEqual(bmp["pixel"](x, y), page, "corner %d,%d" % (x, y))
                drawn = sum(bmp["pixel"](x, y) != page for y in range(0, height, 2) for x in range(0, width, 2))
                self.assertGreater(drawn, 0.08 * ((width + 1) // 2) * ((height + 1) // 2))

    def test_splash_is_a_looping_animated_gif89a_at_each_size(self):
        for scale, (width, height) in zip(SCALES, SPLASH_SIZES):
            rel = _path("splash", scale, "gif")
            with self.subTest(rel):
                data = read(rel)
                self.assertEqual(data[:6], b"GIF89a")
                gif = gif_blocks(data)
                self.assertEqual(gif["end"], len(data))
                self.assertEqual((gif["width"], gif["height"]), (width, height))
                self.assertGreater(gif["images"], 1)
                loops = [chunks for label, chunks in gif["extensions"]
                         if label == 0xFF and chunks and chunks[0] == b"NETSCAPE2.0"]
                self.assertEqual(len(loops), 1)
                self.assertEqual(loops[0][1], b"\x01\x00\x00")  # repeat for ever
                delays = [struct.unpack_from("<H", chunks[0], 1)[0]
                          for label, chunks in gif["extensions"] if label == 0xF9]
                self.assertEqual(len(delays), gif["images"])
                self.assertTrue(all(d > 0 for d in delays), delays)

    def test_splash_frames_after_the_first_hold_only_what_changes(self):
        for scale, (width, height) in zip(SCALES, SPLASH_SIZES):
            rel = _path("splash", scale, "gif")
            with self.subTest(rel):
                frames = gif_blocks(read(rel))["frames"]
                self.assertEqual(frames[0], (0, 0, width, height))
                for x, y, w, h in frames[1:]:
                    self.assertTrue(w > 0 and h > 0 and x + w <= width and y + h <= height, (x, y, w, h))
                self.assertLess(sum(w * h for _, _, w, h in frames[1:]), (len(frames) - 1) * width * height)

    def test_icon_holds_16_32_48_and_256_pixel_images_of_32_bits(self):
        data = read("images/setup.ico")
        reserved, kind, count = struct.unpack_from("<HHH", data, 0)
        self.assertEqual((reserved, kind, count), (0, 1, 4))
        sides = []
        for i in range(count):
            w, h, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
            side = w or 256
            sides.append(side)
            with self.subTest(side=side):
                self.assertEqual((w, h, colours, planes, bits), (w, w, 0, 1, 32))
                self.assertLessEqual(offset + size, len(data))
                image = data[offset:offset + size]
                if image.startswith(b"\x89PNG\r\n\x1a\n"):
                    pw, ph, depth, colour_type = struct.unpack_from(">IIBB", image, 16)
                    self.assertEqual((pw, ph, depth, colour_type), (side, side, 8, 6))  # 8-bit RGBA
                else:
                    header, dw, dh, dplanes, dbits, compression = struct.unpack_from("<IiiHHI", image, 0)
                    self.assertEqual((header, dw, dh, dplanes, dbits, compression), (40, side, 2 * side, 1, 32, 0))
                    mask = (side + 31) // 32 * 4 * side
                    self.assertEqual(size, 40 + side * side * 4 + mask)
        self.assertEqual(sides, [16, 32, 48, 256])

    def test_a_second_run_gives_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as out:
            command = [sys.executable, ARGS.generator, "--brand", ARGS.brand, "--out", out, "--jobs", "2"]
            if ARGS.convert:
                command += ["--convert", ARGS.convert]
            subprocess.run(command, check=True)
            for rel in expected_paths():
                with self.subTest(rel), open(os.path.join(out, rel), "rb") as f:
                    self.assertTrue(f.read() == read(rel), "differs from the build's copy")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--brand", required=True)
    parser.add_argument("--gen-dir", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--convert")
    ARGS = parser.parse_args()
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(Pictures)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    # A failing sub-test counts against the test it belongs to, once.
    failed = len({getattr(test, "test_case", test).id() for test, _ in result.failures + result.errors})
    print("%d passed, %d failed" % (result.testsRun - failed, failed))
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()

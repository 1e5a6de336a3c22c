#!/usr/bin/env python3
"""Draws one brand's interface pictures into <out>/images and <out>/images/hidpi.

Usage: generate.py --brand tirvo --out build/gen/tirvo/ui [--convert convert] [--jobs 2]

The output depends on nothing but these sources and ImageMagick: no time
stamps, no metadata, the same bytes on every run.
"""
import argparse
import concurrent.futures
import os
import sys

# The generator runs from the source tree, which must stay free of byte-code caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import artwork  # noqa: E402
import formats  # noqa: E402
from magick import Renderer  # noqa: E402

# Pixel sizes, one per display scale: the base picture (96 dpi), then the
# variants 125, 150, 175 and 200 and the top one (300; 369 for the product logo).
# The pages stretch each picture over an element of fixed size in px, so the
# base size is the element's size and the variants only add sharpness.
FEATURE_SIZES = [(124, 122), (155, 153), (186, 183), (217, 214), (248, 244), (372, 366)]
PRODUCT_LOGO_SIZES = [(64, 64), (80, 80), (96, 96), (112, 112), (128, 128), (236, 236)]
# The company logo is as wide as the brand's name needs and always 22 px high;
# the variants keep each brand's proportions.
COMPANY_LOGO_SIZES = {
    "tirvo": [(70, 22), (86, 27), (105, 33), (121, 38), (140, 44), (160, 50)],
    "orlex": [(54, 22), (66, 27), (81, 33), (93, 38), (108, 44), (123, 50)],
    "velobrix": [(83, 22), (102, 27), (125, 33), (143, 38), (166, 44), (189, 50)],
}
# The splash fills the 400 x 265 page; it has no top variant.
SPLASH_SIZES = [(400, 265), (500, 331), (600, 397), (700, 463), (800, 530)]
ICON_SIZES = [16, 32, 48, 256]

SCALES = [None, "125", "150", "175", "200", "top"]
FEATURES = ["be_secure", "browse_fast", "stay_private"]


def _path(name, scale, extension, top="300"):
    if scale is None:
        return "images/%s.%s" % (name, extension)
    return "images/hidpi/%s.%s.%s" % (name, top if scale == "top" else scale, extension)


def pictures(brand_name):
    """(relative path, function making its bytes) for every picture of a brand."""
    brand = artwork.BRANDS[brand_name]
    out = []

    def bitmap(name, sizes, draw, top="300"):
        design = sizes[0]
        for scale, size in zip(SCALES, sizes):
            out.append((_path(name, scale, "bmp", top),
                        lambda r, size=size: formats.bmp24(size[0], size[1], r.pixels(
                            draw(), design, size, brand.page))))

    for feature in FEATURES:
        bitmap(feature, FEATURE_SIZES,
               lambda feature=feature: brand().feature(feature, *FEATURE_SIZES[0]))
    bitmap("product_logo", PRODUCT_LOGO_SIZES, lambda: brand().mark(32, 32, 30), top="369")
    logo = COMPANY_LOGO_SIZES[brand_name]
    bitmap("company_logo", logo, lambda: brand().company_logo(*logo[0]))

    def splash(r, size):
        b = brand()
        frames = [b.splash_frame(i, b.splash_frames) for i in range(b.splash_frames)]
        return r.gif(frames, SPLASH_SIZES[0], size, brand.page, b.splash_delay)

    for scale, size in zip(SCALES, SPLASH_SIZES):
        out.append((_path("splash", scale, "gif"), lambda r, size=size: splash(r, size)))

    def icon(r):
        images = []
        for side in ICON_SIZES:
            drawing = brand().mark(32, 32, 31, detail=side > 16)
            images.append((side, r.pixels(drawing, (64, 64), (side, side), "none", alpha=True)))
        return formats.ico(images)

    out.append(("images/setup.ico", icon))
    return out


def generate(brand_name, out_dir, convert="convert", workers=2):
    renderer = Renderer(convert)
    work = pictures(brand_name)
    os.makedirs(os.path.join(out_dir, "images", "hidpi"), exist_ok=True)

    def make(job):
        rel, build = job
        data = build(renderer)
        path = os.path.join(out_dir, rel)
        # Write through a temporary name so an interrupted run leaves no half picture.
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
        return rel

    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        return sorted(pool.map(make, work))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--brand", required=True, choices=sorted(artwork.BRANDS))
    parser.add_argument("--out", required=True, help="the brand's ui overlay folder")
    parser.add_argument("--convert", default="convert", help="ImageMagick's convert program")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--list", action="store_true", help="print the relative paths and stop")
    args = parser.parse_args()
    if args.list:
        print("\n".join(sorted(rel for rel, _ in pictures(args.brand))))
        return
    generate(args.brand, args.out, args.convert, args.jobs)


if __name__ == "__main__":
    main()

"""File formats the interface ships its pictures in, written byte by byte.

ImageMagick only renders pixels; the containers are written here so that every
header field is ours and no tool can slip in a time stamp, a colour profile or a
different header version.
"""
import struct
import zlib

BMP_FILE_HEADER = 14
BMP_INFO_HEADER = 40  # BITMAPINFOHEADER
BI_RGB = 0
# 96 dots per inch in dots per metre, the resolution the base pictures are drawn for.
PIXELS_PER_METRE = 3780


def _rows_bottom_up(pixels, width, height, channels):
    stride = width * channels
    for y in range(height - 1, -1, -1):
        yield pixels[y * stride:(y + 1) * stride]


def _swap_red_blue(row, channels):
    out = bytearray(row)
    out[0::channels] = row[2::channels]
    out[2::channels] = row[0::channels]
    return out


def bmp24(width, height, rgb):
    """An uncompressed bottom-up 24-bit bitmap from top-down RGB bytes."""
    assert len(rgb) == width * height * 3
    padding = bytes((-width * 3) % 4)
    body = bytearray()
    for row in _rows_bottom_up(rgb, width, height, 3):
        body += _swap_red_blue(row, 3)
        body += padding
    offset = BMP_FILE_HEADER + BMP_INFO_HEADER
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", BMP_INFO_HEADER, width, height, 1, 24, BI_RGB,
                              len(body), PIXELS_PER_METRE, PIXELS_PER_METRE, 0, 0)
    return file_header + info_header + bytes(body)


def png_rgba(width, height, rgba):
    """A PNG of 8-bit RGBA (colour type 6) with only the chunks a decoder needs."""
    assert len(rgba) == width * height * 4

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    stride = width * 4
    raw = b"".join(b"\x00" + rgba[y * stride:(y + 1) * stride] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def _icon_dib(size, rgba):
    """An icon image as a 32-bit device-independent bitmap: the colour rows with
    alpha, then the AND mask that older systems use where they ignore alpha."""
    colour = bytearray()
    for row in _rows_bottom_up(rgba, size, size, 4):
        colour += _swap_red_blue(row, 4)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in _rows_bottom_up(rgba, size, size, 4):
        bits = bytearray(mask_stride)
        for x in range(size):
            if row[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    # The height counts the colour rows and the mask rows together.
    header = struct.pack("<IiiHHIIiiII", BMP_INFO_HEADER, size, size * 2, 1, 32, BI_RGB,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def ico(images):
    """A Windows icon from (size, RGBA bytes) pairs. Sizes below 256 are stored
    as bitmaps; 256 is stored as PNG, which is how Vista and later expect it."""
    entries = []
    for size, rgba in images:
        data = png_rgba(size, size, rgba) if size >= 256 else _icon_dib(size, rgba)
        entries.append((size, data))
    out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    offset = 6 + 16 * len(entries)
    for size, data in entries:
        side = 0 if size >= 256 else size  # 0 stands for 256 in a directory entry
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in entries:
        out += data
    return bytes(out)

#!/usr/bin/env python3
"""Reads an X window dump (xwd, 24/32-bit ZPixmap) and compares or crops it; writes PNG.

    xwdimage.py same A.xwd B.xwd x y w h     exit 0 when the area is identical in both
    xwdimage.py png A.xwd out.png [x y w h]  the whole dump or an area as PNG
"""
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bpp, stride, ncolors = fields[7], fields[11], fields[12], fields[19]
    if bpp != 32:
        raise SystemExit("only 32-bit dumps are read: %d" % bpp)
    offset = header_size + ncolors * 12
    pixels = data[offset:offset + stride * height]
    rows = []
    for y in range(height):
        row = pixels[y * stride:y * stride + width * 4]
        out = bytearray()
        for x in range(width):
            b0, b1, b2, b3 = row[4 * x:4 * x + 4]
            # LSBFirst: B G R X in memory; MSBFirst: X R G B.
            out += bytes((b2, b1, b0)) if byte_order == 0 else bytes((b1, b2, b3))
        rows.append(bytes(out))
    return width, height, rows


def crop(image, x, y, w, h):
    _, _, rows = image
    return [r[3 * x:3 * (x + w)] for r in rows[y:y + h]]


def write_png(path, rows):
    height, width = len(rows), len(rows[0]) // 3
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main(argv):
    if argv[1] == "same":
        area = [int(v) for v in argv[4:8]]
        sys.exit(0 if crop(read(argv[2]), *area) == crop(read(argv[3]), *area) else 1)
    if argv[1] == "png":
        image = read(argv[2])
        rows = crop(image, *[int(v) for v in argv[4:8]]) if len(argv) > 4 else image[2]
        write_png(argv[3], rows)
        return
    raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)

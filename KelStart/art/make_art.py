#!/usr/bin/env python3
"""Draws the launcher's splash pictures and program icon and the browser
extension's toolbar icons: plain shapes, written as PNG files with the
standard library alone. Run it again after changing a drawing; the PNG files
are kept in the repository."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
EXTENSION_ICONS = os.path.join(HERE, '..', '..', 'KelIESupport', 'extension', 'icons')


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(bytes(rows), 9)))
        f.write(chunk(b'IEND', b''))


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def splash(path, top, bottom, spines, seed):
    """A sky gradient over a shelf of book spines."""
    width, height = 482, 241
    shelf_y = 170
    books = []
    x = 30
    i = seed
    while x < width - 40:
        w = 14 + (i * 7) % 13
        h = 60 + (i * 23) % 50
        books.append((x, x + w, shelf_y - h, spines[i % len(spines)]))
        x += w + 2
        i += 1

    def pixel(px, py):
        if shelf_y <= py < shelf_y + 10:
            return (110, 72, 40, 255)
        for x0, x1, y0, colour in books:
            if x0 <= px < x1 and y0 <= py < shelf_y:
                band = py - y0
                if 8 <= band < 11:
                    return (235, 220, 160, 255)
                return colour + (255,)
        return mix(top, bottom, py / height) + (255,)

    write_png(path, width, height, pixel)


def book_icon(path, size):
    """An open book on a round badge."""
    c = (size - 1) / 2

    def pixel(px, py):
        dx, dy = px - c, py - c
        if dx * dx + dy * dy > c * c:
            return (0, 0, 0, 0)
        u, v = px / size, py / size
        if 0.2 <= v <= 0.78 and 0.14 <= u <= 0.86:
            if abs(u - 0.5) < 0.03:
                return (90, 60, 30, 255)
            line = int(v * size * 0.9) % 4 == 0 and 0.3 <= v <= 0.7 and abs(u - 0.5) > 0.09
            return (120, 120, 130, 255) if line else (250, 248, 236, 255)
        return (40, 90, 150, 255)

    write_png(path, size, size, pixel)


if __name__ == '__main__':
    splash(os.path.join(HERE, 'splash135.png'), (32, 70, 130), (150, 190, 230),
           [(180, 40, 40), (40, 120, 70), (200, 150, 40), (60, 60, 140), (120, 50, 110)], 0)
    splash(os.path.join(HERE, 'splash134.png'), (120, 40, 60), (240, 180, 140),
           [(40, 100, 160), (210, 120, 40), (60, 140, 110), (150, 40, 40), (90, 90, 90)], 3)
    book_icon(os.path.join(HERE, 'KelStart.png'), 64)
    os.makedirs(EXTENSION_ICONS, exist_ok=True)
    for size in (16, 32, 48, 128):
        book_icon(os.path.join(EXTENSION_ICONS, 'icon%d.png' % size), size)

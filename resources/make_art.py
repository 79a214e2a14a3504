#!/usr/bin/env python3
"""Draws the dialog's product picture (product.bmp, 205 x 154) and the program
icon (setup.ico, 32 x 32), both 16 colours, uncompressed.

The outputs are checked in, so a build needs no Python; run this again after
changing a drawing: python3 resources/make_art.py
"""
import os
import struct

# The 16 standard colours; the drawings name them by index.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, TEAL, SILVER, GREY, YELLOW, BLUE, CYAN, WHITE = 0, 4, 6, 7, 8, 11, 12, 14, 15


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def box(self, x, y, w, h, colour):
        for row in range(max(y, 0), min(y + h, self.height)):
            for col in range(max(x, 0), min(x + w, self.width)):
                self.pixels[row][col] = colour

    def frame(self, x, y, w, h, light, dark):
        """A raised (light, dark) or sunken (dark, light) 3D edge."""
        self.box(x, y, w, 1, light)
        self.box(x, y, 1, h, light)
        self.box(x, y + h - 1, w, 1, dark)
        self.box(x + w - 1, y, 1, h, dark)

    def text_line(self, x, y, length, colour):
        """A row of word-like blocks standing for a line of small text."""
        col = x
        word = 0
        while col < x + length:
            run = min(3 + (word * 7 + y) % 5, x + length - col)
            self.box(col, y, run, 2, colour)
            col += run + 2
            word += 1

    def rows_4bpp(self, bottom_up=True):
        order = range(self.height - 1, -1, -1) if bottom_up else range(self.height)
        stride = ((self.width * 4 + 31) // 32) * 4
        data = bytearray()
        for row in order:
            line = bytearray(stride)
            for col, colour in enumerate(self.pixels[row]):
                line[col // 2] |= colour << (4 if col % 2 == 0 else 0)
            data += line
        return bytes(data)


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)


def info_header(width, height, image_size):
    # BITMAPINFOHEADER: 4 bits per pixel, BI_RGB (no compression), 16 colours.
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 2835, 2835, 16, 0)


def panel(c, x, y, w, h, active, names):
    c.box(x, y, w, h, NAVY)
    c.frame(x, y, w, h, GREY, WHITE)
    c.box(x + 2, y + 2, w - 4, 7, TEAL if active else GREY)   # path header
    c.text_line(x + 5, y + 4, w // 2, WHITE)
    c.box(x + w // 2, y + 10, 1, h - 12, CYAN)                # column divider
    for i, length in enumerate(names):
        row = y + 12 + i * 6
        if row + 2 > y + h - 3:
            break
        if active and i == 2:
            c.box(x + 2, row - 1, w - 4, 5, CYAN)              # the cursor bar
            c.text_line(x + 5, row, length, BLACK)
        else:
            c.text_line(x + 5, row, length, YELLOW if i % 4 == 0 else CYAN)
            c.text_line(x + w // 2 + 4, row, 14, CYAN)


def product_window():
    c = Canvas(205, 154, SILVER)
    c.frame(0, 0, 205, 154, WHITE, BLACK)
    c.box(2, 2, 201, 11, NAVY)                                 # title bar
    c.text_line(16, 6, 60, WHITE)
    c.box(4, 4, 8, 7, YELLOW)                                  # window icon
    for i, x in enumerate((180, 189)):                         # title buttons
        c.box(x, 4, 8, 7, SILVER)
        c.frame(x, 4, 8, 7, WHITE, BLACK)
    for x in (5, 25, 45, 67, 90):                              # menu bar
        c.text_line(x, 17, 14, BLACK)
    for i in range(9):                                         # tool bar
        x = 4 + i * 13
        c.frame(x, 22, 12, 11, WHITE, GREY)
        c.box(x + 3, 25, 6, 5, (BLUE, TEAL, YELLOW)[i % 3])
    names = [24, 30, 18, 36, 22, 28, 16, 32, 26, 20, 34, 24, 18, 30, 22, 27, 19, 33, 25]
    panel(c, 3, 35, 99, 98, True, names)
    panel(c, 103, 35, 99, 98, False, names[5:] + names[:5])
    c.box(3, 134, 199, 5, SILVER)                              # command line
    c.text_line(5, 135, 40, BLACK)
    for i in range(8):                                         # function keys
        x = 3 + i * 25
        c.box(x, 140, 24, 11, TEAL)
        c.frame(x, 140, 24, 11, WHITE, GREY)
        c.box(x + 3, 144, 3, 3, BLACK)
        c.text_line(x + 8, 144, 13, BLACK)
    return c


def icon_picture():
    c = Canvas(32, 32, BLACK)
    c.box(1, 3, 30, 26, SILVER)
    c.frame(1, 3, 30, 26, WHITE, GREY)
    c.box(3, 5, 26, 4, NAVY)
    for x in (3, 16):
        c.box(x, 10, 13, 16, NAVY)
        c.box(x + 1, 11, 11, 2, TEAL)
        for row in range(14, 25, 3):
            c.box(x + 2, row, 9, 1, CYAN)
    c.box(4, 17, 11, 2, CYAN)
    mask = Canvas(32, 32, 0)                                   # 1 = transparent
    mask.box(0, 0, 32, 3, 1)
    mask.box(0, 29, 32, 3, 1)
    mask.box(0, 0, 1, 32, 1)
    mask.box(31, 0, 1, 32, 1)
    return c, mask


def write_bitmap(path, canvas):
    image = canvas.rows_4bpp()
    offset = 14 + 40 + 64
    with open(path, "wb") as out:
        out.write(struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset))
        out.write(info_header(canvas.width, canvas.height, len(image)))
        out.write(palette_bytes())
        out.write(image)


def mask_rows(mask):
    stride = ((mask.width + 31) // 32) * 4
    data = bytearray()
    for row in range(mask.height - 1, -1, -1):
        line = bytearray(stride)
        for col, bit in enumerate(mask.pixels[row]):
            if bit:
                line[col // 8] |= 0x80 >> (col % 8)
        data += line
    return bytes(data)


def write_icon(path, picture, mask):
    xor = picture.rows_4bpp()
    and_mask = mask_rows(mask)
    # An icon image's header counts the colour and mask rows together.
    image = info_header(32, 64, len(xor) + len(and_mask)) + palette_bytes() + xor + and_mask
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, 1))
        out.write(struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 6 + 16))
        out.write(image)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_bitmap(os.path.join(here, "product.bmp"), product_window())
    write_icon(os.path.join(here, "setup.ico"), *icon_picture())

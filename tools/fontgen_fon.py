#!/usr/bin/env python3
"""Makes the three loadable 8x16 code page 437 fonts in fonts/:

  courier.fon  typewriter  Courier Prime (fonts-courier-prime, OFL-1.1),
                           drawn with FreeType in monochrome
  antique.fon  old style   Linux Libertine Bold (fonts-linuxlibertine,
                           OFL-1.1), drawn with FreeType in monochrome
  roman.fon    serif       alt-antiq-8x16.psf (console-cyrillic, public
                           domain), a console font with a Unicode table

Each file is 256 glyphs of 16 bytes, bit 7 the leftmost pixel. Every code
starts as the BIOS 8x16 glyph of fonts/vga_fonts.cpp; the printable codes
then take the source's glyph for the code's Unicode character, or, for a
letter with an accent that the source lacks, the source's letter under the
BIOS glyph's accent. Lines, boxes, blocks and control pictures always keep
the BIOS glyph so frames join in every font. A letter whose accent would rise
above the cell is composed the same way, and where the accent would touch the
letter, the letter is drawn fewer rows high below it, so the accent stays
whole; a source glyph for a superscript (the n and 2 of 0xFC and 0xFD) that is not
drawn high in the cell is taken for a wrong entry and the BIOS glyph kept.

A screen reader tells characters apart by their bitmaps alone, and knows
the BIOS 8x16 font, the BIOS 8x8 font (drawn in a cell's top eight rows),
then these fonts in the order above. A source glyph that would read as
another code there (the same bitmap, or its inverse where that has the
fewer pixels) is dropped for the BIOS glyph, unless the BIOS font itself
gives both codes one bitmap.

Usage: tools/fontgen_fon.py [OUTPUT_DIR]   (default: the fonts/ folder)
Prints on standard error which codes kept the BIOS glyph and why.
Needs the Debian packages console-cyrillic, fonts-linuxlibertine and
fonts-courier-prime, and FreeType's shared library (libfreetype6).
"""
import ctypes
import ctypes.util
import os
import re
import struct
import sys
import unicodedata
from ctypes import (POINTER, Structure, c_char_p, c_int, c_long, c_short, c_ubyte, c_uint, c_ushort,
                    c_void_p)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COURIER = "/usr/share/fonts/opentype/courier-prime/Courier Prime.otf"
LIBERTINE = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_RB.otf"
ANTIQ = "/usr/share/console-cyrillic/alt-antiq-8x16.psf"

# Codes that always keep the BIOS glyph.
BIOS_CODES = set(range(0x00, 0x20)) | set(range(0xB0, 0xE0)) | {0x7F, 0xF9, 0xFA, 0xFE}


def bios_tables():
    """The BIOS 8x16 and 8x8 tables as fonts/vga_fonts.cpp holds them."""
    text = open(os.path.join(ROOT, "fonts", "vga_fonts.cpp")).read()
    tables = {}
    for name in ("kVga8x16", "kVga8x8"):
        body = re.search(name + r" = \{(.*?)\};", text, re.S).group(1)
        body = re.sub(r"//[^\n]*", "", body)
        tables[name] = bytes(int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{2})", body))
    assert len(tables["kVga8x16"]) == 4096 and len(tables["kVga8x8"]) == 2048
    return tables["kVga8x16"], tables["kVga8x8"]


def cp437_char(code):
    return bytes([code]).decode("cp437")


# --- console fonts (PSF1) ---------------------------------------------------

def read_psf1(path):
    """Glyphs (8 wide, 16 rows) and, when the file has one, its Unicode table."""
    data = open(path, "rb").read()
    if data[:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    if height != 16:
        sys.exit(f"{path}: {height} rows a glyph, not 16")
    count = 512 if mode & 0x01 else 256
    glyphs = [data[4 + i * 16: 4 + (i + 1) * 16] for i in range(count)]
    unicode = {}
    if mode & 0x06:
        pos = 4 + count * 16
        for i in range(count):
            in_sequence = False
            while True:
                (value,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if value == 0xFFFF:
                    break
                if value == 0xFFFE:
                    in_sequence = True
                elif not in_sequence:
                    unicode.setdefault(value, i)
    return glyphs, unicode


def psf_with_table(path):
    glyphs, unicode = read_psf1(path)
    return lambda ch: glyphs[unicode[ord(ch)]] if ord(ch) in unicode else None


# --- outline fonts through FreeType ------------------------------------------

class FTBitmap(Structure):
    _fields_ = [("rows", c_uint), ("width", c_uint), ("pitch", c_int), ("buffer", POINTER(c_ubyte)),
                ("num_grays", c_ushort), ("pixel_mode", c_ubyte), ("palette_mode", c_ubyte),
                ("palette", c_void_p)]


class FTGlyphSlot(Structure):
    _fields_ = [("library", c_void_p), ("face", c_void_p), ("next", c_void_p), ("glyph_index", c_uint),
                ("generic", c_void_p * 2), ("metrics", c_long * 8), ("linearHoriAdvance", c_long),
                ("linearVertAdvance", c_long), ("advance", c_long * 2), ("format", c_uint),
                ("bitmap", FTBitmap), ("bitmap_left", c_int), ("bitmap_top", c_int)]


class FTFace(Structure):
    _fields_ = [("num_faces", c_long), ("face_index", c_long), ("face_flags", c_long),
                ("style_flags", c_long), ("num_glyphs", c_long), ("family_name", c_char_p),
                ("style_name", c_char_p), ("num_fixed_sizes", c_int), ("available_sizes", c_void_p),
                ("num_charmaps", c_int), ("charmaps", c_void_p), ("generic", c_void_p * 2),
                ("bbox", c_long * 4), ("units_per_EM", c_ushort), ("ascender", c_short),
                ("descender", c_short), ("height", c_short), ("max_advance_width", c_short),
                ("max_advance_height", c_short), ("underline_position", c_short),
                ("underline_thickness", c_short), ("glyph", POINTER(FTGlyphSlot))]


FT_LOAD_RENDER, FT_LOAD_MONOCHROME, FT_LOAD_TARGET_MONO = 0x4, 0x1000, 0x20000
FT_PIXEL_MODE_MONO = 1


def outline_font(path, em_width, em_height, baseline):
    """Draws each character in monochrome on an em of em_width x em_height
    pixels, centred on the 8-pixel cell with its baseline under row baseline - 1."""
    ft = ctypes.CDLL(ctypes.util.find_library("freetype") or "libfreetype.so.6")
    library = c_void_p()
    if ft.FT_Init_FreeType(ctypes.byref(library)):
        sys.exit("FreeType did not start")
    face = POINTER(FTFace)()
    if ft.FT_New_Face(library, path.encode(), c_long(0), ctypes.byref(face)):
        sys.exit(f"{path}: cannot open")

    ft.FT_Set_Pixel_Sizes(face, c_uint(em_width), c_uint(em_height))

    def draw(ch):
        if ft.FT_Load_Char(face, c_long(ord(ch)), c_int(FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO)):
            return None, False
        slot = face.contents.glyph.contents
        bitmap = slot.bitmap
        if bitmap.pixel_mode != FT_PIXEL_MODE_MONO and bitmap.rows:
            sys.exit(f"{path}: no monochrome bitmap for U+{ord(ch):04X}")
        left = slot.bitmap_left + round((8 - slot.advance[0] / 64) / 2)
        top = baseline - slot.bitmap_top
        rows = bytearray(16)
        above = False  # pixels above the cell's top row
        for r in range(bitmap.rows):
            for x in range(bitmap.width):
                if bitmap.buffer[r * bitmap.pitch + x // 8] & (0x80 >> (x % 8)):
                    px, py = left + x, top + r
                    above |= py < 0
                    if 0 <= px < 8 and 0 <= py < 16:
                        rows[py] |= 0x80 >> px
        return bytes(rows), above

    def glyph(ch):
        if ft.FT_Get_Char_Index(face, c_long(ord(ch))) == 0:
            return None
        rows, above = draw(ch)
        # An accent cut off at the top: composed from the letter instead.
        return None if above else rows

    return glyph


# --- the reader's eye --------------------------------------------------------

class Eye:
    """Bitmaps as the screen reader knows them, each with its first code."""

    def __init__(self, bios16, bios8):
        self.bios16 = bios16
        self.known = {}
        for code in range(256):
            self.known.setdefault(bios16[code * 16:(code + 1) * 16], code)
        for code in range(256):
            self.known.setdefault(bios8[code * 8:(code + 1) * 8] + bytes(8), code)

    def bios_shares(self, a, b):
        return self.bios16[a * 16:(a + 1) * 16] == self.bios16[b * 16:(b + 1) * 16]

    def reads_as(self, glyph, code):
        """True when the reader would take glyph for code (or a code the BIOS
        draws the same)."""
        other = self.known.get(glyph, code)
        if other != code and not self.bios_shares(code, other):
            return False
        ones = sum(bin(b).count("1") for b in glyph)
        if ones >= 64:
            inverse = bytes(b ^ 0xFF for b in glyph)
            other = self.known.get(inverse, code)
            if other != code and not self.bios_shares(code, other):
                return False
        return True

    def learn(self, table):
        for code in range(256):
            self.known.setdefault(bytes(table[code * 16:(code + 1) * 16]), code)


def with_accent(source, bios16, code):
    """A letter with an accent the source lacks: the source's base letter
    with the BIOS glyph's accent, where the BIOS draws the letter as its base
    plus the accent and the accent's rows are clear of the source's letter."""
    parts = unicodedata.normalize("NFD", cp437_char(code))
    if len(parts) < 2 or ord(parts[0]) > 0x7E:
        return None
    base = source(parts[0])
    if base is None:
        return None
    glyph = bios16[code * 16:(code + 1) * 16]
    plain = bios16[ord(parts[0]) * 16:(ord(parts[0]) + 1) * 16]
    if any(p & ~g for p, g in zip(plain, glyph)):
        return None
    accent = bytes(g & ~p for g, p in zip(glyph, plain))
    if any(a and b for a, b in zip(accent, base)):
        return None
    return bytes(a | b for a, b in zip(accent, base))


def rows_squashed_with_accent(source, bios16, code):
    """A letter with an accent above that leaves no room for it: the BIOS
    glyph's accent (its rows down to the first blank row) over the source's
    letter, whose rows are thinned out to fit below the accent."""
    parts = unicodedata.normalize("NFD", cp437_char(code))
    if len(parts) != 2 or ord(parts[0]) > 0x7E or unicodedata.combining(parts[1]) != 230:
        return None
    base = source(parts[0])
    if base is None or not any(base):
        return None
    glyph = bios16[code * 16:(code + 1) * 16]
    inked = [r for r in range(16) if glyph[r]]
    if not inked:
        return None
    end = inked[0]
    while end < 16 and glyph[end]:
        end += 1
    rows = bytearray(glyph[:end]) + bytearray(16 - end)
    top = next(r for r in range(16) if base[r])
    bottom = max(r for r in range(16) if base[r])
    first = max(top, end + 1)  # a blank row between accent and letter
    if bottom - first < 4:
        return None
    count, room = bottom - top + 1, bottom - first + 1
    for i in range(room):
        rows[first + i] = base[top + round(i * (count - 1) / (room - 1))]
    return bytes(rows)


def superscript_out_of_place(code, glyph):
    """A superscript glyph with ink in the lower half of the cell."""
    if not unicodedata.decomposition(cp437_char(code)).startswith("<super>"):
        return False
    return any(glyph[9:]) or not any(glyph[:9])


def build(name, source, bios16, eye, log):
    table = bytearray(bios16)
    dropped, missing = [], []
    # Letters first: where the source draws a letter and another character
    # alike (O and 0), the letter keeps the source's glyph.
    for code in sorted(range(0x20, 0x100), key=lambda c: not cp437_char(c).isalpha()):
        if code in BIOS_CODES:
            continue
        glyph = (source(cp437_char(code)) or with_accent(source, bios16, code) or
                 rows_squashed_with_accent(source, bios16, code))
        if glyph is None or superscript_out_of_place(code, glyph):
            missing.append(code)
            continue
        if not eye.reads_as(glyph, code):
            dropped.append(code)
            continue
        eye.known.setdefault(glyph, code)
        table[code * 16:(code + 1) * 16] = glyph
    eye.learn(table)
    hexes = lambda codes: " ".join(f"{c:02X}" for c in codes) or "none"
    log.write(f"{name}: BIOS glyph where the source has none fit: {hexes(sorted(missing))}\n")
    log.write(f"{name}: BIOS glyph where the source's would read as another code: {hexes(sorted(dropped))}\n")
    return bytes(table)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "fonts")
    bios16, bios8 = bios_tables()
    eye = Eye(bios16, bios8)
    fonts = [
        ("courier.fon", outline_font(COURIER, 13, 17, 12)),
        ("antique.fon", outline_font(LIBERTINE, 14, 16, 12)),
        ("roman.fon", psf_with_table(ANTIQ)),
    ]
    for name, source in fonts:
        table = build(name, source, bios16, eye, sys.stderr)
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(table)


main()

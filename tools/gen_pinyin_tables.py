#!/usr/bin/env python3
"""Generates core/PinyinTables.inc: the syllable table, the syllable index of
every double-byte GBK (code page 936) code, and the Unicode-to-GBK table that
the pinyin search codes are computed from.

Sources, all Debian packages:
* the code page 936 converter of ICU, through its command-line tool uconv
  (icu-devtools), for the two directions of the encoding;
* the Unihan readings of the Unicode character database
  (unicode-data, /usr/share/unicode/Unihan_Readings.txt.bz2), which list
  every Mandarin reading of a character: kMandarin (the customary one
  first), kHanyuPinlu (with word frequencies), kXHC1983, kTGHZ2013 and
  kHanyuPinyin;
* ICU's Han-Latin transliterator, only for the few characters that Unihan
  gives no reading.

One reading per character is kept:
* the 3,755 level-1 hanzi of GB2312 (rows 0xB0 to 0xD7) are ordered by their
  pinyin in the code page itself, so of a character's readings the one that
  agrees with its position is taken (长 stands among the "chang" characters,
  so it reads chang and a cashier finds 长沙 under CS). The choice is a
  shortest-path over the rows: every character keeps the sequence in pinyin
  order, preferring its customary reading where several fit;
* every other character takes its customary reading (kMandarin), else the
  most frequent one.
The tones are dropped and u-umlaut is written as v.

Run from the repository root:  python3 tools/gen_pinyin_tables.py
The generated file is committed, so building the programs needs neither
ICU nor the Unicode data.
"""

import bz2
import os
import re
import subprocess
import sys
import unicodedata

CODEPAGE = "windows-936"
LEADS = range(0x81, 0xFF)      # 126 rows
TRAILS = range(0x40, 0xFF)     # 191 columns
UNIHAN = "/usr/share/unicode/Unihan_Readings.txt.bz2"
LEVEL1_LEADS = range(0xB0, 0xD8)  # GB2312 level-1 hanzi, in pinyin order
LEVEL1_TRAILS = range(0xA1, 0xFF)
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "core", "PinyinTables.inc")


def uconv(args, data):
    return subprocess.run(["uconv"] + args, input=data, stdout=subprocess.PIPE, check=True).stdout


def decode_codes():
    """GBK code -> Unicode character, for every double-byte code the code page assigns."""
    codes = [(lead, trail) for lead in LEADS for trail in TRAILS]
    data = b"".join(bytes([lead, trail]) + b"\n" for lead, trail in codes)
    lines = uconv(["-f", CODEPAGE, "-t", "utf-8", "--from-callback", "substitute"], data).decode("utf-8").split("\n")
    out = {}
    for (lead, trail), text in zip(codes, lines):
        if len(text) == 1 and text != "\ufffd":
            out[(lead << 8) | trail] = text
    if len(lines) != len(codes) + 1:
        sys.exit("unexpected line count from the code page decoder")
    return out


def encode_bmp():
    """Unicode code point -> GBK code (two bytes, or the one-byte euro sign) for the BMP."""
    points = [cp for cp in range(0x80, 0x10000) if not (0xD800 <= cp <= 0xDFFF) and cp != 0x0A]
    data = "".join(chr(cp) + "\n" for cp in points).encode("utf-8", "surrogatepass")
    raw = uconv(["-f", "utf-8", "-t", CODEPAGE, "--to-callback", "substitute", "--no-fallback"], data)
    pieces = raw.split(b"\n")
    if len(pieces) != len(points) + 1:
        sys.exit("unexpected line count from the code page encoder")
    out = {}
    for cp, b in zip(points, pieces):
        if b == b"?":
            continue
        if len(b) == 2:
            out[cp] = (b[0] << 8) | b[1]
        elif len(b) == 1 and b[0] >= 0x80:
            out[cp] = b[0]
    return out


def is_han(ch):
    if len(ch) != 1:
        return False
    if ch == "\u3007":  # ideographic number zero
        return True
    return unicodedata.name(ch, "").startswith("CJK ")


def syllable_of(reading):
    text = reading.strip().split()[0] if reading.strip() else ""
    text = unicodedata.normalize("NFD", text.lower()).replace("u\u0308", "v")
    text = "".join(c for c in text if not unicodedata.combining(c))
    if not text or not all("a" <= c <= "z" for c in text) or len(text) > 6:
        return None
    return text


def icu_readings(chars):
    data = "".join(c + "\n" for c in chars).encode("utf-8")
    lines = uconv(["-f", "utf-8", "-t", "utf-8", "-x", "Han-Latin"], data).decode("utf-8").split("\n")
    if len(lines) != len(chars) + 1:
        sys.exit("unexpected line count from the transliterator")
    return {c: syllable_of(r) for c, r in zip(chars, lines)}


def unihan_readings():
    """Character -> its toneless readings, the customary one first."""
    fields = {}
    with bz2.open(UNIHAN, "rt", encoding="utf-8") as f:
        for line in f:
            if not line.startswith("U+"):
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            fields.setdefault(chr(int(code[2:], 16)), {})[field] = value
    out = {}
    for ch, f in fields.items():
        ordered = []
        ordered += f.get("kMandarin", "").split()
        pinlu = []
        for item in f.get("kHanyuPinlu", "").split():
            m = re.match(r"^(.+)\((\d+)\)$", item)
            if m:
                pinlu.append((-int(m.group(2)), m.group(1)))
        ordered += [r for _, r in sorted(pinlu, key=lambda x: x[0])]
        for key in ("kXHC1983", "kTGHZ2013", "kHanyuPinyin"):
            for item in f.get(key, "").split():
                ordered += item.split(":", 1)[-1].split(",")
        toneless = []
        for r in ordered:
            s = syllable_of(r)
            if s and s not in toneless:
                toneless.append(s)
        if toneless:
            out[ch] = toneless
    return out


def order_key(syllable):
    """Where GB2312 files a syllable: u-umlaut beside u (lu, lv, luan, lve, lun)."""
    return (syllable.replace("v", "u"), syllable)


def level1_choice(chars, candidates):
    """The reading of each level-1 character that keeps the rows in pinyin order.

    Shortest path: a step that goes back in pinyin order costs far more
    than taking a less customary reading; among orders that hold, the
    customary readings win."""
    BACK = 10000
    best = [{} for _ in chars]  # syllable -> (cost, previous syllable)
    for i, ch in enumerate(chars):
        for rank, s in enumerate(candidates[ch]):
            if i == 0:
                best[i][s] = (rank, None)
                continue
            options = []
            for p, (cost, _) in best[i - 1].items():
                options.append((cost + rank + (BACK if order_key(s) < order_key(p) else 0), p))
            best[i][s] = min(options)
    s = min(best[-1], key=lambda k: best[-1][k][0])
    chosen = [None] * len(chars)
    for i in range(len(chars) - 1, -1, -1):
        chosen[i] = s
        s = best[i][s][1]
    back = sum(1 for a, b in zip(chosen, chosen[1:]) if order_key(b) < order_key(a))
    return dict(zip(chars, chosen)), back


def main():
    decoded = decode_codes()
    han = sorted({ch for ch in decoded.values() if is_han(ch)})
    unihan = unihan_readings()
    missing = [c for c in han if c not in unihan]
    icu = icu_readings(missing) if missing else {}
    candidates = {c: unihan.get(c) or ([icu[c]] if icu.get(c) else []) for c in han}
    reading = {c: (candidates[c][0] if candidates[c] else None) for c in han}

    level1 = [decoded[(lead << 8) | trail] for lead in LEVEL1_LEADS for trail in LEVEL1_TRAILS
              if is_han(decoded.get((lead << 8) | trail, ""))]
    chosen, back = level1_choice(level1, candidates)
    reading.update(chosen)
    changed = sum(1 for c in level1 if chosen[c] != candidates[c][0])
    syllables = sorted({s for s in reading.values() if s})
    number = {s: i + 1 for i, s in enumerate(syllables)}

    index = []
    with_reading = 0
    for lead in LEADS:
        for trail in TRAILS:
            ch = decoded.get((lead << 8) | trail)
            s = reading.get(ch) if ch else None
            index.append(number[s] if s else 0)
            with_reading += 1 if s else 0

    encode = encode_bmp()

    with open(OUT, "w", encoding="utf-8") as f:
        f.write("// Generated by tools/gen_pinyin_tables.py from the Unihan readings of the\n")
        f.write("// Unicode character database and ICU's code page 936. Do not edit by hand;\n")
        f.write("// run the generator again.\n\n")
        f.write("// %d toneless syllables, numbered from 1; u-umlaut is written v.\n" % len(syllables))
        f.write("static const char *const kPinyinSyllables[%d] = {\n" % len(syllables))
        for i in range(0, len(syllables), 10):
            f.write("    " + ", ".join('"%s"' % s for s in syllables[i:i + 10]) + ",\n")
        f.write("};\n\n")
        f.write("// Syllable number of every double-byte GBK code, lead 0x81-0xFE by trail\n")
        f.write("// 0x40-0xFE: entry (lead - 0x81) * 191 + (trail - 0x40); 0 = no reading.\n")
        f.write("// %d codes have a reading.\n" % with_reading)
        f.write("static const unsigned short kPinyinIndex[%d] = {\n" % len(index))
        for i in range(0, len(index), 16):
            f.write("    " + ",".join(str(v) for v in index[i:i + 16]) + ",\n")
        f.write("};\n\n")
        pairs = sorted(encode.items())
        f.write("// Unicode -> GBK for every character of the basic plane above ASCII that the\n")
        f.write("// code page holds (round trip only), sorted by Unicode.\n")
        f.write("struct GbkPair { unsigned short unicode; unsigned short gbk; };\n")
        f.write("static const GbkPair kUnicodeToGbk[%d] = {\n" % len(pairs))
        for i in range(0, len(pairs), 8):
            f.write("    " + ",".join("{0x%04X,0x%04X}" % p for p in pairs[i:i + 8]) + ",\n")
        f.write("};\n")
    print("%d syllables, %d codes with a reading, %d encodable characters" % (len(syllables), with_reading, len(pairs)))
    print("%d level-1 hanzi, %d read by their position rather than the customary reading, %d out of order; "
          "%d hanzi without a Unihan reading" % (len(level1), changed, back, len(missing)))


if __name__ == "__main__":
    main()

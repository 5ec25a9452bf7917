#!/usr/bin/env python3
"""Generates platform/unicode/unicode_tables.cpp from the Unicode Character Database.

Usage: gen_unicode_tables.py [--ucd DIR] [--out FILE]

DIR defaults to /usr/share/unicode (Debian package unicode-data); FILE defaults to
platform/unicode/unicode_tables.cpp beside this script's repository. The output depends
only on the data files, so running it twice gives the same bytes.

Tables:
- display width class per code point (0 zero width, 1 narrow, 2 wide, 3 control) as a
  two-level table: one block index per 128 code points, blocks of 2-bit entries;
- White_Space and Default_Ignorable_Code_Point as ranges;
- full upper- and lower-case mappings: single code point mappings as runs of equal delta
  (step 1 or 2), mappings to several code points (the unconditional entries of
  SpecialCasing.txt) as a sorted list.
"""

import argparse
import os
import re
import sys

MAX_CP = 0x110000
BLOCK_SHIFT = 7
BLOCK_SIZE = 1 << BLOCK_SHIFT

ZERO, NARROW, WIDE, CONTROL = 0, 1, 2, 3


def data_lines(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def parse_range(text):
    if ".." in text:
        a, b = text.split("..")
        return int(a, 16), int(b, 16)
    cp = int(text, 16)
    return cp, cp


def read_unicode_data(ucd):
    """Returns (general category per code point, simple upper, simple lower)."""
    category = {}
    upper = {}
    lower = {}
    range_start = None
    for fields in data_lines(os.path.join(ucd, "UnicodeData.txt")):
        cp = int(fields[0], 16)
        name = fields[1]
        gc = fields[2]
        if name.endswith(", First>"):
            range_start = cp
            continue
        if name.endswith(", Last>"):
            for c in range(range_start, cp + 1):
                category[c] = gc
            range_start = None
            continue
        category[cp] = gc
        if fields[12]:
            upper[cp] = [int(fields[12], 16)]
        if fields[13]:
            lower[cp] = [int(fields[13], 16)]
    return category, upper, lower


def read_special_casing(ucd, upper, lower):
    """Overlays the unconditional full mappings (entries without a condition list)."""
    for fields in data_lines(os.path.join(ucd, "SpecialCasing.txt")):
        # code; lower; title; upper; [conditions;] -> the split leaves a trailing empty field
        conditions = fields[4] if len(fields) > 4 else ""
        if conditions:
            continue
        cp = int(fields[0], 16)
        full_lower = [int(x, 16) for x in fields[1].split()]
        full_upper = [int(x, 16) for x in fields[3].split()]
        for table, mapping in ((lower, full_lower), (upper, full_upper)):
            if mapping == [cp]:
                table.pop(cp, None)
            else:
                table[cp] = mapping


def read_property(path, name):
    result = []
    for fields in data_lines(path):
        if fields[1] == name:
            result.append(parse_range(fields[0]))
    return result


def read_east_asian_width(ucd):
    wide = bytearray(MAX_CP)
    path = os.path.join(ucd, "EastAsianWidth.txt")
    # Unlisted code points of these blocks and planes default to W.
    with open(path, encoding="utf-8") as f:
        text = f.read()
    defaults = [(0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF),
                (0x20000, 0x2FFFD), (0x30000, 0x3FFFD)]
    for a, b in defaults:
        for cp in range(a, b + 1):
            wide[cp] = 1
    for fields in data_lines(path):
        a, b = parse_range(fields[0])
        value = 1 if fields[1] in ("W", "F") else 0
        for cp in range(a, b + 1):
            wide[cp] = value
    version = re.search(r"EastAsianWidth-([0-9.]+)\.txt", text)
    return wide, version.group(1) if version else "unknown"


def width_classes(ucd, category):
    wide, version = read_east_asian_width(ucd)
    for a, b in read_property(os.path.join(ucd, "emoji", "emoji-data.txt"), "Emoji_Presentation"):
        for cp in range(a, b + 1):
            wide[cp] = 1

    prepended = set()
    for a, b in read_property(os.path.join(ucd, "PropList.txt"), "Prepended_Concatenation_Mark"):
        prepended.update(range(a, b + 1))
    ignorable = set()
    for a, b in read_property(os.path.join(ucd, "DerivedCoreProperties.txt"),
                              "Default_Ignorable_Code_Point"):
        ignorable.update(range(a, b + 1))

    classes = bytearray(MAX_CP)
    for cp in range(MAX_CP):
        gc = category.get(cp, "Cn")
        if cp < 0x20 or 0x7F <= cp < 0xA0:
            cls = CONTROL
        elif gc in ("Mn", "Me") or (gc == "Cf" and cp != 0x00AD and cp not in prepended):
            cls = ZERO
        elif 0x1160 <= cp <= 0x11FF or 0xD7B0 <= cp <= 0xD7FF:
            # Conjoining Hangul vowels and finals join the preceding leading consonant.
            cls = ZERO
        elif gc == "Cn" and cp in ignorable:
            cls = ZERO
        elif wide[cp]:
            cls = WIDE
        else:
            cls = NARROW
        classes[cp] = cls
    return classes, version


def merge_ranges(ranges):
    merged = []
    for a, b in sorted(ranges):
        if merged and a <= merged[-1][1] + 1:
            merged[-1] = (merged[-1][0], max(b, merged[-1][1]))
        else:
            merged.append((a, b))
    return merged


def case_tables(table):
    """Splits a mapping into runs of single code point deltas and multi code point entries."""
    singles = sorted((cp, m[0]) for cp, m in table.items() if len(m) == 1)
    multi = sorted((cp, m) for cp, m in table.items() if len(m) > 1)
    runs = []  # [first, last, step, delta]
    for cp, target in singles:
        delta = target - cp
        if runs:
            run = runs[-1]
            if run[3] == delta and run[0] == run[1] and cp - run[1] in (1, 2):
                run[2] = cp - run[1]
                run[1] = cp
                continue
            if run[3] == delta and run[1] + run[2] == cp and run[0] != run[1]:
                run[1] = cp
                continue
        runs.append([cp, cp, 1, delta])
    return runs, multi


def emit_array(out, decl, items, per_line):
    out.append(f"{decl} = {{")
    for i in range(0, len(items), per_line):
        out.append("    " + " ".join(items[i:i + per_line]))
    out.append("};")
    out.append("")


def generate(ucd):
    category, upper, lower = read_unicode_data(ucd)
    read_special_casing(ucd, upper, lower)
    classes, version = width_classes(ucd, category)

    blocks = []
    block_ids = {}
    stage1 = []
    for start in range(0, MAX_CP, BLOCK_SIZE):
        block = bytes(classes[start:start + BLOCK_SIZE])
        if block not in block_ids:
            block_ids[block] = len(blocks)
            blocks.append(block)
        stage1.append(block_ids[block])
    if len(blocks) > 256:
        sys.exit("more than 256 width blocks: widen Stage1Index")
    index_type = "Stage1Index"
    packed = []
    for block in blocks:
        for i in range(0, BLOCK_SIZE, 4):
            packed.append(block[i] | block[i + 1] << 2 | block[i + 2] << 4 | block[i + 3] << 6)

    white_space = merge_ranges(read_property(os.path.join(ucd, "PropList.txt"), "White_Space"))
    ignorable = merge_ranges(read_property(os.path.join(ucd, "DerivedCoreProperties.txt"),
                                           "Default_Ignorable_Code_Point"))
    upper_runs, upper_multi = case_tables(upper)
    lower_runs, lower_multi = case_tables(lower)

    out = []
    out.append("// Generated by tools/gen_unicode_tables.py from the Unicode Character Database")
    out.append(f"// {version}. Do not edit: change the script and run it again.")
    out.append('#include "platform/unicode/unicode_tables.hpp"')
    out.append("")
    out.append("namespace orbelin::unicode::tables {")
    out.append("namespace {")
    out.append("")
    emit_array(out, f"constexpr {index_type} width_stage1_data[{len(stage1)}]",
               [f"{v}," for v in stage1], 24)
    emit_array(out, f"constexpr std::uint8_t width_stage2_data[{len(packed)}]",
               [f"0x{v:02x}," for v in packed], 16)
    emit_array(out, f"constexpr Range white_space_data[{len(white_space)}]",
               [f"{{0x{a:04X}, 0x{b:04X}}}," for a, b in white_space], 4)
    emit_array(out, f"constexpr Range default_ignorable_data[{len(ignorable)}]",
               [f"{{0x{a:04X}, 0x{b:04X}}}," for a, b in ignorable], 4)
    for name, runs, multi in (("upper", upper_runs, upper_multi),
                              ("lower", lower_runs, lower_multi)):
        emit_array(out, f"constexpr CaseRun {name}_runs_data[{len(runs)}]",
                   [f"{{0x{a:05X}, 0x{b:05X}, {s}, {d}}}," for a, b, s, d in runs], 3)
        items = []
        for cp, mapping in multi:
            cps = ", ".join(f"0x{c:04X}" for c in mapping + [0] * (3 - len(mapping)))
            items.append(f"{{0x{cp:05X}, {len(mapping)}, {{{cps}}}}},")
        emit_array(out, f"constexpr CaseMulti {name}_multi_data[{len(multi)}]", items, 2)
    out.append("}  // namespace")
    out.append("")
    out.append(f'const std::string_view unicode_version = "{version}";')
    out.append(f"static_assert(width_block_shift == {BLOCK_SHIFT});")
    out.append(f"static_assert(sizeof(width_stage1_data) == sizeof(Stage1Index) * {len(stage1)});")
    for name in ("width_stage1", "width_stage2", "white_space", "default_ignorable", "upper_runs", "upper_multi",
                 "lower_runs", "lower_multi"):
        out.append(f"const decltype({name}) {name}{{{name}_data}};")
    out.append("")
    out.append("}  // namespace orbelin::unicode::tables")
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ucd", default="/usr/share/unicode")
    parser.add_argument("--out", default=os.path.join(here, "..", "platform", "unicode",
                                                      "unicode_tables.cpp"))
    args = parser.parse_args()
    text = generate(args.ucd)
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Turns a WOFF 1.0 file into the TrueType (sfnt) file it wraps.

WOFF keeps each sfnt table, zlib-compressed when that made it smaller, behind a
directory of its own. This writes the tables back in tag order, 4-byte aligned,
with a fresh sfnt directory and the whole-font checksum that `head` carries.

    woff_to_ttf.py input.woff output.ttf
"""
import struct
import sys
import zlib


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def convert(woff):
    signature, flavor, length, num_tables = struct.unpack(">4sIIH", woff[:14])
    if signature != b"wOFF":
        raise ValueError("not a WOFF 1.0 file")
    if length != len(woff):
        raise ValueError("the file is %d bytes, its header says %d" % (len(woff), length))

    tables = {}
    for i in range(num_tables):
        tag, offset, comp_length, orig_length, _ = struct.unpack(
            ">4sIIII", woff[44 + 20 * i: 64 + 20 * i])
        data = woff[offset: offset + comp_length]
        if comp_length < orig_length:
            data = zlib.decompress(data)
        if len(data) != orig_length:
            raise ValueError("table %s holds %d bytes, not %d" % (tag, len(data), orig_length))
        tables[tag] = data

    # The head table's checksum adjustment is left out of its own checksum.
    head = bytearray(tables[b"head"])
    head[8:12] = b"\0\0\0\0"
    tables[b"head"] = bytes(head)

    tags = sorted(tables)
    entry_selector = max(n for n in range(16) if (1 << n) <= len(tags))
    search_range = (1 << entry_selector) * 16
    out = bytearray(struct.pack(">IHHHH", flavor, len(tags), search_range,
                                entry_selector, len(tags) * 16 - search_range))
    offset = 12 + 16 * len(tags)
    body = bytearray()
    for tag in tags:
        data = tables[tag]
        out += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    out += body

    head_offset = out.find(b"head", 12)
    head_at = struct.unpack(">I", out[head_offset + 8: head_offset + 12])[0]
    adjustment = (0xB1B0AFBA - checksum(bytes(out))) & 0xFFFFFFFF
    out[head_at + 8: head_at + 12] = struct.pack(">I", adjustment)
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: woff_to_ttf.py input.woff output.ttf")
    with open(sys.argv[1], "rb") as f:
        ttf = convert(f.read())
    with open(sys.argv[2], "wb") as f:
        f.write(ttf)


if __name__ == "__main__":
    main()

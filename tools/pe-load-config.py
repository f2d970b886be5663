#!/usr/bin/env python3
"""Points an i386 exe's Load Configuration directory at its `_load_config_used` record.

    tools/pe-load-config.py FILE MAP

GNU ld 2.40 links the record (runtime/load_config.cpp) but leaves data directory entry 10 zero for
i386, so Windows' loader would never read it. This step takes the record's address from the link
map (MAP, written with -Wl,-Map), and stores its relative address and its size (the record's
first field) in that entry. Run it before tools/pe-checksum.py, which must see the final bytes.
"""
import re
import struct
import sys
from pathlib import Path

LOAD_CONFIG_ENTRY = 10
SYMBOL = "_load_config_used"  # as the map names it, without i386's leading underscore


def symbol_address(map_text):
    found = re.findall(r"^\s+0x([0-9a-fA-F]+)\s+" + SYMBOL + r"\s*$", map_text, re.MULTILINE)
    if len(found) != 1:
        raise ValueError(f"{SYMBOL}: {len(found)} definitions in the link map, not one")
    return int(found[0], 16)


def sections(data, pe):
    count = struct.unpack_from("<H", data, pe + 6)[0]
    first = pe + 24 + struct.unpack_from("<H", data, pe + 20)[0]
    for i in range(count):
        virtual_size, rva, raw_size, raw_at = struct.unpack_from("<IIII", data, first + 40 * i + 8)
        yield rva, max(virtual_size, raw_size), raw_size, raw_at


def file_offset(data, pe, rva, length):
    for start, size, raw_size, raw_at in sections(data, pe):
        if start <= rva and rva + length <= start + min(size, raw_size):
            return raw_at + rva - start
    raise ValueError(f"no section holds {length} bytes at {rva:#x}")


def main(path, map_path):
    data = bytearray(Path(path).read_bytes())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0" or struct.unpack_from("<H", data, pe + 24)[0] != 0x10B:
        sys.exit(f"{path}: not a PE32 file")
    image_base = struct.unpack_from("<I", data, pe + 24 + 28)[0]
    if struct.unpack_from("<I", data, pe + 24 + 92)[0] <= LOAD_CONFIG_ENTRY:
        sys.exit(f"{path}: no Load Configuration entry among the data directories")
    rva = symbol_address(Path(map_path).read_text(errors="replace")) - image_base
    size = struct.unpack_from("<I", data, file_offset(data, pe, rva, 4))[0]
    file_offset(data, pe, rva, size)  # the whole record lies in the file
    directory = pe + 24 + 96 + 8 * LOAD_CONFIG_ENTRY
    struct.pack_into("<II", data, directory, rva, size)
    Path(path).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])

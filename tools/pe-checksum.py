#!/usr/bin/env python3
"""Stores the PE checksum in an unsigned exe, as Authenticode tools compute it.

    tools/pe-checksum.py FILE

GNU ld 2.40 already writes this value; older linkers leave the field zero, and this step keeps
the result independent of that. osslsigncode writes the checksum whenever it signs or removes a
signature, so an exe whose field already holds the right value comes back byte for byte from
`osslsigncode remove-signature`: a reviewer can tie a signed download to the reproducible build.
For the same reason the file must end on an 8-byte boundary (the signature is appended there).
"""
import struct
import sys
from pathlib import Path


def checksum_offset(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    return pe + 4 + 20 + 64  # signature, file header, then CheckSum in the optional header


def pe_checksum(data, skip):
    """Sum of the file's 16-bit words with end-around carry, the checksum field as zero, plus
    the file's length."""
    padded = data[:skip] + b"\0\0\0\0" + data[skip + 4:] + b"\0" * (len(data) % 2)
    total = 0
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def main(path):
    data = bytearray(Path(path).read_bytes())
    if len(data) % 8:
        sys.exit(f"{path}: {len(data)} bytes, not a multiple of 8; a signature would pad it")
    at = checksum_offset(data)
    struct.pack_into("<I", data, at, pe_checksum(data, at))
    Path(path).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1])

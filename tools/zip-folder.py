#!/usr/bin/env python3
"""Writes a folder of files as a zip whose bytes depend on nothing but those files.

    tools/zip-folder.py FOLDER ZIP EPOCH

Each file of FOLDER becomes the entry "<folder name>/<file name>", in name order, stamped with
EPOCH (seconds since 1970, at least 1980-01-01, a zip's earliest time), permissions 0644, deflated
at level 9. Two runs over the same files give the same bytes (with the same Python and zlib).
"""
import sys
import time
import zipfile
from pathlib import Path


def write_zip(folder, target, epoch):
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(target, "w") as archive:
        for path in sorted(folder.iterdir()):
            entry = zipfile.ZipInfo(f"{folder.name}/{path.name}", date_time=stamp)
            entry.create_system = 3  # Unix, so the permissions below are read
            entry.external_attr = 0o644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, path.read_bytes(), compresslevel=9)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    write_zip(Path(sys.argv[1]), Path(sys.argv[2]), int(sys.argv[3]))

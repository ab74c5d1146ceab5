#!/usr/bin/env python3
"""Writes the rows of a real preference store as an input of pref_store_fuzz.

    fuzz/prefs_to_seed.py DATA_DIR/prefs.sqlite fuzz/seeds/pref_store/NAME

The encoding is the one pref_store_fuzz.cpp reads: per row, tag:i8, kinds:u8,
keyLen:u8, key, then 8 bytes for an integer or real, or len:u16 and the bytes.
"""
import sqlite3
import struct
import sys

STORAGE = {"null": 0, "integer": 1, "real": 2, "text": 3, "blob": 4}
KEY_STORAGE = {"text": 0, "blob": 1, "integer": 2}


def encode(rows):
    out = bytearray()
    for key, key_type, tag, kind, value in rows:
        key_bytes = key if isinstance(key, bytes) else str(key).encode()
        out += struct.pack("<bBB", tag, STORAGE[kind] | KEY_STORAGE[key_type] << 3, len(key_bytes[:255]))
        out += key_bytes[:255]
        if kind == "integer":
            out += struct.pack("<q", value)
        elif kind == "real":
            out += struct.pack("<d", value)
        elif kind in ("text", "blob"):
            data = value if isinstance(value, bytes) else value.encode()
            out += struct.pack("<H", len(data[:65535])) + data[:65535]
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    db = sqlite3.connect(sys.argv[1])
    rows = db.execute("SELECT key, typeof(key), type, typeof(value), value FROM prefs ORDER BY key").fetchall()
    with open(sys.argv[2], "wb") as f:
        f.write(encode(rows))


if __name__ == "__main__":
    main()

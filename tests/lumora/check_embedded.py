#!/usr/bin/env python3
"""Checks that every plug-in carries the packed engine and its own brand's
archive as they are now, byte for byte: a plug-in left with the bytes of an
earlier build would install an interface other than the one built.

usage: check_embedded.py ENGINE PLUGIN ARCHIVE [PLUGIN ARCHIVE]...
"""
import sys


def main():
    engine_path, pairs = sys.argv[1], sys.argv[2:]
    if not pairs or len(pairs) % 2:
        print(__doc__)
        return 2
    with open(engine_path, "rb") as f:
        engine = f.read()
    failed = False
    for plugin_path, archive_path in zip(pairs[::2], pairs[1::2]):
        with open(plugin_path, "rb") as f:
            plugin = f.read()
        with open(archive_path, "rb") as f:
            archive = f.read()
        for name, path, data in (("engine", engine_path, engine), ("archive", archive_path, archive)):
            if plugin.find(data) < 0:
                print(f"{plugin_path} does not carry the {name} {path}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

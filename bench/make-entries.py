#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes a tree of a chosen number of entries, for measuring how memory grows with it.

    bench/make-entries.py COUNT FOLDER [--links]

Folders of 1,000 entries, 100 folders to a parent. Files are empty; with --links they are
hard links to a few files (each name still an entry), so ten million entries cost a few
inodes and only the folders' blocks. A finished tree is reused: the marker file is written
last.
"""
import os
import sys

MARKER = ".dunmarrow-entries-complete"
PER_FOLDER = 1000
FAN_OUT = 100
LINKS_PER_FILE = 60000  # below ext4's limit of 65,000 names per file


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--links"):
        sys.exit(__doc__)
    count, root, links = int(sys.argv[1]), sys.argv[2], len(sys.argv) == 4
    if os.path.exists(os.path.join(root, MARKER)):
        return
    os.makedirs(root, exist_ok=True)
    made = 0
    targets = []
    linked = 0
    folder_index = 0
    while made < count:
        parent = os.path.join(root, f"p{folder_index // FAN_OUT:05d}")
        folder = os.path.join(parent, f"f{folder_index % FAN_OUT:03d}")
        os.makedirs(folder, exist_ok=True)
        fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
        for i in range(min(PER_FOLDER, count - made)):
            name = f"entry-{i:04d}.dat"
            if links:
                if linked % LINKS_PER_FILE == 0:
                    target = os.path.join(root, f"target-{len(targets)}")
                    open(target, "wb").close()
                    targets.append(target)
                os.link(targets[-1], name, dst_dir_fd=fd)
                linked += 1
            else:
                os.close(os.open(name, os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd))
            made += 1
        os.close(fd)
        folder_index += 1
    open(os.path.join(root, MARKER), "w").close()
    print(f"{root}: {made} entries in {folder_index} folders")


if __name__ == "__main__":
    main()

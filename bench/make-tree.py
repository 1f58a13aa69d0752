#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the deterministic benchmark tree of about one million entries.

    bench/make-tree.py [FOLDER]      (default /tmp/dunmarrow-bench-tree)

The same tree every time: wide folders (20,000 files each), a bushy tree (fan-out 6, five
levels, 70 files per folder) and deep chains (500 levels), with non-ASCII names and
sparse files of varied lengths, so it costs little disk. A finished tree is reused: the
marker file is written last.
"""
import os
import sys

MARKER = ".dunmarrow-bench-complete"
WORDS = ["fichier-ñ", "データ", "Ωmega", "café", "report", "IMG_", "notes", "backup"]


class Sizes:
    """A small linear congruential generator, so sizes never depend on Python's random."""

    def __init__(self):
        self.state = 12345

    def next(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % 2**64
        return (self.state >> 33) % 65536


def files(folder_fd, count, sizes, stem):
    for i in range(count):
        name = f"{WORDS[(i + stem) % len(WORDS)]}-{i:05d}.dat"
        fd = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644, dir_fd=folder_fd)
        os.ftruncate(fd, sizes.next())
        os.close(fd)
    return count


def folder(parent_fd, name):
    os.mkdir(name, dir_fd=parent_fd)
    return os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=parent_fd)


def wide(root_fd, sizes):
    top = folder(root_fd, "wide")
    made = 1
    for i in range(10):
        fd = folder(top, f"w{i}-ñ")
        made += 1 + files(fd, 20000, sizes, i)
        os.close(fd)
    os.close(top)
    return made


def bushy(parent_fd, level, sizes):
    made = files(parent_fd, 70, sizes, level)
    if level == 5:
        return made
    for i in range(6):
        fd = folder(parent_fd, f"{WORDS[i]}-{level}-{i}")
        made += 1 + bushy(fd, level + 1, sizes)
        os.close(fd)
    return made


def deep(root_fd, sizes):
    top = folder(root_fd, "deep")
    made = 1
    for chain in range(20):
        fd = os.dup(top)
        for level in range(500):
            child = folder(fd, f"niveau-é-{chain}")
            os.close(fd)
            fd = child
            made += 1 + files(fd, 10, sizes, level)
        os.close(fd)
    os.close(top)
    return made


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "/tmp/dunmarrow-bench-tree"
    if os.path.exists(os.path.join(root, MARKER)):
        print(f"reusing {root}")
        return
    if os.path.exists(root):
        sys.exit(f"{root} exists but is unfinished; remove it first")
    os.makedirs(root)
    root_fd = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    sizes = Sizes()
    made = wide(root_fd, sizes)
    fd = folder(root_fd, "bushy")
    made += 1 + bushy(fd, 0, sizes)
    os.close(fd)
    made += deep(root_fd, sizes)
    os.close(os.open(os.path.join(root, MARKER), os.O_WRONLY | os.O_CREAT, 0o644))
    print(f"made {root}: {made + 1} entries")


if __name__ == "__main__":
    main()

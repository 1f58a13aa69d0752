#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the parts of a scan split by folder, synthetically, for timing --merge.

    bench/make-parts.py PARTS ENTRIES_PER_PART FOLDER

FOLDER/top.json is a scan of /srv that left out p000...; FOLDER/part-NNN.json is a scan of
/srv/pNNN with ENTRIES_PER_PART entries (folders of 1,000 files). No file system is walked:
the files are what dunmarrow-scan would write for such a tree.
"""
import os
import sys

HEADER = ('[1,2,{"progname":"dunmarrow-scan","progver":"0.1.0","timestamp":1797500000,'
          '"dunmarrow":{"total":%d,"follow-symlinks":true,"hard-links-once":false,'
          '"disk-usage":false,"one-file-system":false,"exclude":[%s]}},\n')
PER_FOLDER = 1000


def write_part(path, root, entries):
    folders = max(1, entries // (PER_FOLDER + 1))
    body = []
    total = 0
    for f in range(folders):
        files = ',\n'.join('{"name":"f%04d","asize":%d,"dsize":4096,"mtime":1797465600}'
                           % (i, 100 + i) for i in range(PER_FOLDER))
        total += sum(100 + i for i in range(PER_FOLDER)) + 4096
        body.append('[{"name":"d%04d","asize":4096,"dsize":4096,"mtime":1797465600},\n%s]'
                    % (f, files))
    with open(path, 'w') as out:
        out.write(HEADER % (total + 4096, ''))
        out.write('[{"name":"%s","asize":4096,"dsize":4096,"mtime":1797465600},\n' % root)
        out.write(',\n'.join(body))
        out.write(']]\n')


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    parts, per_part, folder = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    os.makedirs(folder, exist_ok=True)
    names = ['p%03d' % n for n in range(parts)]
    with open(os.path.join(folder, 'top.json'), 'w') as out:
        out.write(HEADER % (4096 + 10, '"' + '","'.join(names) + '"'))
        out.write('[{"name":"/srv","asize":4096,"dsize":4096,"mtime":1797465600},\n'
                  '{"name":"readme","asize":10,"dsize":4096,"mtime":1797465600},\n')
        out.write(',\n'.join('{"name":"%s","excluded":"pattern"}' % n for n in names))
        out.write(']]\n')
    for n, name in enumerate(names):
        write_part(os.path.join(folder, 'part-%03d.json' % n), '/srv/' + name, per_part)


if __name__ == '__main__':
    main()

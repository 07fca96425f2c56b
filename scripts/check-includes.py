#!/usr/bin/env python3
"""The include graph of the source tree, checked against its rooms.

A unit is a header with its source (survey/UGPS.h and survey/UGPS.cpp are one unit). Two faults are named:
- a loop: a unit that includes, directly or through others, a unit that includes it back;
- an include up: a file of a folder that includes a file of a folder above it (one its folder may not use).

    python3 scripts/check-includes.py            # the whole tree
    python3 scripts/check-includes.py survey     # only the units of survey/ (loops among them, includes up)

Exits 1 when a fault is found, naming each.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))

# The folders below each library folder: what it may include besides its own files. As the CMake files link them.
BELOW = {
    'platform/vcl': set(),
    'platform/os': {'platform/vcl'},
    'geodesy': {'platform/vcl'},
    'sounding': {'platform/vcl'},
    'exchange': {'platform/vcl'},
    'gnss/sentences': {'platform/vcl'},
    'canvas': {'platform/vcl', 'platform/os'},
    'daylogs': {'platform/vcl', 'platform/os'},
    'gnss': {'platform/vcl', 'platform/os', 'daylogs', 'gnss/sentences'},
    'surveycore': {'platform/vcl', 'platform/os', 'daylogs', 'geodesy', 'gnss', 'gnss/sentences', 'canvas',
                   'exchange', 'sounding'},
    'transformcore': {'platform/vcl', 'platform/os', 'geodesy', 'canvas', 'exchange', 'sounding',
                      'gnss/sentences'},
    'monitor': {'platform/vcl', 'platform/os', 'daylogs', 'gnss', 'gnss/sentences', 'sounding'},
}
BELOW['survey'] = BELOW['surveycore'] | {'surveycore'}
BELOW['transform'] = BELOW['transformcore'] | {'transformcore'}
# The programs the build runs, the tests and the benchmarks stand above every library.
TOP = ('tools', 'tests', 'bench')
SOURCES = ('.h', '.cpp')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The library folder of a path of the tree (the longest one that holds it), or None."""
    best = None
    for folder in list(BELOW) + list(TOP):
        if path.startswith(folder + '/') and (best is None or len(folder) > len(best)):
            best = folder
    return best


def sources():
    tops = sorted({folder.split('/')[0] for folder in list(BELOW) + list(TOP)})
    for top in tops:
        for base, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs[:] = sorted(d for d in dirs if d not in ('data',))
            for name in sorted(files):
                if name.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(base, name), ROOT)


def includes(path):
    with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as text:
        for line in text:
            match = INCLUDE.match(line)
            if match and os.path.exists(os.path.join(ROOT, match.group(1))):
                yield match.group(1)


def unit_of(path):
    return os.path.splitext(path)[0]


def loops(graph):
    """The strongly connected groups of more than one unit (Tarjan), each sorted."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(start):
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = len(index)
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    group = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        group.append(member)
                        if member == node:
                            break
                    if len(group) > 1:
                        groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def main(args):
    only = args[0].rstrip('/') if args else None
    faults = []
    graph = {}
    for path in sources():
        if only and not path.startswith(only + '/'):
            continue
        here = folder_of(path)
        for included in includes(path):
            there = folder_of(included)
            if here not in TOP and there != here and there not in BELOW.get(here, ()):
                faults.append(f'{path}: includes {included}, of {there}/, which {here}/ stands below')
            if only and not included.startswith(only + '/'):
                continue
            if unit_of(included) != unit_of(path):
                graph.setdefault(unit_of(path), set()).add(unit_of(included))
    for group in loops(graph):
        faults.append('loop: ' + ' <-> '.join(group))
    for fault in faults:
        print(fault)
    print(f'check-includes: {len(faults)} fault(s)' + (f' in {only}/' if only else ''))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

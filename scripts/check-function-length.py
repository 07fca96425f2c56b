#!/usr/bin/env python3
"""The functions of the source tree longer than a maintainer reads at once.

A function's length is the lines of its body, from the line of its opening brace to the line of its closing one.
The scan counts braces in the .cpp files (comments, strings and preprocessor lines left out): a brace at namespace
or class level opens a function body unless it opens a namespace, a class, an enumeration or an initializer.

    python3 scripts/check-function-length.py            # the whole tree
    python3 scripts/check-function-length.py survey     # only the files of survey/

Exits 1 when a function is longer than LIMIT lines, naming each with its file and line.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
LIMIT = 120
FOLDERS = ('bench', 'canvas', 'daylogs', 'exchange', 'geodesy', 'gnss', 'monitor', 'platform', 'sounding', 'survey',
           'surveycore', 'tests', 'tools', 'transform', 'transformcore')
LITERAL = re.compile(r'R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|//[^\n]*|/\*.*?\*/',
                     re.DOTALL)
CONTAINER = re.compile(r'^(?:template\s*<.*>\s*)?(?:namespace\b|extern\s*$|(?:class|struct|union)\b[^(]*$)',
                       re.DOTALL)
NAME = re.compile(r'((?:[A-Za-z_~][\w:<>~]*::)*(?:operator\s*[^\s(]+|~?[A-Za-z_]\w*))\s*$')


def blanked(text):
    """The text with comments, literals and preprocessor lines blanked, its lines kept in place."""
    text = LITERAL.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)) if m.group(0).startswith('/')
                       else '""' + '\n' * m.group(0).count('\n'), text)
    lines = text.split('\n')
    continued = False
    for i, line in enumerate(lines):
        if continued or line.lstrip().startswith('#'):
            continued = line.rstrip().endswith('\\')
            lines[i] = ''
    return '\n'.join(lines)


def kind_of(header):
    """What a brace at namespace or class level opens, from the text before it: 'scope', 'function' or 'data'."""
    header = ' '.join(header.split())
    if CONTAINER.match(header) or header.startswith('extern "'):
        return 'scope'
    depth, top_level = 0, ''
    for ch in header:
        depth += ch in '([<'
        depth -= ch in ')]>'
        if depth == 0:
            top_level += ch
    if re.search(r'\benum\b', header) or '=' in top_level.replace('==', '').replace('operator=', '') or \
            '(' not in header:
        return 'data'
    return 'function'


def name_of(header):
    """The function's name: the (qualified) name before its parameter list."""
    header = ' '.join(header.split())
    depth = 0
    for i, ch in enumerate(header):
        if ch == '(' and depth == 0:
            match = NAME.search(header[:i])
            if match and re.fullmatch(r'[A-Z_]+', match.group(1)):
                return match.group(1) + header[i:header.find(')', i) + 1]  # a test: TEST_F(Suite, Name)
            if match:
                return match.group(1)
        depth += ch == '<'
        depth -= ch == '>'
    return header[:60]


def functions(path):
    """(name, first line, lines) of each function body of a .cpp file."""
    with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as source:
        text = blanked(source.read())
    stack = []  # per open brace: (kind, line, header)
    header_start, line = 0, 1
    for i, ch in enumerate(text):
        if ch == '\n':
            line += 1
        elif ch in ';{}':
            in_scope = all(kind == 'scope' for kind, _, _ in stack)
            if ch == '{':
                header = text[header_start:i]
                kind = kind_of(header) if in_scope else 'inner'
                stack.append((kind, line, header))
            elif ch == '}' and stack:
                kind, first, header = stack.pop()
                if kind == 'function':
                    yield name_of(header), first, line - first + 1
            if all(kind == 'scope' for kind, _, _ in stack):
                header_start = i + 1


def sources(only):
    for top in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs[:] = sorted(d for d in dirs if d != 'data')
            for name in sorted(files):
                path = os.path.relpath(os.path.join(base, name), ROOT)
                if name.endswith('.cpp') and (not only or path.startswith(only + '/')):
                    yield path


def main(args):
    only = args[0].rstrip('/') if args else None
    long_ones = []
    for path in sources(only):
        for name, first, lines in functions(path):
            if lines > LIMIT:
                long_ones.append((path, first, name, lines))
    for path, first, name, lines in long_ones:
        print(f'{path}:{first}: {name} has {lines} lines, over {LIMIT}')
    print(f'check-function-length: {len(long_ones)} function(s) over {LIMIT} lines' + (f' in {only}/' if only else ''))
    return 1 if long_ones else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

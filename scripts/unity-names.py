#!/usr/bin/env python3
"""The sources of one unity target that must be compiled alone.

A unity build compiles a target's sources as one: what one source keeps to itself (a name of its anonymous
namespace, a `static` function or variable, a `using namespace`, a macro) meets the sources after it. Two such
names that are the same declaration fail to compile, but two functions of one name with other parameters become
overloads, and a call may silently take the other file's. So every source that declares, at namespace scope, a
name another source of the target declares too, or a header another source includes (and it does not), is named
here, and so is every source with a `using namespace` or
a `#define` at file scope (they change what later sources read). CMake compiles those alone.

    python3 scripts/unity-names.py SOURCE...      # prints "alone SOURCE" for each source to keep out, then
                                                  # "read FILE" for each source and header it read
    python3 scripts/unity-names.py -v SOURCE...   # and why, on standard error
"""
import os
import re
import sys

IDENT = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
KEYWORDS = {'const', 'constexpr', 'static', 'inline', 'struct', 'class', 'enum', 'union', 'unsigned', 'signed',
            'int', 'long', 'short', 'char', 'double', 'float', 'bool', 'void', 'auto', 'template', 'typename',
            'namespace', 'using', 'typedef', 'extern', 'operator', 'noexcept', 'override', 'final', 'volatile',
            'thread_local', 'mutable', 'friend', 'virtual', 'explicit', 'consteval', 'constinit', 'return',
            'std', 'size_t', 'alignas', 'decltype', 'sizeof', 'requires', 'concept'}


def strip(text):
    """The text without comments, string and character literals (kept as empty ones), lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            chunk = text[i:n if j < 0 else j + 2]
            out.append('\n' * chunk.count('\n'))
            i = n if j < 0 else j + 2
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            k = text.find('(', i)
            delim = ')' + text[i + 2:k] + '"'
            j = text.find(delim, k)
            chunk = text[i:n if j < 0 else j + len(delim)]
            out.append('""' + '\n' * chunk.count('\n'))
            i = n if j < 0 else j + len(delim)
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            # A digit separator (1'000) is no literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and j - i > 3:
                out.append(c)
                i += 1
                continue
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def declared_name(statement):
    """The name a namespace-scope statement declares: the last identifier before its first '(', '=', '{', '['
    or ';' outside template brackets, unless it is qualified (a member defined out of its class)."""
    text = re.sub(r'^\s*template\s*<[^{;]*?>\s*', '', statement)
    depth = 0
    end = len(text)
    for k, c in enumerate(text):
        if c == '<':
            depth += 1
        elif c == '>':
            depth = max(0, depth - 1)
        elif depth == 0 and c in '(={[;:' and not text.startswith('::', k) and not text.startswith('::', k - 1):
            end = k
            break
    head = text[:end].rstrip()
    # A macro's use (TEST_F(Suite, Name) { ... }) declares what the macro makes of its arguments.
    if re.fullmatch(r'\s*[A-Z][A-Z0-9_]*', head) and end < len(text) and text[end] == '(':
        return None
    if head.endswith('::') or re.search(r'::\s*~?[A-Za-z_][A-Za-z0-9_]*\s*$', head):
        return None
    names = [m.group(0) for m in IDENT.finditer(head) if m.group(0) not in KEYWORDS]
    if re.search(r'\boperator\b', head):
        return None
    return names[-1] if names else None


def names_of(path):
    """The names a source declares at file or namespace scope (outside functions and classes), and what it leaks
    to the sources after it (using namespace, macros)."""
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    names, leaks = set(), []
    for m in re.finditer(r'^\s*#\s*define\s+([A-Za-z_][A-Za-z0-9_]*)', text, re.M):
        if not re.search(r'^\s*#\s*undef\s+' + m.group(1) + r'\b', text, re.M):
            leaks.append('#define ' + m.group(1))
    text = re.sub(r'^\s*#.*?(?<!\\)$', '', text, flags=re.M | re.S)
    # A stack of open braces: True for a namespace's (its body is namespace scope), False for any other.
    stack = []
    statement = ''
    i = 0
    while i < len(text):
        c = text[i]
        at_scope = all(stack)
        if c == '{':
            head = statement.strip()
            is_namespace = re.search(r'(^|\s)namespace(\s+[A-Za-z_:][A-Za-z0-9_:]*)?\s*$', head) is not None
            is_linkage = re.search(r'extern\s*""\s*$', head) is not None
            if at_scope and not is_namespace and not is_linkage and head:
                name = declared_name(head)
                if name:
                    names.add(name)
            stack.append(is_namespace or is_linkage)
            statement = ''
        elif c == '}':
            if stack:
                stack.pop()
            statement = ''
        elif c == ';':
            if at_scope:
                head = statement.strip()
                if re.match(r'using\s+namespace\b', head):
                    leaks.append(head)
                elif head and not re.match(r'(using\s+[A-Za-z_:]+::|extern\b|friend\b)', head):
                    name = declared_name(head)
                    if name and not head.startswith('namespace'):
                        names.add(name)
            statement = ''
        else:
            statement += c
        i += 1
    return names, leaks


ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def included(path, seen):
    """The suite's headers the file includes, directly or through others, added to `seen`."""
    for name in INCLUDE.findall(open(path, encoding='utf-8', errors='replace').read()):
        for header in (os.path.join(ROOT, name), os.path.join(os.path.dirname(path), name)):
            header = os.path.normpath(header)
            if os.path.isfile(header):
                if header not in seen:
                    seen.add(header)
                    included(header, seen)
                break
    return seen


def main(argv):
    verbose = argv[:1] == ['-v']
    sources = argv[1:] if verbose else argv
    declared = {path: names_of(path) for path in sources}
    headers = {path: included(path, set()) for path in sources}
    header_names = {header: names_of(header)[0] for header in set().union(*headers.values())}
    owners = {}
    for path, (names, _) in declared.items():
        for name in names:
            owners.setdefault(name, []).append(path)
    alone = {}
    for name, paths in owners.items():
        if len(paths) > 1:
            for path in paths:
                alone.setdefault(path, []).append(name + ' (also in ' + ', '.join(p for p in paths if p != path) + ')')
    # A header another source includes brings its names too: one this source declares, and does not meet already
    # through its own includes, meets it in the batch.
    for path, (names, _) in declared.items():
        for other in sources:
            for header in headers[other] - headers[path]:
                for name in sorted(names & header_names[header]):
                    alone.setdefault(path, []).append(name + ' (also in ' + header + ', included by ' + other + ')')
    for path, (_, leaks) in declared.items():
        if leaks:
            alone.setdefault(path, []).extend(leaks)
    for path in sorted(alone):
        print('alone ' + path)
        if verbose:
            print(path + ': ' + '; '.join(sorted(alone[path])), file=sys.stderr)
    # What the answer depends on: the build asks again when one of them changes.
    for path in sorted(set(sources).union(*headers.values())):
        print('read ' + path)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

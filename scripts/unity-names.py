#!/usr/bin/env python3
"""The unity batches of one target's sources.

A unity build compiles a target's sources as one: what one source keeps to itself (a name of its anonymous
namespace, a `static` function or variable, a using-declaration, a `using namespace`, a macro) meets the sources
after it. Two such names that are the same declaration fail to compile, but two functions of one name with other
parameters become overloads, and a call may silently take the other file's. So two sources that declare one name
at namespace scope, or where one declares a name of a header only the other includes, go to different batches;
a source with a `using namespace` or a `#define` at namespace scope (they change what later sources read) is in
none, and CMake compiles it alone.

    python3 scripts/unity-names.py SIZE SOURCE...     # prints "batchN SOURCE" for each source in a batch (of
                                                      # SIZE at most), then "read FILE" for each source and
                                                      # header it read
    python3 scripts/unity-names.py -v SIZE SOURCE...  # and why a source is alone or apart, on standard error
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
    """The names a source declares at file or namespace scope (outside functions and classes), each with what it
    names: its qualified name, or for a using-declaration the name it brings in; and what the source leaks to the
    sources after it (using namespace, macros)."""
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    names, leaks = {}, []
    for m in re.finditer(r'^\s*#\s*define\s+([A-Za-z_][A-Za-z0-9_]*)', text, re.M):
        if not re.search(r'^\s*#\s*undef\s+' + m.group(1) + r'\b', text, re.M):
            leaks.append('#define ' + m.group(1))
    text = re.sub(r'^\s*#.*?(?<!\\)$', '', text, flags=re.M | re.S)
    # A stack of open braces: a namespace's name ('' for a linkage block; its body is namespace scope too), None
    # for any other.
    stack = []
    statement = ''
    i = 0

    def declare(name):
        scope = '::'.join(part for part in stack if part)
        names.setdefault(name, set()).add(('declared', scope + '::' + name if scope else name))

    while i < len(text):
        c = text[i]
        at_scope = None not in stack
        if c == '{':
            head = statement.strip()
            namespace = re.search(r'(^|\s)namespace(\s+[A-Za-z_:][A-Za-z0-9_:]*)?\s*$', head)
            is_linkage = re.search(r'extern\s*""\s*$', head) is not None
            if at_scope and not namespace and not is_linkage and head:
                name = declared_name(head)
                if name:
                    declare(name)
            if namespace:
                stack.append((namespace.group(2) or '(anonymous)').strip())
            else:
                stack.append('' if is_linkage else None)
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
                elif re.match(r'using\s+[A-Za-z_:]+::', head):
                    # A using-declaration brings the name into this scope, where another source's function of
                    # that name would overload it; the same name brought in again is no other.
                    used = re.sub(r'^using\s+(::)?', '', head).replace(' ', '')
                    names.setdefault(IDENT.findall(used)[-1], set()).add(('used', used))
                elif head and not re.match(r'(extern\b|friend\b)', head):
                    name = declared_name(head)
                    if name and not head.startswith('namespace'):
                        declare(name)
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


def meetings(sources):
    """For each source, the other sources it must not share a batch with, each with why; and the sources that
    leak to every source after them."""
    declared = {path: names_of(path) for path in sources}
    headers = {path: included(path, set()) for path in sources}
    # What a name stands for: a header's declaration, or what a using-declaration brings in, is the same thing
    # wherever it is met; what a source declares itself is its own.
    header_names = {header: {name: {what for _, what in whats} for name, whats in names_of(header)[0].items()}
                    for header in set().union(*headers.values())}
    source_names = {path: {name: {what if kind == 'used' else (path, what) for kind, what in whats}
                           for name, whats in declared[path][0].items()} for path in sources}
    meet = {path: {} for path in sources}
    for path in sources:
        names = source_names[path]
        for other in sources:
            if other == path:
                continue
            shared = [name for name in sorted(names.keys() & source_names[other].keys())
                      if len(names[name] | source_names[other][name]) > 1]
            # A header the other source includes brings its names too, where this one does not meet them already
            # through its own includes.
            for header in sorted(headers[other] - headers[path]):
                shared += [name + ' of ' + os.path.relpath(header, ROOT)
                           for name in sorted(names.keys() & header_names[header].keys())
                           if len(names[name] | header_names[header][name]) > 1]
            if shared:
                meet[path][other] = shared
                meet[other].setdefault(path, shared)
    leaking = {path: leaks for path, (_, leaks) in declared.items() if leaks}
    return meet, leaking, set(sources).union(*headers.values())


def main(argv):
    verbose = argv[:1] == ['-v']
    if verbose:
        argv = argv[1:]
    size, sources = int(argv[0]), argv[1:]
    meet, leaking, read = meetings(sources)
    # Batches filled in the sources' order, each source in the first one with room where it meets no other.
    batches = []
    for path in sorted(sources):
        if path in leaking:
            if verbose:
                print(path + ': alone, ' + '; '.join(leaking[path]), file=sys.stderr)
            continue
        for batch in batches:
            if len(batch) < size and not any(other in meet[path] for other in batch):
                batch.append(path)
                break
        else:
            batches.append([path])
        if verbose and meet[path]:
            print(path + ': apart from ' + '; '.join(os.path.relpath(o, ROOT) + ' (' + ', '.join(why) + ')'
                                                    for o, why in sorted(meet[path].items())), file=sys.stderr)
    for number, batch in enumerate(batches):
        for path in batch:
            print('batch%d %s' % (number, path))
    # What the answer depends on: the build asks again when one of them changes.
    for path in sorted(read):
        print('read ' + path)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

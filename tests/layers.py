#!/usr/bin/env python3
"""The layers of the library, checked from the tree and from the build.

    layers.py SOURCE_ROOT [OBJECT_FILE...]

Every file under src/ and include/tabrix/ belongs to one layer, by its path
(LAYERS below, lowest first). The check fails, naming the offending edge,
when
  - a file belongs to no layer;
  - a file includes a file of a higher layer, or an include cannot be found;
  - the includes form a cycle, among files or among folders;
  - given the library's object files, one of them uses a symbol that only
    objects of higher layers define (a function declared low and defined
    high is a loop that no include shows).
"""
import fnmatch
import os
import re
import subprocess
import sys

# (layer, path patterns), from the bottom up. A file belongs to the first
# layer with a pattern that matches its path relative to the source root.
# The demultiplexer only routes sections, so it lies between the sections
# and the table families that attach under it; the raw descriptor records
# are what tables hold, below the codecs that decode them. The text
# converters need nothing of the sections, so they lie just above the handle,
# where every table and descriptor may use them.
LAYERS = [
    ("support", ["src/util/*"]),
    ("handle", ["src/handle.*", "src/version.cpp", "include/tabrix/tabrix.h"]),
    ("text", ["src/text/*", "include/tabrix/text.h"]),
    ("sections", ["src/decoder_head.cpp", "src/reassembly.cpp", "src/psi.cpp", "src/received_section.h",
                  "src/section_form.h", "src/packetizer.cpp", "include/tabrix/psi.h",
                  "include/tabrix/packetizer.h"]),
    ("demultiplexer", ["src/demux.cpp", "include/tabrix/demux.h"]),
    ("tables", ["src/tables/*", "src/descriptor.cpp", "src/descriptor_record.h", "include/tabrix/descriptor.h",
                "include/tabrix/tables/*"]),
    ("descriptors", ["src/descriptors/*", "include/tabrix/descriptors/*"]),
    ("scte35", ["src/scte35/*", "include/tabrix/scte35.h"]),
]
RANK = {name: rank for rank, (name, _) in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<(tabrix/[^>]+)>)')


def layer_of(path):
    for name, patterns in LAYERS:
        if any(fnmatch.fnmatchcase(path, p) for p in patterns):
            return name
    return None


def sources(root):
    files = []
    for top in ("src", "include/tabrix"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for n in names:
                if n.endswith((".h", ".cpp", ".c")):
                    files.append(os.path.relpath(os.path.join(folder, n), root).replace(os.sep, "/"))
    return sorted(files)


def includes(root, path, known):
    """The files of the tree that path includes: quoted names beside the file
    or under src/, <tabrix/...> under include/."""
    found, missing = [], []
    with open(os.path.join(root, path), encoding="utf-8") as f:
        for line in f:
            m = INCLUDE.match(line)
            if not m:
                continue
            if m.group(2) == "tabrix/version.h":
                continue  # made by the build from the project's version, includes nothing
            if m.group(2):
                # tabrix/all.h is made by the build; nothing in the tree may need it.
                candidates = ["include/" + m.group(2)]
            else:
                beside = os.path.normpath(os.path.join(os.path.dirname(path), m.group(1))).replace(os.sep, "/")
                candidates = [beside, "src/" + m.group(1)]
            hit = next((c for c in candidates if c in known), None)
            (found if hit else missing).append(hit or (m.group(1) or m.group(2)))
    return found, missing


def cycles(graph):
    """The strongly connected components with more than one node, or with a
    node that reaches itself (Tarjan's algorithm, iteratively)."""
    index, low, on_stack, stack, out = {}, {}, set(), [], []
    counter = [0]
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    n = stack.pop()
                    on_stack.discard(n)
                    component.append(n)
                    if n == node:
                        break
                if len(component) > 1 or node in graph.get(node, ()):
                    out.append(sorted(component))
    return out


def edge_in(component, graph):
    """One edge of a cycle, to show where it runs."""
    members = set(component)
    for a in component:
        for b in sorted(graph.get(a, ())):
            if b in members:
                return f"{a} -> {b}"
    return ""


def symbols(nm, objects):
    """{object: (defined, undefined)} symbol names of the object files, from one run of nm."""
    out = subprocess.run([nm, "-P", "-A", *objects], check=True, capture_output=True, text=True).stdout
    table = {obj: (set(), set()) for obj in objects}
    for line in out.splitlines():
        obj, _, rest = line.rpartition(": ")
        parts = rest.split()
        if obj not in table or len(parts) < 2:
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            table[obj][1].add(name)
        elif kind not in ("w", "v"):  # weak references are no definitions
            table[obj][0].add(name)
    return table


def demangle(name):
    try:
        return subprocess.run(["c++filt", name], check=True, capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return name


def source_of(obj, known):
    """The source file an object file was compiled from: the longest tail of
    its path (without the object suffix) that names a file of the tree."""
    path = obj.replace(os.sep, "/")
    for suffix in (".o", ".obj"):
        if path.endswith(suffix):
            path = path[: -len(suffix)]
    parts = path.split("/")
    for i in range(len(parts)):
        tail = "/".join(parts[i:])
        if tail in known:
            return tail
    return None


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = argv[1]
    # CTest may hand the object list over as one ;-separated argument.
    objects = [o for arg in argv[2:] for o in arg.split(";") if o]
    files = sources(root)
    known = set(files)
    errors = []

    layer = {}
    for f in files:
        layer[f] = layer_of(f)
        if layer[f] is None:
            errors.append(f"{f}: belongs to no layer (add it to LAYERS in tests/layers.py)")

    graph = {}
    for f in files:
        found, missing = includes(root, f, known)
        graph[f] = set(found)
        for m in missing:
            errors.append(f"{f}: includes {m}, which is not in the tree")
        for target in found:
            if layer[f] and layer[target] and RANK[layer[target]] > RANK[layer[f]]:
                errors.append(f"{f} ({layer[f]}) includes {target} ({layer[target]}), a higher layer")

    for component in cycles(graph):
        errors.append(f"include cycle among files: {', '.join(component)} ({edge_in(component, graph)})")
    folders = {}
    for a, targets in graph.items():
        for b in targets:
            fa, fb = os.path.dirname(a), os.path.dirname(b)
            if fa != fb:
                folders.setdefault(fa, set()).add(fb)
    for component in cycles(folders):
        errors.append(f"include cycle among folders: {', '.join(component)} ({edge_in(component, folders)})")

    if objects:
        table = symbols(os.environ.get("NM", "nm"), objects)
        where = {}  # symbol -> (rank, source) of the objects that define it
        uses = []
        for obj in objects:
            src = source_of(obj, known)
            if src is None:
                errors.append(f"{obj}: no source file of the tree matches this object")
                continue
            if layer[src] is None:
                continue  # reported above
            defined, undefined = table[obj]
            for name in defined:
                where.setdefault(name, set()).add((RANK[layer[src]], src))
            uses.append((src, undefined))
        for src, undefined in uses:
            if layer[src] is None:
                continue
            rank = RANK[layer[src]]
            for name in sorted(undefined):
                owners = where.get(name)
                if owners and min(r for r, _ in owners) > rank:
                    owner = min(owners)[1]
                    errors.append(f"{src} ({layer[src]}) uses {demangle(name)}, defined in {owner} "
                                  f"({layer[owner]}), a higher layer")

    for e in errors:
        print(e)
    if errors:
        return 1
    summary = f"{len(files)} files in {len(LAYERS)} layers, no upward include and no cycle"
    if objects:
        summary += f"; {len(objects)} objects use no symbol of a higher layer"
    print(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

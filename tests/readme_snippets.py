#!/usr/bin/env python3
"""Every ```c block of the README must stand, as it is, in one of the
examples, which the build compiles and the tests run."""
import pathlib
import re
import sys

readme = pathlib.Path(sys.argv[1]).read_text()
examples = "\n".join(p.read_text() for p in sorted(pathlib.Path(sys.argv[2]).glob("*.c")))
blocks = re.findall(r"```c\n(.*?)```", readme, re.S)
if not blocks:
    sys.exit("no C snippet found in the README")
missing = [b for b in blocks if b not in examples]
for b in missing:
    print("README snippet not found in examples/:\n" + b)
print(f"{len(blocks) - len(missing)} of {len(blocks)} README snippets found in the examples")
sys.exit(1 if missing else 0)

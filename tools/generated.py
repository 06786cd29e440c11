"""Writes the files a generator makes, or checks that the data folder holds exactly them."""

import os
import sys


def write_or_check(folder, files, check, tool):
    """files maps a path under folder to its text (str) or bytes. Returns the exit status."""
    stale = []
    for name, content in sorted(files.items()):
        path = os.path.join(folder, name)
        binary = isinstance(content, bytes)
        if check:
            try:
                with open(path, "rb" if binary else "r", **({} if binary else {"encoding": "utf-8"})) as f:
                    if f.read() != content:
                        stale.append(name)
            except OSError:
                stale.append(name)
        else:
            os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
            with open(path, "wb" if binary else "w", **({} if binary else {"encoding": "utf-8"})) as f:
                f.write(content)
    if stale:
        print("out of date (run tools/%s): %s" % (tool, ", ".join(stale)), file=sys.stderr)
        return 1
    return 0

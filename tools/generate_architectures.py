#!/usr/bin/env python3
"""Writes what follows from the table of Linux architectures
(packaging/architectures.txt), so that an architecture is one line there:

  - cmake/presets/architectures.json, which CMakePresets.json includes: for
    each architecture the presets <name> (the C library linked dynamically)
    and <name>-musl (static-pie on musl), each configured, built, tested,
    packaged and run as a workflow; for this machine's own, musl;
  - the lines of packaging/debian-packages.txt for those presets;
  - the lists of packages in README.md and the table in CONTRIBUTING.md,
    between their markers.

Usage: tools/generate_architectures.py [--check]
  --check  writes nothing, and fails naming each file that differs from
           what it would write
"""
import json
import pathlib
import re
import sys

tree = pathlib.Path(__file__).resolve().parent.parent
table = tree / "packaging/architectures.txt"
GENERATED = "generated from packaging/architectures.txt by tools/generate_architectures.py"


class Architecture:
    def __init__(self, line):
        fields = [field.strip() for field in line.split("|")]
        if len(fields) != 8 or not all(fields[:7]):
            sys.exit(f"{table}: a line needs 8 fields, the last of them may be empty: {line}")
        (self.debian, self.triple, self.musl_triple, self.processor, self.emulator,
         self.description, self.uname, self.runs_on) = fields
        self.native = self.emulator == "-"


def architectures():
    lines = table.read_text().splitlines()
    return [Architecture(line) for line in lines if line.strip() and not line.startswith("#")]


def presets(rows):
    configure, build, test, package, workflow = [], [], [], [], []

    def add(name, configure_preset):
        configure.append(configure_preset)
        build.append({"name": name, "inherits": "build", "configurePreset": name})
        test.append({"name": name, "inherits": "tests", "configurePreset": name})
        package.append({"name": name, "configurePreset": name})
        workflow.append({"name": name, "steps": [{"type": kind, "name": name}
                                                  for kind in ("configure", "build", "test")]})

    for row in rows:
        if row.native:
            add("musl", {"name": "musl",
                         "displayName": f"{row.description}, static-pie on musl: the .tar.gz",
                         "inherits": "release",
                         "cacheVariables": {"RECTANGLE_MUSL_TRIPLE": row.musl_triple}})
            continue
        add(row.debian, {"name": row.debian,
                         "displayName": f"{row.description}, the C library linked dynamically: "
                                        f"its .deb, tested under {row.emulator}",
                         "inherits": "cross-linux",
                         "cacheVariables": {"RECTANGLE_ARCHITECTURE": row.debian}})
        add(f"{row.debian}-musl",
            {"name": f"{row.debian}-musl",
             "displayName": f"{row.description}, static-pie on musl: its .tar.gz, "
                            f"tested under {row.emulator}",
             "inherits": row.debian,
             "cacheVariables": {"RECTANGLE_MUSL_TRIPLE": row.musl_triple}})
    document = {
        "version": 6,
        "include": ["base.json"],
        "vendor": {"rectangle": {"generated": GENERATED}},
        "configurePresets": configure,
        "buildPresets": build,
        "testPresets": test,
        "packagePresets": package,
        "workflowPresets": workflow,
    }
    return json.dumps(document, indent=2) + "\n"


def package_lines(rows):
    lines = []
    for row in rows:
        if row.native:
            continue
        cross = f"cmake googletest qemu-user g++-{row.triple}"
        lines.append(f"{row.debian:<13} {cross}")
        lines.append(f"{row.debian + '-musl':<13} {cross} musl-dev:{row.debian}")
    return "\n".join(lines)


def contributing_table(rows):
    lines = ["| Debian architecture | .deb | .tar.gz | `uname -m` | cross compiler | qemu-user |",
             "|---|---|---|---|---|---|"]
    for row in rows:
        compiler = "(native)" if row.native else f"`g++-{row.triple}`"
        emulator = "(native)" if row.native else f"`{row.emulator}`"
        lines.append(f"| {row.debian} | `_{row.debian}.deb` | `-Linux-{row.processor}` | "
                     f"{row.uname} | {compiler} | {emulator} |")
    return "\n".join(lines)


def readme_debs(rows):
    return ", ".join(sorted(row.debian for row in rows))


def readme_tarballs(rows):
    names = []
    for index, row in enumerate(rows):
        name = f"`-Linux-{row.processor}`" if index == 0 else f"`-{row.processor}`"
        names.append(f"{name} ({row.runs_on})" if row.runs_on else name)
    return ", ".join(names)


def between(text, marker, content, path):
    """Replaces what stands between <!-- marker --> and <!-- /marker -->."""
    pattern = re.compile(rf"(<!-- {marker} -->\n?)(.*?)(\n?<!-- /{marker} -->)", re.DOTALL)
    if len(pattern.findall(text)) != 1:
        sys.exit(f"{path}: needs one pair of markers <!-- {marker} --> and <!-- /{marker} -->")
    return pattern.sub(lambda match: match.group(1) + content + match.group(3), text)


def between_lines(text, content, path):
    """Replaces the lines between the generated block's comment lines."""
    begin, end = f"# Begin: {GENERATED}.\n", "# End of the generated lines.\n"
    if text.count(begin) != 1 or text.count(end) != 1:
        sys.exit(f"{path}: needs the lines '{begin.strip()}' and '{end.strip()}'")
    head, rest = text.split(begin)
    _, tail = rest.split(end)
    return head + begin + content + "\n" + end + tail


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit(__doc__.split("Usage: ")[1])
    rows = architectures()
    if sum(row.native for row in rows) != 1:
        sys.exit(f"{table}: one line, this machine's own, has - for its emulator")
    outputs = {}
    outputs["cmake/presets/architectures.json"] = presets(rows)
    path = "packaging/debian-packages.txt"
    outputs[path] = between_lines((tree / path).read_text(), package_lines(rows), path)
    path = "README.md"
    text = between((tree / path).read_text(), "debs", readme_debs(rows), path)
    outputs[path] = between(text, "tarballs", readme_tarballs(rows), path)
    path = "CONTRIBUTING.md"
    outputs[path] = between((tree / path).read_text(), "architectures", contributing_table(rows), path)

    differ = []
    for path, content in outputs.items():
        target = tree / path
        if target.exists() and target.read_text() == content:
            continue
        differ.append(path)
        if not check:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(content)
    if check and differ:
        sys.exit("not as packaging/architectures.txt makes them (run tools/generate_architectures.py): "
                 + " ".join(differ))
    for path in differ:
        print(f"wrote {path}")


main()

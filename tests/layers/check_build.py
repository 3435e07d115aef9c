#!/usr/bin/env python3
"""Judges what the built layers read and call against src/layers.txt.

  check_build.py CONFIG tree
      Every header each layer's objects read (the compiler's own dependency record, so a header
      reached through another header counts) and every symbol each layer's library leaves to
      others (nm): a layer reads and calls only its own folder and the layers below it, the
      standard library, Qt where it is marked "qt" and anything installed where it is marked
      "system".
  check_build.py CONFIG case TARGET LAYER FIXTURE
      Builds the fixture's target, which compiles as LAYER does, and passes when its build or the
      checks above fail with the text its "// expect:" lines give.

CONFIG is the JSON file the build writes (tests/layers/CMakeLists.txt).
"""
import functools
import json
import os
import pathlib
import subprocess
import sys

# Symbols the linker itself provides.
LINKER_SYMBOLS = {"_GLOBAL_OFFSET_TABLE_", "__dso_handle", "_DYNAMIC", "__ehdr_start"}


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


class Build:
    def __init__(self, config_path):
        self.config = json.loads(pathlib.Path(config_path).read_text(encoding="utf-8"))
        self.build_dir = pathlib.Path(self.config["build_dir"])
        self.src_dir = pathlib.Path(self.config["source_dir"]) / "src"
        self.layers = self.config["layers"]
        self._deps = None
        self._dynamic = {}
        self.qt_folders = tuple(os.path.realpath(folder) + "/"
                                for folder in self.config["qt_include_dirs"])

    # ---- headers ----
    def dependencies(self):
        """Object path (relative to the build folder) -> the files its compile read."""
        if self._deps is None:
            if (self.build_dir / "build.ninja").exists():
                self._deps = self._ninja_deps()
            else:
                self._deps = self._depfiles()
        return self._deps

    def _ninja_deps(self):
        out = run([self.config["ninja"], "-C", str(self.build_dir), "-t", "deps"])
        if out.returncode != 0:
            sys.exit(f"ninja -t deps failed: {out.stderr}")
        deps, current = {}, None
        for line in out.stdout.splitlines():
            if not line.strip():
                current = None
            elif not line.startswith(" "):
                current = line.split(":", 1)[0]
                deps[current] = []
            elif current is not None:
                deps[current].append(line.strip())
        return deps

    def _depfiles(self):
        deps = {}
        for depfile in self.build_dir.rglob("*.o.d"):
            text = depfile.read_text(encoding="utf-8", errors="replace").replace("\\\n", " ")
            files = text.split(":", 1)[1].split() if ":" in text else []
            deps[str(depfile.relative_to(self.build_dir))[: -len(".d")]] = files
        return deps

    def headers_of(self, object_dir):
        """(object, files read) for each object of the target whose objects lie in object_dir."""
        prefix = os.path.relpath(object_dir, self.build_dir) + "/"
        for obj, files in sorted(self.dependencies().items()):
            if obj.startswith(prefix):
                # The first file is the compiled source itself.
                yield obj, files[1:]

    @functools.lru_cache(maxsize=None)
    def allowed_headers(self, probe):
        headers = set()
        for _, files in self.headers_of(self.config["probes"][probe]):
            headers.update(self.real(f) for f in files)
        if not headers:
            sys.exit(f"the {probe} probe has no dependency record: build it first")
        return headers

    def is_qt_header(self, real_path, probe_headers):
        return real_path in probe_headers or real_path.startswith(self.qt_folders)

    @functools.lru_cache(maxsize=None)
    def real(self, path):
        return os.path.realpath(self.build_dir / path)

    def owner(self, real_path):
        """The layer folder a file under src/ lies in, or None."""
        try:
            return pathlib.Path(real_path).relative_to(self.src_dir).parts[0]
        except ValueError:
            return None

    def header_faults(self, layer, object_dir):
        info = self.layers[layer]
        seen = {layer, *info["below"]}
        std = self.allowed_headers("standard_library")
        qt = self.allowed_headers("qt") if "qt" in info["marks"] else set()
        build = str(self.build_dir.resolve()) + "/"
        for obj, files in self.headers_of(object_dir):
            for header in files:
                real = self.real(header)
                owner = self.owner(real)
                if owner is not None:
                    if owner not in seen:
                        yield (f"{obj}: {layer} reads {header}, a header of {owner}, "
                               f"which is not below it in src/layers.txt")
                elif real.startswith(build) or real in std or (qt and self.is_qt_header(real, qt)):
                    continue
                elif "system" not in info["marks"]:
                    what = "the standard library or Qt" if qt else "the standard library"
                    yield (f"{obj}: {layer} reads {header}, which is not part of {what}"
                           f" (src/layers.txt marks {layer} {' '.join(info['marks']) or 'with neither qt nor system'})")

    # ---- symbols ----
    @functools.lru_cache(maxsize=None)
    def archive_symbols(self, archive):
        """(defined, strong undefined) symbols of a static library or object file."""
        out = run([self.config["nm"], "-P", "--no-sort", archive])
        if out.returncode != 0:
            sys.exit(f"nm {archive} failed: {out.stderr}")
        defined, undefined = set(), set()
        for line in out.stdout.splitlines():
            parts = line.split()
            if len(parts) < 2 or line.endswith(":"):
                continue
            name, kind = parts[0], parts[1]
            if kind == "U":
                undefined.add(name)
            elif kind not in ("w", "v"):
                defined.add(name)
        return defined, undefined - defined

    def dynamic_symbols(self, library):
        if library not in self._dynamic:
            out = run([self.config["nm"], "-D", "--defined-only", "-P", library])
            self._dynamic[library] = {line.split()[0].split("@")[0]
                                      for line in out.stdout.splitlines() if line.strip()}
        return self._dynamic[library]

    @functools.lru_cache(maxsize=None)
    def runtime_symbols(self):
        return set().union(*(self.dynamic_symbols(l) for l in self.runtime_libraries()))

    @functools.lru_cache(maxsize=None)
    def qt_symbols(self):
        return set().union(*(self.dynamic_symbols(l) for l in self.config["qt_libraries"]))

    def runtime_libraries(self):
        """The standard libraries every program links (and a sanitizer's runtime)."""
        out = run(["ldd", self.config["probes"]["runtime_program"]])
        libraries = []
        for line in out.stdout.splitlines():
            path = line.split("=>")[-1].split("(")[0].strip()
            if path.startswith("/"):
                libraries.append(path)
        if not libraries:
            sys.exit(f"ldd found no libraries of {self.config['probes']['runtime_program']}")
        return libraries

    def symbol_faults(self, layer, archives):
        info = self.layers[layer]
        defined, undefined = set(), set()
        for archive in archives:
            d, u = self.archive_symbols(archive)
            defined |= d
            undefined |= u
        undefined -= defined
        by_layer = {name: self.archive_symbols(other["archive"])[0]
                    for name, other in self.layers.items() if name != layer}
        runtime = self.runtime_symbols()
        qt = self.qt_symbols()
        faults = []
        for symbol in sorted(undefined):
            definers = {name for name, symbols in by_layer.items() if symbol in symbols}
            if definers & set(info["below"]):
                continue
            if definers:
                faults.append((symbol, f"defined by {', '.join(sorted(definers))}, "
                                       f"which is not below {layer} in src/layers.txt"))
            elif ("system" in info["marks"] or symbol in runtime or symbol in LINKER_SYMBOLS
                  or symbol.startswith(("__start_", "__stop_"))):
                continue
            elif symbol in qt:
                if "qt" not in info["marks"]:
                    faults.append((symbol, f"Qt's, and src/layers.txt does not mark {layer} qt"))
            else:
                faults.append((symbol, "defined by no layer below it, the standard library"
                                       + (" or Qt" if "qt" in info["marks"] else "")))
        if not faults:
            return []
        names = run(["c++filt"], input="\n".join(s for s, _ in faults)).stdout.splitlines()
        if len(names) != len(faults):
            names = [s for s, _ in faults]
        return [f"{layer} calls {name}: {why}" for name, (_, why) in zip(names, faults)]


def check_tree(build):
    faults = []
    for layer, info in build.layers.items():
        faults += build.header_faults(layer, info["object_dir"])
        faults += build.symbol_faults(layer, [info["archive"]])
    for extra in build.config["layer_programs"]:
        faults += build.header_faults(extra["layer"], extra["object_dir"])
    for fault in faults:
        print(fault)
    print(f"{len(faults)} wrong-way dependencies in the built layers" if faults
          else "every layer reads and calls only what src/layers.txt gives it")
    return 1 if faults else 0


def check_case(build, target, layer, fixture):
    expected = [line.split("expect:", 1)[1].strip()
                for line in pathlib.Path(fixture).read_text(encoding="utf-8").splitlines()
                if line.startswith("// expect:")]
    if not expected:
        sys.exit(f"{fixture}: no '// expect:' line says how its build fails")
    built = run([build.config["cmake"], "--build", str(build.build_dir), "--target", target])
    report = built.stdout + built.stderr
    if built.returncode == 0:
        info = build.config["fixtures"][target]
        report = "\n".join([*build.header_faults(layer, info["object_dir"]),
                            *build.symbol_faults(layer, [build.layers[layer]["archive"],
                                                         info["archive"]])])
        stage = "the layer checks"
    else:
        stage = "its build"
    print(report)
    missing = [text for text in expected if text not in report]
    if not report.strip() and stage == "the layer checks":
        print(f"FAULT: {fixture} builds and passes the layer checks")
        return 1
    if missing:
        print(f"FAULT: {stage} failed, but without: {missing}")
        return 1
    print(f"{fixture}: {stage} failed as expected")
    return 0


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build = Build(sys.argv[1])
    if sys.argv[2] == "tree" and len(sys.argv) == 3:
        return check_tree(build)
    if sys.argv[2] == "case" and len(sys.argv) == 6:
        return check_case(build, *sys.argv[3:])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())

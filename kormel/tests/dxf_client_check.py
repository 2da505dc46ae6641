"""The real reader's check of the DXF files the tests wrote: every *.dxf of the folder given is opened
with ezdxf (strictly, not in recover mode), audited, and what ezdxf read is compared with the file's
own groups: header values, line types, layers, applications, the active viewport, blocks and every
entity (type, layer, line type, colour, each group's value, polyline vertices, extended data).
Prints one line per problem and exits 1 when there is any. Run by Debian's /usr/bin/python3."""

import math
import pathlib
import sys

import ezdxf


def read_groups(path):
    """The file's lines two at a time: (code, value), line ends removed."""
    lines = path.read_bytes().decode("cp1252").split("\n")
    lines = [line[:-1] if line.endswith("\r") else line for line in lines]
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) % 2:
        raise ValueError("odd number of lines")
    return [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines), 2)]


def sections(groups):
    """Section name -> its groups (between the name and ENDSEC)."""
    found, i = {}, 0
    while i < len(groups):
        if groups[i] == (0, "SECTION"):
            name, start = groups[i + 1][1], i + 2
            i = start
            while groups[i] != (0, "ENDSEC"):
                i += 1
            found[name] = groups[start:i]
        i += 1
    return found


def split_records(groups):
    """Groups cut at each 0 group: [(type, [(code, value)...])]."""
    records = []
    for code, value in groups:
        if code == 999:
            continue  # a comment
        if code == 0:
            records.append((value, []))
        elif records:
            records[-1][1].append((code, value))
    return records


class Entity:
    """One entity of the file: its groups, its extended data by application, its vertices."""

    def __init__(self, kind, groups):
        self.kind, self.groups, self.xdata, self.vertices = kind, [], {}, []
        app = None
        for code, value in groups:
            if code == 1001:
                app = value
                self.xdata[app] = []
            elif app is not None:
                self.xdata[app].append((code, value))
            else:
                self.groups.append((code, value))

    def first(self, code, default=None):
        return next((v for c, v in self.groups if c == code), default)


def entities(records):
    """Entities of a section or block, vertices gathered into their polyline, SEQEND dropped."""
    result, polyline = [], None
    for kind, groups in records:
        entity = Entity(kind, groups)
        if kind == "SEQEND":
            polyline = None
        elif kind == "VERTEX" and polyline is not None:
            polyline.vertices.append(entity)
        else:
            result.append(entity)
            polyline = entity if kind == "POLYLINE" else None
    return result


def tables(groups):
    """Table name -> [entry groups as a list of (code, value)]."""
    found, current = {}, None
    for kind, entry in split_records(groups):
        if kind == "TABLE":
            current = found.setdefault(dict(entry)[2], [])
        elif kind == "ENDTAB":
            current = None
        elif current is not None:
            current.append(entry)
    return found


def same(expected, actual):
    """The file's text value against what ezdxf made of it."""
    if isinstance(actual, bool):
        return int(expected) == int(actual)
    if isinstance(actual, int):
        return int(expected) == actual
    if isinstance(actual, float):
        return math.isclose(float(expected), actual, rel_tol=1e-12, abs_tol=1e-12)
    return expected == str(actual)


def same_xdata(code, expected, actual):
    """Binary data is read as bytes, handles in upper case."""
    if isinstance(actual, bytes):
        return bytes.fromhex(expected) == actual
    if code == 1005:
        return expected.upper() == str(actual).upper()
    return same(expected, actual)


# Point groups: raw code -> (code of the point attribute, component).
def point_part(code):
    if 10 <= code <= 18:
        return code, 0
    if 20 <= code <= 28:
        return code - 10, 1
    if 30 <= code <= 38:
        return code - 20, 2
    if code in (210, 220, 230):
        return 210, (code - 210) // 10
    return None


def spare_seqend(fix):
    """ezdxf 0.18 makes a spare SEQEND when it loads a polyline of a block and its audit then
    deletes it; it does so with the R12 files it writes itself, so that fix says nothing of ours."""
    return fix.code == ezdxf.audit.AuditError.INVALID_OWNER_HANDLE and fix.message.startswith("Deleted SEQEND(")


IGNORED = {66}  # "vertices follow", which ezdxf keeps as the vertex list


class Checker:
    def __init__(self, name):
        self.name, self.problems = name, []

    def problem(self, text):
        self.problems.append(f"{self.name}: {text}")

    def entity(self, where, raw, read):
        label = f"{where} {raw.kind}"
        if raw.kind != read.dxftype():
            self.problem(f"{label}: read as {read.dxftype()}")
            return
        codes = {}
        for code, name in read.DXFATTRIBS.build_group_code_items():
            codes.setdefault(code, []).append(name)
        defaults = {8: "0", 6: "BYLAYER", 62: "256"}
        for code, default in defaults.items():
            if code == 6 and raw.kind == "ATTDEF":
                continue
            expected = raw.first(code, default)
            name = {8: "layer", 6: "linetype", 62: "color"}[code]
            actual = getattr(read.dxf, name)  # the attribute's default when the file has none
            if not same(expected, actual):
                self.problem(f"{label}: {name} {actual!r}, file {expected!r}")
        for code, value in raw.groups:
            if code in IGNORED or code in defaults:
                continue
            part = point_part(code)
            names = [n for n in codes.get(part[0] if part else code, []) if read.dxf.hasattr(n)]
            if not names:
                self.problem(f"{label}: group {code} {value!r} not read")
                continue
            actual = read.dxf.get(names[0])
            if part:
                actual = tuple(actual)[part[1]]
            if not same(value, actual):
                self.problem(f"{label}: group {code} read as {actual!r}, file {value!r}")
        self.xdata(label, raw, read)
        if raw.kind == "POLYLINE":
            self.entity_list(f"{label} vertex", raw.vertices, list(read.vertices))

    def xdata(self, label, raw, read):
        for app, groups in raw.xdata.items():
            if not read.has_xdata(app):
                self.problem(f"{label}: extended data of {app} not read")
                continue
            tags, expected, i = list(read.get_xdata(app)), [], 0
            while i < len(groups):
                code, value = groups[i]
                if 1010 <= code <= 1013:  # a point: x, y, z in three groups
                    expected.append((code, tuple(float(v) for _, v in groups[i:i + 3])))
                    i += 3
                else:
                    expected.append((code, value))
                    i += 1
            if len(tags) != len(expected):
                self.problem(f"{label}: {len(tags)} extended data groups of {app}, file {len(expected)}")
                continue
            for (code, value), tag in zip(expected, tags):
                ok = tag.code == code and (
                    tuple(tag.value) == value if isinstance(value, tuple) else same_xdata(code, value, tag.value))
                if not ok:
                    self.problem(f"{label}: extended data {tag} of {app}, file {code} {value!r}")

    def entity_list(self, where, raw, read):
        if [e.kind for e in raw] != [e.dxftype() for e in read]:
            self.problem(f"{where}: entities {[e.dxftype() for e in read]}, file {[e.kind for e in raw]}")
            return
        for i, (r, e) in enumerate(zip(raw, read)):
            self.entity(f"{where} #{i}", r, e)

    def header(self, doc, groups):
        name = None
        values = {}
        for code, value in groups:
            if code == 9:
                name = value
            else:
                values.setdefault(name, []).append(value)
        for name, expected in values.items():
            actual = doc.header.get(name)
            actual = [actual] if isinstance(actual, (str, int, float)) else list(actual)
            if name == "$ACADVER":
                continue  # read as the release ezdxf works in
            if len(actual) != len(expected) or not all(same(e, a) for e, a in zip(expected, actual)):
                self.problem(f"header {name} {actual}, file {expected}")

    def tables(self, doc, found):
        for entry in found.get("LAYER", []):
            e = dict(entry)
            layer = doc.layers.get(e[2]) if doc.layers.has_entry(e[2]) else None
            if layer is None or layer.dxf.name != e[2]:
                self.problem(f"layer {e[2]!r} not read")
            elif not (same(e[62], layer.dxf.color) and same(e[6], layer.dxf.linetype)):
                self.problem(f"layer {e[2]}: {layer.dxf.color} {layer.dxf.linetype}, file {e[62]} {e[6]}")
        for entry in found.get("LTYPE", []):
            e = dict(entry)
            if not doc.linetypes.has_entry(e[2]):
                self.problem(f"line type {e[2]!r} not read")
                continue
            ltype = doc.linetypes.get(e[2])
            pattern = [(c, v) for c, v in entry if c in (72, 73, 40, 49)]
            tags = [(t.code, t.value) for t in ltype.pattern_tags.tags]
            if ltype.dxf.description != e.get(3, "") or len(tags) != len(pattern) or not all(
                    c == tc and same(v, tv) for (c, v), (tc, tv) in zip(pattern, tags)):
                self.problem(f"line type {e[2]}: {ltype.dxf.description!r} {tags}, file {pattern}")
        for entry in found.get("APPID", []):
            if not doc.appids.has_entry(dict(entry)[2]):
                self.problem(f"application {dict(entry)[2]!r} not read")
        for entry in found.get("VPORT", []):
            e = dict(entry)
            ports = doc.viewports.get(e[2])
            if not ports:
                self.problem(f"viewport {e[2]!r} not read")
                continue
            port = ports[0]
            if not (same(e[12], port.dxf.center[0]) and same(e[22], port.dxf.center[1])
                    and same(e[40], port.dxf.height) and same(e[41], port.dxf.aspect_ratio)):
                self.problem(f"viewport {e[2]}: {port.dxf.center} {port.dxf.height}, file {e}")

    def blocks(self, doc, groups):
        records, current = [], None
        for kind, entry in split_records(groups):
            if kind == "BLOCK":
                current = (dict(entry), [])
                records.append(current)
            elif kind == "ENDBLK":
                current = None
            elif current is not None:
                current[1].append((kind, entry))
        renamed = {"$MODEL_SPACE": "*Model_Space", "$PAPER_SPACE": "*Paper_Space"}
        for head, content in records:
            name = renamed.get(head[2], head[2])
            block = doc.blocks.get(name)
            if block is None:
                self.problem(f"block {head[2]!r} not read")
                continue
            if name.startswith("*"):
                continue  # the layouts' own blocks hold no entities here
            if block.block.dxf.layer != head[8]:
                self.problem(f"block {name}: layer {block.block.dxf.layer!r}, file {head[8]!r}")
            self.entity_list(f"block {name}", entities(content), list(block))

    def run(self, path):
        try:
            doc = ezdxf.readfile(str(path))
        except Exception as error:  # noqa: BLE001 - any refusal is the finding
            self.problem(f"not read: {type(error).__name__}: {error}")
            return
        auditor = doc.audit()
        for entry in auditor.errors:
            self.problem(f"audit error {entry.code}: {entry.message}")
        for entry in auditor.fixes:
            if not spare_seqend(entry):
                self.problem(f"audit fix {entry.code}: {entry.message}")
        found = sections(read_groups(path))
        self.header(doc, found.get("HEADER", []))
        self.tables(doc, tables(found.get("TABLES", [])))
        self.blocks(doc, found.get("BLOCKS", []))
        self.entity_list("entities", entities(split_records(found.get("ENTITIES", []))),
                         list(doc.modelspace()))


def main():
    problems, files = [], sorted(pathlib.Path(sys.argv[1]).glob("*.dxf"))
    for path in files:
        checker = Checker(path.name)
        checker.run(path)
        problems += checker.problems
    for line in problems:
        print(line)
    print(f"ezdxf {ezdxf.__version__}: {len(files)} files, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

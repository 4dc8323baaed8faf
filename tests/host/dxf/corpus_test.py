"""The version corpus: drawings ezdxf writes in every DXF version it knows, read and written here.

    corpus_test.py DXFTOOL

For each version ezdxf writes (R12, R2000, R2004, R2007, R2010, R2013, R2018), with and without its
standard tables set up (ezdxf's `setup`), a drawing holding every entity type ezdxf can create for
that version (lines to meshes, images, wipeouts, multilines, dimensions, leaders, hatches, attributes
in blocks, Chinese texts), and binary copies of some. Each drawing must open here, be written back
byte for byte when unchanged, keep the round trip (read, written, read: the same drawing; written
again: the same bytes), and, edited here, audit in ezdxf as cleanly as the drawing ezdxf wrote.
Exit status 0 when every check holds.
"""

import os
import re
import subprocess
import sys
import tempfile

try:
    import ezdxf
    from ezdxf.math import Vec2
except ImportError:
    print("ezdxf is not installed for", sys.executable, "(Debian package python3-ezdxf, see scripts/deps.sh)")
    sys.exit(1)

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]
BINARY = {"R12", "R2000", "R2010", "R2018"}


def populate(doc):
    """Every entity type ezdxf creates for the document's version; returns the types added."""
    msp = doc.modelspace()
    added = []

    def add(name, make):
        try:
            make()
            added.append(name)
        except (ezdxf.DXFVersionError, ezdxf.DXFTypeError, NotImplementedError):
            pass  # not in this version

    if "道路" not in doc.layers:
        doc.layers.new("道路", dxfattribs={"color": 3})
    block = doc.blocks.new("MARK", base_point=(1, 2))
    block.add_circle((0, 0), 1)
    block.add_attdef("STATION", (0, -2), dxfattribs={"height": 0.5})
    add("LINE", lambda: msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "道路"}))
    add("POINT", lambda: msp.add_point((3, 3)))
    add("CIRCLE", lambda: msp.add_circle((5, 5), 2.5))
    add("ARC", lambda: msp.add_arc((5, 5), 3, 30, 150))
    add("SOLID", lambda: msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)]))
    add("TRACE", lambda: msp.add_trace([(0, 0), (1, 0), (0, 1), (1, 1)]))
    add("3DFACE", lambda: msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)]))
    add("TEXT", lambda: msp.add_text("道路名称 人民路", dxfattribs={"height": 2.5, "insert": (1, 1), "rotation": 15}))
    add("TEXT", lambda: msp.add_text("K0+100 ^ caret", dxfattribs={"insert": (1, 4)}))

    def insert():
        ref = msp.add_blockref("MARK", (20, 30))
        ref.add_auto_attribs({"STATION": "K0+100"})
    add("INSERT", insert)
    add("POLYLINE", lambda: msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], close=True))
    add("POLYLINE3D", lambda: msp.add_polyline3d([(0, 0, 0), (5, 0, 1), (5, 5, 2)]))
    add("POLYMESH", lambda: msp.add_polymesh((3, 3)))

    def polyface():
        face = msp.add_polyface()
        face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    add("POLYFACE", polyface)
    add("LWPOLYLINE", lambda: msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0), (10, 10)], close=True))
    add("ELLIPSE", lambda: msp.add_ellipse((0, 0), major_axis=(4, 1), ratio=0.5))
    add("MTEXT", lambda: msp.add_mtext("第一行\\P第二行", dxfattribs={"char_height": 2.5}))
    add("RAY", lambda: msp.add_ray((0, 0), (1, 1)))
    add("XLINE", lambda: msp.add_xline((0, 0), (1, -1)))
    add("SPLINE", lambda: msp.add_spline([(0, 0), (2, 3), (5, 1), (8, 4)]))

    def hatch():
        h = msp.add_hatch(color=2)
        h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    add("HATCH", hatch)

    def mesh():
        m = msp.add_mesh()
        with m.edit_data() as data:
            data.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]
            data.faces = [(0, 1, 2, 3)]
    add("MESH", mesh)

    def image():
        definition = doc.add_image_def(filename="site.png", size_in_pixel=(640, 480))
        msp.add_image(definition, insert=(0, 0), size_in_units=(6.4, 4.8))
    add("IMAGE", image)
    add("WIPEOUT", lambda: msp.add_wipeout([(0, 0), (4, 0), (4, 3)]))
    add("MLINE", lambda: msp.add_mline([(0, 0), (10, 0), (10, 10)]))

    def dimension():
        dim = msp.add_linear_dim(base=(3, 2), p1=(0, 0), p2=(3, 0))
        dim.render()
    add("DIMENSION", dimension)

    def radius():
        dim = msp.add_radius_dim(center=(20, 20), radius=3, angle=45)
        dim.render()
    add("DIMENSION", radius)
    add("LEADER", lambda: msp.add_leader([(0, 0), (2, 2), (4, 2)]))

    def multileader():
        builder = msp.add_multileader_mtext("Standard")
        builder.set_content("引线")
        builder.add_leader_line(ezdxf.render.mleader.ConnectionSide.left, [Vec2(-5, -5)])
        builder.build(insert=Vec2(5, 5))
    add("MULTILEADER", multileader)
    add("HELIX", lambda: msp.add_helix(radius=2, pitch=1, turns=3))
    add("UNDERLAY", lambda: msp.add_underlay(doc.add_underlay_def("plan.pdf", fmt="pdf", name="1"), insert=(0, 0)))
    add("3DSOLID", lambda: msp.add_3dsolid())
    add("REGION", lambda: msp.add_region())
    add("SHAPE", lambda: msp.add_shape("X", (1, 1)))
    msp.add_line((100, 100), (101, 101)).set_xdata("ACAD", [(1000, "扩展数据"), (1070, 2)])
    return added


def run(tool, *args):
    done = subprocess.run([tool, *args], capture_output=True, text=True, check=False)
    return done.returncode, (done.stdout + done.stderr).strip()


def audit_problems(path):
    """ezdxf's audit of a drawing: its errors and fixes, with the handles ezdxf gives objects on its
    own left out (they differ from file to file)."""
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    messages = {str(e.message) for e in auditor.errors} | {str(f.message) for f in auditor.fixes}
    return sorted(re.sub(r"#[0-9A-F]+", "#", m) for m in messages)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tool = sys.argv[1]
    failures = []
    checked = 0
    with tempfile.TemporaryDirectory(prefix="rdui-dxf-corpus-") as work:
        files = []
        for version in VERSIONS:
            for setup in (False, True):
                doc = ezdxf.new(version, setup=setup)
                if version in ("R2000", "R2004"):
                    doc.encoding = "gbk"  # Chinese text as GBK bytes, ANSI_936
                added = populate(doc)
                name = f"{version}-{'setup' if setup else 'plain'}"
                path = os.path.join(work, name + ".dxf")
                doc.saveas(path)
                files.append((name, path, added))
                if version in BINARY and setup:
                    binary = os.path.join(work, name + "-binary.dxf")
                    doc.saveas(binary, fmt="bin")
                    files.append((name + " binary", binary, added))
        for name, path, added in files:
            checked += 1
            raw = open(path, "rb").read()
            code, out = run(tool, "roundtrip", path)
            if code != 0:
                failures.append(f"{name}: {out}")
                continue
            copy = path + ".copy"
            code, out = run(tool, "copy", path, copy)
            if code != 0 or open(copy, "rb").read() != raw:
                failures.append(f"{name}: written back unchanged, the file differs {out}")
            edited = path + ".edited"
            code, out = run(tool, "edit", path, edited)
            if code != 0:
                failures.append(f"{name}: edit: {out}")
                continue
            code, out = run(tool, "roundtrip", edited)
            if code != 0:
                failures.append(f"{name} edited: {out}")
            if edited.endswith(".edited") and open(edited, "rb").read()[:22] != raw[:22]:
                failures.append(f"{name}: edited, no longer of the original's form (binary or text)")
            before = audit_problems(path)
            after = audit_problems(edited)
            new = [p for p in after if p not in before]
            if new:
                failures.append(f"{name}: ezdxf's audit of the edited drawing: {new}")
            print(f"{name}: {len(added)} entity kinds: {' '.join(added)}")
    for f in failures:
        print("FAILED:", f)
    failed = len({f.split(":")[0].replace(" edited", "") for f in failures})
    print(f"{checked - failed} passed, {failed} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

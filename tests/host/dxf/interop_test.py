"""Interoperability of the host's DXF files with ezdxf, an independent DXF library.

    interop_test.py CHECK DXFTOOL

CHECK is one of:
  ezdxf-reads-ours    a drawing written here opens in ezdxf, audits clean and shows the same content
  ours-reads-ezdxf    an R2000 GBK drawing written by ezdxf reads correctly here, and is written back so
                      that ezdxf still reads the same (also after an edit here)
  ezdxf-edits-ours    ezdxf reads, changes and saves a drawing written here; our records survive

DXFTOOL is the test folder's dxftool (dump/make/copy/edit). Exit status 0 when the check holds.
"""

import json
import math
import os
import subprocess
import sys
import tempfile

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed for", sys.executable, "(Debian package python3-ezdxf, see scripts/deps.sh)")
    sys.exit(1)


def run(tool, *args):
    done = subprocess.run([tool, *args], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise AssertionError(f"dxftool {' '.join(args)} failed: {done.stderr.strip()}")
    return done.stdout


def dump(tool, path):
    return json.loads(run(tool, "dump", path))


def close(a, b, tol=1e-9):
    if isinstance(a, (list, tuple)):
        return len(a) == len(b) and all(close(x, y, tol) for x, y in zip(a, b))
    if isinstance(a, float) or isinstance(b, float):
        return math.isclose(a, b, rel_tol=tol, abs_tol=tol)
    return a == b


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def ezdxf_value(tag):
    value = tag.value
    if hasattr(value, "x") or isinstance(value, tuple):
        return [float(value[0]), float(value[1]), float(value[2]) if len(value) > 2 else 0.0]
    return value


def ezdxf_view(doc):
    """What ezdxf sees: model space entities with geometry and extended data, and every xrecord
    reachable from the named object dictionary, by path."""
    entities = []
    for e in doc.modelspace():
        item = {"handle": e.dxf.handle, "type": e.dxftype(), "layer": e.dxf.layer, "xdata": {}}
        if e.xdata:
            for app in e.xdata.data:
                item["xdata"][app] = [[t.code, ezdxf_value(t)] for t in e.get_xdata(app)]
        t = e.dxftype()
        if t == "LINE":
            item["geometry"] = {"start": list(e.dxf.start), "end": list(e.dxf.end)}
        elif t == "ARC":
            item["geometry"] = {"center": list(e.dxf.center), "radius": e.dxf.radius,
                                "start_angle": math.radians(e.dxf.start_angle), "end_angle": math.radians(e.dxf.end_angle)}
        elif t == "CIRCLE":
            item["geometry"] = {"center": list(e.dxf.center), "radius": e.dxf.radius}
        elif t == "LWPOLYLINE":
            item["geometry"] = {"closed": e.closed, "vertices": [[x, y, b] for x, y, b in e.get_points("xyb")]}
        elif t == "TEXT":
            item["geometry"] = {"position": list(e.dxf.insert), "height": e.dxf.height,
                                "rotation": math.radians(e.dxf.rotation), "value": e.dxf.text, "style": e.dxf.style}
        entities.append(item)

    xrecords = {}

    def walk(dictionary, path):
        for name, obj in dictionary.items():
            if isinstance(obj, str):
                continue
            p = f"{path}/{name}" if path else name
            if obj.dxftype() == "XRECORD":
                xrecords[p] = {"handle": obj.dxf.handle, "data": [[t.code, ezdxf_value(t)] for t in obj.tags]}
            elif obj.dxftype() == "DICTIONARY":
                walk(obj, p)

    walk(doc.rootdict, "")
    return {"entities": entities, "xrecords": xrecords}


def same_entities(ours, theirs):
    check(len(ours) == len(theirs), f"{len(ours)} entities here, {len(theirs)} in ezdxf")
    for a, b in zip(ours, theirs):
        where = f"entity {a['handle']}"
        check(a["handle"] == b["handle"], f"{where}: ezdxf sees handle {b['handle']}")
        check(a["type"] == b["type"], f"{where}: {a['type']} here, {b['type']} in ezdxf")
        check(a["layer"] == b["layer"], f"{where}: layer {a['layer']} here, {b['layer']} in ezdxf")
        for key, value in b.get("geometry", {}).items():
            check(close(a["geometry"][key], value), f"{where}: {key} {a['geometry'][key]} here, {value} in ezdxf")
        check(set(a["xdata"]) == set(b["xdata"]), f"{where}: applications {set(a['xdata'])} here, {set(b['xdata'])} in ezdxf")
        for app, values in a["xdata"].items():
            check(close(values, b["xdata"][app]), f"{where}: {app} {values} here, {b['xdata'][app]} in ezdxf")


def same_xrecords(ours, theirs, only=None):
    keys = [k for k in ours if only is None or k.split("/")[0] in only]
    for k in keys:
        check(k in theirs, f"xrecord {k} is missing in ezdxf")
        check(ours[k]["handle"] == theirs[k]["handle"], f"xrecord {k}: handle {ours[k]['handle']} here, {theirs[k]['handle']}")
        check(close(ours[k]["data"], theirs[k]["data"]), f"xrecord {k}: {ours[k]['data']} here, {theirs[k]['data']} in ezdxf")
    return keys


def audit_clean(doc, what):
    auditor = doc.audit()
    errors = [str(e.message) for e in auditor.errors]
    fixes = [str(f.message) for f in auditor.fixes]
    check(not errors, f"ezdxf audit of {what}: {errors}")
    check(not fixes, f"ezdxf audit of {what} had to fix: {fixes}")


ROAD = ("KESTA_ROADDESIGN_2008", "ROAD_DATA")


def ezdxf_reads_ours(tool, work):
    path = os.path.join(work, "ours.dxf")
    run(tool, "make", path)
    doc = ezdxf.readfile(path)
    check(doc.dxfversion == "AC1024", f"written as {doc.dxfversion}, not R2010")
    audit_clean(doc, "a drawing written here")
    ours = dump(tool, path)
    theirs = ezdxf_view(doc)
    same_entities(ours["entities"], theirs["entities"])
    keys = same_xrecords(ours["xrecords"], theirs["xrecords"], ROAD)
    check("KESTA_ROADDESIGN_2008/ROADPARAM" in keys and "ROAD_DATA/REPAIR" in keys, f"records: {keys}")
    check(any(e["xdata"].keys() >= {"QD_DLLX", "QS_HDMBH"} for e in theirs["entities"]), "extended data of two applications")
    for app in ("QD_DLLX", "QS_HDMBH"):
        check(app in doc.appids, f"application {app} is not registered")


def ezdxf_drawing(path):
    """An R2000 drawing in GBK as ezdxf writes it: entities, extended data of two applications, the road
    records' dictionary with xrecords, Chinese texts."""
    doc = ezdxf.new("R2000")
    doc.encoding = "gbk"
    doc.appids.new("QD_DLLX")
    doc.appids.new("QS_HDMBH")
    doc.layers.new("道路中线", dxfattribs={"color": 3})
    doc.header["$DIMLFAC"] = 0.001
    msp = doc.modelspace()
    line = msp.add_line((0, 0), (120.5, 30.25), dxfattribs={"layer": "道路中线"})
    line.set_xdata("QD_DLLX", [(1000, "主干路"), (1070, 2), (1040, 7.5)])
    line.set_xdata("QS_HDMBH", [(1000, "K0+100"), (1071, 123456), (1010, (1.5, 2.5, 0.0))])
    msp.add_arc((10, 10), 5, 30, 150, dxfattribs={"layer": "道路中线"})
    msp.add_circle((-5, 7), 2.25)
    pl = msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0, 0, 0, 0), (10, 10, 0, 0, -0.25)], format="xyseb", close=True)
    pl.set_xdata("QD_DLLX", [(1000, "次干路")])
    msp.add_text("道路名称 人民路", dxfattribs={"height": 3.5, "insert": (3, 4), "rotation": 30})
    records = doc.rootdict.add_new_dict("KESTA_ROADDESIGN_2008")
    records.add_xrecord("ROADPARAM").reset([(70, 1), (70, 2), (40, 7.0), (40, -1.0), (1, "交叉口"), (1, "人民路")])
    records.add_xrecord("PARKPARAMXREC").reset([(90, 40), (40, 2.5)])
    doc.rootdict.add_new_dict("ROAD_DATA").add_xrecord("REPAIR").reset([(1000, "是")])
    doc.saveas(path)
    return doc


def ours_reads_ezdxf(tool, work):
    path = os.path.join(work, "theirs.dxf")
    ezdxf_drawing(path)
    raw = open(path, "rb").read()
    check("道路中线".encode("gbk") in raw and b"ANSI_936" in raw, "ezdxf did not write GBK")
    doc = ezdxf.readfile(path)
    ours = dump(tool, path)
    theirs = ezdxf_view(doc)
    same_entities(ours["entities"], theirs["entities"])
    same_xrecords(theirs["xrecords"], ours["xrecords"], ROAD)
    check(ours["variables"].get("DIMLFAC") == 0.001, f"DIMLFAC {ours['variables'].get('DIMLFAC')}")
    check(ours["variables"].get("DWGCODEPAGE") == "ANSI_936", "the code page")

    # Written back unchanged: the same file. Edited here: still GBK R2000, and ezdxf sees the edit.
    copy = os.path.join(work, "copy.dxf")
    run(tool, "copy", path, copy)
    check(open(copy, "rb").read() == raw, "an unchanged drawing is not written back as it was read")
    edited = os.path.join(work, "edited.dxf")
    run(tool, "edit", path, edited)
    edoc = ezdxf.readfile(edited)
    check(edoc.dxfversion == "AC1015" and edoc.encoding == "gbk", f"edited file is {edoc.dxfversion} {edoc.encoding}")
    audit_clean(edoc, "a drawing of ezdxf edited here")
    after = ezdxf_view(edoc)
    same_entities(dump(tool, edited)["entities"], after["entities"])
    check(any(e["type"] == "TEXT" and e["geometry"]["value"] == "新文字" for e in after["entities"]), "the new text")
    check(close(after["entities"][0]["geometry"]["end"], [200.0, 100.0, 0.0]), "the moved line")
    check("KESTA_ROADDESIGN_2008/HARBORPARAMXREC" in after["xrecords"], "the new record")
    same_xrecords(theirs["xrecords"], after["xrecords"], ROAD)


def ezdxf_edits_ours(tool, work):
    path = os.path.join(work, "ours.dxf")
    run(tool, "make", path)
    before = dump(tool, path)
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    doc.appids.new("EZ_APP")
    added = msp.add_line((5, 5), (6, 6))
    added.set_xdata("EZ_APP", [(1000, "from ezdxf")])
    for e in msp.query("TEXT"):
        e.dxf.text = "改过的文字"
    doc.rootdict["KESTA_ROADDESIGN_2008"].add_xrecord("TURNAROUNDPARAMXREC").reset([(40, 12.0)])
    changed = os.path.join(work, "changed.dxf")
    doc.saveas(changed)

    after = dump(tool, changed)
    by_handle = {e["handle"]: e for e in after["entities"]}
    for e in before["entities"]:
        check(e["handle"] in by_handle, f"entity {e['handle']} is gone")
        mine = by_handle[e["handle"]]
        check(mine["xdata"] == e["xdata"], f"entity {e['handle']}: extended data {mine['xdata']} became {e['xdata']}")
        if e["type"] != "TEXT":
            check(mine["geometry"] == e["geometry"], f"entity {e['handle']}: geometry changed")
    check(by_handle[added.dxf.handle]["xdata"] == {"EZ_APP": [[1000, "from ezdxf"]]}, "ezdxf's line and its data")
    check(any(e["geometry"].get("value") == "改过的文字" for e in after["entities"]), "ezdxf's text change")
    for key, record in before["xrecords"].items():
        check(after["xrecords"].get(key) == record, f"record {key}: {record} became {after['xrecords'].get(key)}")
    check("KESTA_ROADDESIGN_2008/TURNAROUNDPARAMXREC" in after["xrecords"], "ezdxf's record")


CHECKS = {"ezdxf-reads-ours": ezdxf_reads_ours, "ours-reads-ezdxf": ours_reads_ezdxf, "ezdxf-edits-ours": ezdxf_edits_ours}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CHECKS:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory(prefix="rdui-dxf-interop-") as work:
        try:
            CHECKS[sys.argv[1]](sys.argv[2], work)
        except AssertionError as e:
            print("FAILED:", e)
            return 1
    print("ok:", sys.argv[1], "with ezdxf", ezdxf.__version__)
    return 0


if __name__ == "__main__":
    sys.exit(main())

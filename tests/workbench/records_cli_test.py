"""`roadui records` on drawings written by ezdxf, an independent DXF library.

    records_cli_test.py CHECK ROADUI

CHECK is one of:
  road-record   a drawing with a "ROADPARAM" xrecord of 25 values (DIMLFAC 0.001, a Chinese road name),
                as R2010 (UTF-8) and as R2000 (GBK): every field is printed with its stored value and,
                for lengths, its value in drawing units
  every-record  two drawings (DIMLFAC 0.001) holding every record type the dialogs keep, one in the full
                forms and one in the shorter forms (ROADPARAM's 25 values, the roundabout's earlier three,
                the cross-section without green belts): every value is printed by name, lengths in metres
                and in drawing units, the parking lot's counts of mode 1 unscaled
  no-records    a drawing without records: roadui says so
Exit status 0 when the check holds.
"""

import os
import re
import subprocess
import sys
import tempfile

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed for", sys.executable, "(Debian package python3-ezdxf, see scripts/deps.sh)")
    sys.exit(1)

# The 25 values the road design dialog stores, in stored order: (name, group code, value, is a length).
ROAD = [
    ("nTerm", 70, 0, False), ("nRoadType", 70, 1, False), ("nGrade", 70, 1, False), ("nBoard", 70, 2, False),
    ("dLeftNonMotor", 40, 4.5, True), ("dRightNonMotor", 40, 4.5, True), ("dLeftMotor", 40, 11.5, True),
    ("dRightMotor", 40, 11.5, True), ("dLeftWalk", 40, 4.5, True), ("dRightWalk", 40, 4.5, True),
    ("dLeftSep", 40, 2.0, True), ("dMidSep", 40, 0.0, True), ("dRightSep", 40, 2.0, True),
    ("dLeftRedExt", 40, 0.25, True), ("dRightRedExt", 40, 0.0, True), ("nTurnRadiusType", 70, 1, False),
    ("nCornerType", 70, 5, False), ("dTurnRadius", 40, 15.0, True), ("nCrossType", 70, 2, False),
    ("nCrossRadiusType", 70, 0, False), ("dCrossRadius", 40, -1.0, True), ("bMarkCurve", 70, 1, False),
    ("bMarkCorner", 70, 0, False), ("szCornerMark", 1, "JD", False), ("strRoadName", 1, "人民路", False),
]
DIMLFAC = 0.001


def number(v):
    """A number as roadui prints it: the shortest text that reads back, no ".0" on whole numbers."""
    v = float(v)
    return str(int(v)) if v.is_integer() else repr(v)


def drawing_units(v):
    """A value in drawing units as a dialog's field shows it: 15 significant digits."""
    return "%.15g" % v


def records(roadui, path):
    done = subprocess.run([roadui, "records", path], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise AssertionError(f"roadui records failed ({done.returncode}): {done.stderr.strip()}")
    return done.stdout


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def road_record(roadui, folder):
    for version, codepage in (("R2010", None), ("R2000", "ANSI_936")):
        doc = ezdxf.new(version)
        if codepage:
            doc.header["$DWGCODEPAGE"] = codepage
        doc.header["$DIMLFAC"] = DIMLFAC
        xrecord = doc.rootdict.add_new_dict("KESTA_ROADDESIGN_2008").add_xrecord("ROADPARAM")
        xrecord.reset([(code, value) for _, code, value, _ in ROAD])
        path = os.path.join(folder, f"road-{version}.dxf")
        doc.saveas(path)
        out = records(roadui, path)
        lines = out.splitlines()
        check(any("KESTA_ROADDESIGN_2008 / ROADPARAM: 25 values, the road design dialog's form" in l for l in lines),
              f"{version}: no ROADPARAM heading in:\n{out}")
        for position, (name, code, value, length) in enumerate(ROAD, start=1):
            line = next((l for l in lines if l.split()[:4] == [str(position), "code", str(code), name]), None)
            check(line is not None, f"{version}: no line for value {position} ({name}) in:\n{out}")
            shown = f'"{value}"' if isinstance(value, str) else number(value)
            check(shown in line, f"{version}: {name} should show {shown}: {line}")
            if length and value != -1.0:
                check(line.endswith(f"{shown} m  = {drawing_units(value / DIMLFAC)} in drawing units"),
                      f"{version}: {name} should show its drawing units: {line}")
        radius = next(l for l in lines if "dCrossRadius" in l)
        check("taken from the crossing radius table" in radius, f"{version}: {radius}")


# Every record type: (dictionary, key, [(name, code, value, scaled)]) in stored order, full form.
EVERY = [
    ("KESTA_ROADDESIGN_2008", "ROADPARAM", ROAD + [
        ("dLeftGreen", 40, 1.5, True), ("dRightGreen", 40, 2.0, True), ("nDrawMode", 70, 0, False)]),
    ("KESTA_ROADDESIGN_2008", "BELLMOUTHEDPARAMXREC", [
        ("dWidenLength", 40, 60.0, True), ("dMouthLength", 40, 40.0, True), ("dWidenWidth", 40, 3.5, True)]),
    ("KESTA_ROADDESIGN_2008", "HARBORPARAMXREC", [
        ("dLength1", 40, 5.0, False), ("dLength2", 40, 10.0, False), ("dLength3", 40, 5.0, False),
        ("dWidth", 40, 3.0, False)]),
    ("KESTA_ROADDESIGN_2008", "PARKPARAMXREC", [
        ("nDesignMode", 90, 1, False), ("nCarType", 90, 3, False), ("nParkWay", 90, 4, False),
        ("dParkDist", 40, 3.5, True), ("dWidthForPark", 40, 9.2, True), ("dWidthForPath", 40, 10.0, True),
        ("dWidthForPath2", 40, 9.7, True), ("dParkWidth", 40, 12.0, False), ("dParkLength", 40, 120.0, False)]),
    ("KESTA_ROADDESIGN_2008", "ROADAROUNDPARAMXREC", [
        ("dInnerRadius", 40, 50.0, True), ("dRoadWidth", 40, 24.0, True), ("dFilletRadius", 40, 15.0, True),
        ("dInnerWalkWidth", 40, 2.0, True), ("dOuterWalkWidth", 40, 4.5, True), ("nRoundCutType", 90, 2, False)]),
    ("KESTA_ROADDESIGN_2008", "TURNAROUNDPARAMXREC", [
        ("nType", 90, 3, False), ("dSizeA", 40, 0.0, True), ("dSizeB", 40, 8.0, True), ("dSizeC", 40, 3.0, True),
        ("dSizeD", 40, 13.0, True), ("dSizeL", 40, 20.0, True), ("dSizeR", 40, 0.0, True)]),
    ("KESTA_ROADDESIGN_2008", "ROADTRANSECTPARAMXREC", [
        ("strSectionLabel", 1, "B-B", False), ("dScaleX", 40, 200.0, False), ("dScaleY", 40, 200.0, False),
        ("strSideLampBlock", 1, "立面路灯1", False), ("dSideLampX", 40, 60.0, False), ("dSideLampY", 40, 120.0, False),
        ("strMidLampBlock", 1, "立面路灯1", False), ("dMidLampX", 40, 60.0, False), ("dMidLampY", 40, 120.0, False),
        ("strSideTreeBlock", 1, "立面树1", False), ("dSideTreeX", 40, 60.0, False), ("dSideTreeY", 40, 80.0, False),
        ("strMidTreeBlock", 1, "立面树1", False), ("dMidTreeX", 40, 60.0, False), ("dMidTreeY", 40, 60.0, False),
        ("strWalkTree", 1, "立面树2", False), ("strSepTree", 1, "立面树8", False), ("strMidSepTree", 1, "立面树1", False),
        ("strWalkLamp", 1, "立面路灯1", False), ("strSepLamp", 1, "立面路灯1", False), ("strMidSepLamp", 1, "立面路灯3", False),
        ("dLeftGreen", 40, 2.5, False), ("dRightGreen", 40, 3.0, False), ("dTreePos", 40, 1.0, False)]),
    ("ROAD_DATA", "REPAIR", [("strMark", 1000, "是", False)]),
]
# The shorter forms: how many values each record type keeps in it (the others keep all).
SHORT = {"ROADPARAM": 25, "ROADAROUNDPARAMXREC": 3, "ROADTRANSECTPARAMXREC": 21}


def check_values(out, version, key, values):
    lines = out.splitlines()
    for position, (name, code, value, scaled) in enumerate(values, start=1):
        line = next((l for l in lines if l.split()[:4] == [str(position), "code", str(code), name]), None)
        check(line is not None, f"{version} {key}: no line for value {position} ({name}) in:\n{out}")
        shown = f'"{value}"' if isinstance(value, str) else number(value)
        check(f" {shown}" in line, f"{version} {key}: {name} should show {shown}: {line}")
        if scaled and value != -1.0:
            check(line.endswith(f"{shown} m  = {drawing_units(value / DIMLFAC)} in drawing units"),
                  f"{version} {key}: {name} should show its drawing units: {line}")
        else:
            check(" m  = " not in line, f"{version} {key}: {name} is not scaled: {line}")


def every_record(roadui, folder):
    for form in ("full", "short"):
        doc = ezdxf.new("R2010")
        doc.header["$DIMLFAC"] = DIMLFAC
        for dictionary, key, values in EVERY:
            kept = values[:SHORT[key]] if form == "short" and key in SHORT else values
            xrecord = doc.rootdict.get(dictionary) or doc.rootdict.add_new_dict(dictionary)
            xrecord.add_xrecord(key).reset([(code, value) for _, code, value, _ in kept])
        path = os.path.join(folder, f"every-{form}.dxf")
        doc.saveas(path)
        out = records(roadui, path)
        check("not readable" not in out and "not decoded" not in out, f"{form}: a record was not read:\n{out}")
        # Each record's values sit under its own heading, in the order the drawing keeps them.
        sections = re.split(r"\n  (?=\S)", out)
        for dictionary, key, values in EVERY:
            section = next((s for s in sections if s.startswith(f"{dictionary} / {key}")), None)
            check(section is not None, f"{form}: no {key} in:\n{out}")
            kept = values[:SHORT[key]] if form == "short" and key in SHORT else values
            check_values(section, form, key, kept)
        if form == "short":
            check("ROADPARAM: 25 values, the road design dialog's form" in out, out)
            check("ROADAROUNDPARAMXREC (ROADAROUNDPARAM2): 3 values, the earlier form (R, W, r)" in out, out)
            check("ROADTRANSECTPARAMXREC (ROADTRANSECTPARAM3): 21 values, without the green belts" in out, out)


def no_records(roadui, folder):
    path = os.path.join(folder, "empty.dxf")
    ezdxf.new("R2010").saveas(path)
    out = records(roadui, path)
    check(out.startswith("empty.dxf holds no stored records"), out)


def main():
    check_name, roadui = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        {"road-record": road_record, "every-record": every_record, "no-records": no_records}[check_name](roadui, folder)
    print(check_name, "holds")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        print("FAILED:", e)
        sys.exit(1)

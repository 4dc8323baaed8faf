"""`roadui records` on drawings written by ezdxf, an independent DXF library.

    records_cli_test.py CHECK ROADUI

CHECK is one of:
  road-record   a drawing with a "ROADPARAM" xrecord of 25 values (DIMLFAC 0.001, a Chinese road name),
                as R2010 (UTF-8) and as R2000 (GBK): every field is printed with its stored value and,
                for lengths, its value in drawing units
  no-records    a drawing without records: roadui says so
Exit status 0 when the check holds.
"""

import os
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
                check(line.endswith(f"{shown} m  = {number(value / DIMLFAC)} in drawing units"),
                      f"{version}: {name} should show its drawing units: {line}")
        radius = next(l for l in lines if "dCrossRadius" in l)
        check("taken from the crossing radius table" in radius, f"{version}: {radius}")


def no_records(roadui, folder):
    path = os.path.join(folder, "empty.dxf")
    ezdxf.new("R2010").saveas(path)
    out = records(roadui, path)
    check(out.startswith("empty.dxf holds no stored records"), out)


def main():
    check_name, roadui = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        {"road-record": road_record, "no-records": no_records}[check_name](roadui, folder)
    print(check_name, "holds")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        print("FAILED:", e)
        sys.exit(1)

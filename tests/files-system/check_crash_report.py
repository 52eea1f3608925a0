#!/usr/bin/env python3
"""check_crash_report.py REPORT.json PAYLOAD LOCATION USER_ID

Checks one received crash report: members in byte order, all strings, the content lines, the file
member's time prefix and sorted system information, the user id."""
import json
import re
import sys

path, payload, location, user_id = sys.argv[1:5]
raw = open(path, encoding="utf-8").read()
pairs = json.loads(raw, object_pairs_hook=lambda items: items)
names = [name for name, _ in pairs]
expected_names = ["attachment", "content", "event", "file", "os", "product", "userID", "version"]
assert names == expected_names, f"members {names}"
report = dict(pairs)
assert all(isinstance(v, str) for v in report.values()), report
assert report["attachment"] == "[]"
assert report["event"] == "installer" and report["os"] == "mac" and report["product"] == "Lumora Melodrift"
lines = report["content"].split("\n")
assert len(lines) == 3 and lines[0].endswith(" run fail"), lines
assert lines[1] == f"payload {payload} ", lines[1]
if location.startswith("re:"):
    assert re.fullmatch(location[3:], lines[2][len("location "):]), lines[2]
else:
    assert lines[2] == f"location {location}", lines[2]
assert report["userID"] == user_id, report["userID"]
match = re.fullmatch(r"\[(\d+)\] SYSTEM INFO \n\n(.*)", report["file"], re.S)
assert match, report["file"][:80]


def check_sorted(value, where):
    if isinstance(value, list):
        if value and isinstance(value[0], tuple):
            keys = [k for k, _ in value]
            assert keys == sorted(keys, key=lambda k: k.encode()), f"{where}: {keys}"
            for k, v in value:
                check_sorted(v, f"{where}.{k}")
        else:
            for i, v in enumerate(value):
                check_sorted(v, f"{where}[{i}]")


info = json.loads(match.group(2), object_pairs_hook=lambda items: items)
check_sorted(info, "file")
top = [k for k, _ in info]
assert top == ["cpu_count", "cpus", "disks", "hostname", "kernel_version", "name", "networks", "os_version",
               "total_memory", "total_swap", "used_memory", "used_swap"], top
compact = json.dumps(json.loads(match.group(2)), separators=(",", ":"), ensure_ascii=False, sort_keys=True)
assert compact == match.group(2), "the record is compact JSON with sorted members"
print(f"report ok: payload {payload!r}, user {user_id}")

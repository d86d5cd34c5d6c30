#!/usr/bin/env bash
# listed.sh CTEST BUILD CONFIGURATION: the build's own list of tests, as
# CTest lists them (`ctest --show-only=json-v1`, test discovery included),
# against tests/verdict/listed.txt: every pattern given for CONFIGURATION
# matches a test, so that no folder of tests drops out of a build in
# silence (a folder named by another configuration's add_subdirectory does
# not count). Where the build has a ground (the fixture velkaris.ground of
# the emulated builds), every other test requires it. The test tests.listed
# of every build.
set -uo pipefail
ctest=$1 build=$2 configuration=$3
table=$(dirname "$0")/listed.txt
"$ctest" --test-dir "$build" --show-only=json-v1 >"$build/listed.json" 2>"$build/listed.err" ||
  { cat "$build/listed.err"; echo "verdict: FAILED: $ctest --show-only=json-v1 in $build fails"; exit 1; }
python3 - "$build/listed.json" "$table" "$configuration" <<'PY'
import json, re, sys
tests = json.load(open(sys.argv[1]))["tests"]
names = [t["name"] for t in tests]
wanted = [l.split()[1:] for l in open(sys.argv[2])
          if l.strip() and not l.startswith("#") and l.split()[0] == sys.argv[3]]
problems = []
if not wanted:
    problems.append(f"listed.txt names no test of the configuration {sys.argv[3]}")
def props(t):
    return {p["name"]: p["value"] for p in t.get("properties", [])}
def has(t, prop, value):
    v = props(t).get(prop) or []
    return value in (v if isinstance(v, list) else [v])
for pattern, *needs in wanted:
    matched = [t for t in tests if re.fullmatch(pattern, t["name"])]
    if not matched:
        problems.append(f"no test {pattern}")
    for need in needs:
        prop, value = need.split("=", 1)
        lacking = [t["name"] for t in matched if not has(t, prop, value)]
        if lacking:
            problems.append(f"{', '.join(lacking[:3])} without {prop} {value}")
ground = [t["name"] for t in tests if "velkaris.ground" in (props(t).get("FIXTURES_SETUP") or [])]
if ground:
    loose = [t["name"] for t in tests if t["name"] not in ground + ["tests.listed"]
             and "velkaris.ground" not in (props(t).get("FIXTURES_REQUIRED") or [])]
    if loose:
        problems.append(f"{len(loose)} tests do not require the ground ({', '.join(ground)}): {', '.join(loose[:5])}")
if problems:
    print(f"verdict: FAILED: {sys.argv[3]}'s {len(names)} tests: " + "; ".join(problems))
    sys.exit(1)
print(f"verdict: {sys.argv[3]}: {len(names)} tests, every one of listed.txt's {len(wanted)} patterns among them"
      + (f", all requiring the ground ({', '.join(ground)})" if ground else ""))
PY

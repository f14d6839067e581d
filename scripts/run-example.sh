#!/usr/bin/env bash
# Installs the dependencies, builds the program and runs it on an example deck
# (default: bwr) in a scratch folder, leaving the output files there, then writes the
# report of the run.
set -euo pipefail
cd "$(dirname "$0")/.."
deck=${1:-bwr}
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target radecp
run="run/$deck"
rm -rf "$run" && mkdir -p "$run"
cp "examples/$deck"/*.txt "$run"/
(cd "$run" && "$OLDPWD/build/src/driver/radecp")
echo "Output files are in $run"
echo "The program is build/src/driver/radecp; cmake --install build --prefix DIR puts it into DIR/bin (see README.md)"
PYTHONPATH=python /usr/bin/python3 -m radecp.report "$run" --out "$run/report" >/dev/null
echo "Report: $(pwd)/$run/report/index.html"

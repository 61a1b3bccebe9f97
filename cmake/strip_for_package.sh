#!/bin/sh
# Strips a Windows program the way scripts/package-windows ships it: no DWARF
# and no COFF symbols (its names travel in <program>.sym instead).
# Usage: strip_for_package.sh <strip> <program.exe> <stripped copy.exe>
set -eu
if [ $# -ne 3 ]; then
  echo "usage: strip_for_package.sh <strip> <program.exe> <stripped copy.exe>" >&2
  exit 2
fi
"$1" --strip-all -o "$3" "$2"

#!/bin/sh
# Writes the symbol table of a linked Windows program: the names of its
# functions and its source lines, by address, for the program's own crash and
# hang reports (platform/os/symbol_table.h reads it). Made from the program's
# COFF symbols and DWARF line tables, so the shipped program can be stripped
# of both and still name its frames on a machine whose debug-help library
# reads neither.
#
# Usage: write_symbol_table.sh <nm> <c++filt> <objdump> <program.exe> <table.sym>
#
# The table is text in fixed-width records, so the reader can search it in
# place (addresses are relative to the image base, numbers in hexadecimal):
#
#   CORVUS-SYMBOLS 1 <build id: 32 hex> <functions: 8 hex> <lines: 8 hex> <files: 8 hex>
#   per function, by address:  <start> <size> <name offset>     (8 hex each)
#   per line row, by address:  <start> <line: 6 hex> <file: 4 hex>   (line 0: no line)
#   the files, one path a line, numbered from 0
#   the names, one a line (the name offset counts from the first of them)
#
# The build id is the 16-byte signature of the program's CodeView record
# (linked with --build-id): stripping keeps it, and a table that does not
# belong to the program it sits beside is never used.
set -eu
if [ $# -ne 5 ]; then
  echo "usage: write_symbol_table.sh <nm> <c++filt> <objdump> <program.exe> <table.sym>" >&2
  exit 2
fi
nm=$1 cxxfilt=$2 objdump=$3 program=$4 table=$5
fail() {
  echo "write_symbol_table.sh: $program: $*" >&2
  exit 1
}
[ -f "$program" ] || fail "no such program"

work=$(mktemp -d "${TMPDIR:-/tmp}/symbol-table.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$objdump" -p "$program" >"$work/headers"
"$objdump" -h "$program" >"$work/sections"

image_base=$(awk '$1 == "ImageBase" { print $2; exit }' "$work/headers")
[ -n "$image_base" ] || fail "no ImageBase in the PE header"
record=$(awk '$2 == "CodeView" { print $5; exit }' "$work/headers")
[ -n "$record" ] || fail "no CodeView record (link with -Wl,--build-id)"
record=$(printf '%d' "0x$record")
[ "$(od -An -c -j "$record" -N4 "$program" | tr -d ' \n')" = RSDS ] || fail "the CodeView record is not RSDS"
build_id=$(od -An -tx1 -v -j $((record + 4)) -N16 "$program" | tr -d ' \n')
[ ${#build_id} -eq 32 ] || fail "the CodeView record is cut short"
text_end=$(awk '$2 == ".text" { print $4, $3; exit }' "$work/sections")
[ -n "$text_end" ] || fail "no .text section"

# Hexadecimal arithmetic for mawk, which has no strtonum: addresses of an
# image lie well within a double's exact integers.
hex_awk='
function hex(text,    i, value) {
  value = 0
  text = tolower(text)
  sub(/^0x/, "", text)
  for (i = 1; i <= length(text); ++i) value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
  return value
}'

# Functions: text symbols (not section symbols or local labels), by address,
# one name per address, each reaching to the next (the last to the end of
# .text). Names without parameter lists, cut to the 255 characters a report
# line prints.
"$nm" --defined-only -n "$program" | awk '$2 ~ /^[Tt]$/ && $3 !~ /^\./ { print $1, $3 }' \
  | "$cxxfilt" -p >"$work/symbols"
awk -v base="$image_base" -v text="$text_end" -v functions="$work/functions" -v names="$work/names" "$hex_awk"'
  BEGIN { split(text, t, " "); end = hex(t[1]) + hex(t[2]) - hex(base); count = 0 }
  {
    start = hex($1) - hex(base)
    if (count > 0 && start == starts[count - 1]) next
    name = substr($0, length($1) + 2, 255)
    starts[count] = start; symbolNames[count] = name; ++count
  }
  END {
    offset = 0
    for (i = 0; i < count; ++i) {
      stop = i + 1 < count ? starts[i + 1] : end
      if (stop <= starts[i]) continue
      printf "%08x %08x %08x\n", starts[i], stop - starts[i], offset >functions
      print symbolNames[i] >names
      offset += length(symbolNames[i]) + 1
    }
  }' "$work/symbols"

# Line rows from the decoded DWARF line programs: a "path:" line names the
# file of the rows below it; a row with "-" ends a sequence (line 0). Several
# rows at one address keep the last with a line; a row repeating the file and
# line of the row before it adds nothing.
"$objdump" -w --dwarf=decodedline "$program" | awk -v base="$image_base" -v files="$work/files" "$hex_awk"'
  /^[^ ].*:$/ && $0 !~ /^Contents of / {
    path = substr($0, 1, length($0) - 1)
    sub(/^CU: /, "", path)
    if (!(path in fileIndex)) { fileIndex[path] = fileCount++; print path >files }
    next
  }
  NF >= 3 && $3 ~ /^0x[0-9a-fA-F]+$/ && ($2 == "-" || $2 ~ /^[0-9]+$/) && path != "" {
    printf "%08x %06x %04x\n", hex($3) - hex(base), $2 == "-" ? 0 : $2, fileIndex[path]
  }' | sort -s -k1,1 | awk '
  function flush() { if (have && (row[2] != lastLine || row[3] != lastFile)) { print pending; lastLine = row[2]; lastFile = row[3] } }
  {
    if (have && $1 == address) { if ($2 != "000000" || row[2] == "000000") { pending = $0; split($0, row, " ") } next }
    flush()
    address = $1; pending = $0; split($0, row, " "); have = 1
  }
  END { flush() }' >"$work/lines"
touch "$work/files" "$work/names" "$work/functions"

functions=$(wc -l <"$work/functions")
lines=$(wc -l <"$work/lines")
files=$(wc -l <"$work/files")
[ "$functions" -gt 0 ] || fail "no function symbols (a stripped program?)"
[ "$files" -le 65535 ] || fail "more source files than the table can number"
{
  printf 'CORVUS-SYMBOLS 1 %s %08x %08x %08x\n' "$build_id" "$functions" "$lines" "$files"
  cat "$work/functions" "$work/lines" "$work/files" "$work/names"
} >"$work/table"
mv "$work/table" "$table"

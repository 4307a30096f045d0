#!/usr/bin/env bash
# Fails when a fact that has one home is defined a second time: key codes
# (platform/keys.h, host/scancodes.h), the design area's bounds
# (designio/footprint.h), the digit test, VGA register bits
# (pc/vga_registers.h); or when an include points up the layers.
set -uo pipefail
cd "$(dirname "$0")/.."

status=0
fail() {
  echo "check-facts: $1" >&2
  shift
  [ $# -eq 0 ] || printf '%s\n' "$@" | sed 's/^/  /' >&2
  status=1
}
sources() { find "$@" -name '*.cpp' -o -name '*.h' | sort; }
# Lines of the files that match, comments left out.
matching() {
  local pattern=$1
  shift
  grep -nHE "$pattern" "$@" 2>/dev/null | grep -vE '^[^:]+:[0-9]+:\s*//' || true
}

layers=(fonts host pc platform terminal library designio editor app)
code=$(sources "${layers[@]}")

# Key codes and keystroke words: named once.
keys='constexpr +(int|uint8_t|uint16_t|char|unsigned) +k(Esc|Enter|Tab|Backspace|Space|Up|Down|Left|Right|Home|End|PgUp|PgDn|Ins|Del|F[0-9]+|Ctrl[A-Za-z0-9]*|Alt[A-Za-z0-9]*|Shift[A-Za-z0-9]*)\b *='
found=$(matching "$keys" $(echo "$code" | grep -vE '^(platform/keys\.h|host/scancodes\.h)$'))
[ -z "$found" ] || fail "key constants defined outside platform/keys.h and host/scancodes.h" "$found"
found=$(matching '0x(011B|1C0D|1C0A|0F09|0E08|3920|C300|C400|C600|CA00)\b' $(echo "$code" | grep -v '^host/scancodes\.h$'))
[ -z "$found" ] || fail "keystroke words written as numbers (host/scancodes.h names them)" "$found"

# The design area: rows 0..24 and columns 0..79 only in the footprint unit.
bounds='range\([^)]*\b(24|79)\)|[<>]=? *(24|79)\b|\b(24|79) *[<>]|0\.\.(24|79)\b|(Row|Col|Column|Bottom|Right)[A-Za-z]* *= *(24|79)\b|min\([^)]*\b(24|79)\)'
found=$(matching "$bounds" $(sources designio editor app | grep -v '^designio/footprint\.h$') | grep -v 'std::array<')
[ -z "$found" ] || fail "design bounds written as 24/79 (designio/footprint.h names them)" "$found"

# One digit test.
found=$(matching 'bool +is[Dd]igit[A-Za-z]* *\([^)]*\) *\{' $code)
[ "$(printf '%s' "$found" | grep -c .)" -le 1 ] || fail "more than one digit test" "$found"

# VGA registers: no raw mask where a register or its index is read or written.
found=$(matching '(seq_|gc_|crtc_|attr_|Index_|::index|status|Status)[^;]*[&|] *~?0x[0-9A-Fa-f]+|[&|] *~?0x[0-9A-Fa-f]+[^;]*(seq_|gc_|crtc_|attr_)\[' \
        pc/vga.cpp pc/vga.h $(sources terminal))
[ -z "$found" ] || fail "raw VGA register masks (pc/vga_registers.h names the bits)" "$found"
for name in $(grep -oE '\bk[A-Z][A-Za-z0-9]* *=' pc/vga_registers.h | tr -d ' ='); do
  grep -rqw "$name" --include='*.cpp' --include='*.h' pc terminal app tests --exclude=vga_registers.h ||
    fail "pc/vga_registers.h names $name but nothing uses it"
done

# Includes point down the layers (the same layer or one below).
rank() { local i; for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && echo "$i" && return; done; echo -1; }
while IFS= read -r line; do
  file=${line%%:*}
  target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
  from=$(rank "${file%%/*}")
  to=$(rank "$target")
  if [ "$to" -gt "$from" ] || { [ "${file%%/*}" = designio ] && [ "$target" != designio ] && [ "$target" != platform ] &&
    [ "$target" != host ] && [ "$target" != pc ] && [ "$target" != fonts ]; }; then
    fail "upward include" "$line"
  fi
done < <(grep -HE '^#include "[a-z_]+/' $code)

exit $status

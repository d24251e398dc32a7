#!/usr/bin/env bash
# Rebuilds assets/fonts/MaterialSymbolsOutlined.ttf: the Material Symbols Outlined variable font
# (weight 400, FILL axis kept) from the npm package @material-symbols/font-400, cut down to the
# code points listed in tools/fonts/icons.txt. Run it after adding an icon to icons.txt.
#
# Needs npm and python3 with fontTools and brotli (Debian: python3-fonttools python3-brotli).
# FONT_PACKAGE_VERSION picks the package version (default below).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
version=${FONT_PACKAGE_VERSION:-0.47.5}
icons="$here/icons.txt"
out_dir="$root/assets/fonts"
out_font="$out_dir/MaterialSymbolsOutlined.ttf"
out_license="$out_dir/MaterialSymbolsOutlined-LICENSE.txt"

# The Python that has fontTools (a pyenv shim on PATH may not).
python=""
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import fontTools, brotli' 2>/dev/null; then
    python=$candidate
    break
  fi
done
[[ -n "$python" ]] || { echo "python3 with fontTools and brotli is required" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "Fetching @material-symbols/font-400@$version"
(cd "$work" && npm install --silent --no-save --no-audit --no-fund --ignore-scripts \
  "@material-symbols/font-400@$version" >/dev/null)
package="$work/node_modules/@material-symbols/font-400"
source_font="$package/material-symbols-outlined.woff2"

# Every listed code point must exist in the font, and under the name we give it.
unicodes=$("$python" - "$source_font" "$icons" <<'PY'
import sys
from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1])
cmap = font.getBestCmap()
problems = []
codes = []
for number, line in enumerate(open(sys.argv[2], encoding="utf-8"), 1):
    line = line.split("#", 1)[0].strip()
    if not line:
        continue
    fields = line.split()
    name, hex_code = fields[0], fields[1]
    expected_glyph = fields[2] if len(fields) > 2 else name
    code = int(hex_code, 16)
    glyph = cmap.get(code)
    if glyph is None:
        problems.append(f"line {number}: U+{hex_code} ({name}) is not in the font")
    elif glyph != expected_glyph:
        problems.append(f"line {number}: U+{hex_code} is '{glyph}', not '{expected_glyph}'")
    codes.append(f"U+{code:04X}")
if problems:
    sys.exit("\n".join(problems))
print(",".join(codes))
PY
)

mkdir -p "$out_dir"
"$python" -m fontTools.subset "$source_font" \
  --unicodes="$unicodes" \
  --output-file="$out_font" \
  --flavor= \
  --layout-features= \
  --no-hinting \
  --desubroutinize \
  --name-IDs='*' \
  --notdef-outline \
  --drop-tables+=DSIG
cp "$package/LICENSE" "$out_license"

"$python" - "$out_font" <<'PY'
import sys
from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1])
axes = [axis.axisTag for axis in font["fvar"].axes]
assert "FILL" in axes, "the FILL axis was lost"
print(f"{sys.argv[1]}: {len(font.getBestCmap())} icons, axes {axes}")
PY

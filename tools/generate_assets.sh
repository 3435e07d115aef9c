#!/bin/sh
# Regenerate every generated asset of the program, then check them all.
# Needs Debian's python3 with PIL, numpy and fontTools (python3-pil,
# python3-numpy, python3-fonttools) and fonts-noto-cjk.
set -eu
cd "$(dirname "$0")"
PY=/usr/bin/python3
for step in gen_backgrounds gen_buttons gen_desktop_icons gen_small_icons gen_loading_gif gen_skin \
            gen_terms_bitmaps gen_spinner_font; do
    echo "== $step"
    "$PY" "$step.py" >/dev/null
done
"$PY" test_skin_db.py
"$PY" check_assets.py

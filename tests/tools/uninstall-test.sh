#!/usr/bin/env bash
# tools/uninstall.sh removes exactly what tools/setup.sh installs: the four
# installed items go (also when one is a link, whose target stays), every
# other file in those folders and the user's settings stay. Runs in a home of
# its own.
set -euo pipefail

uninstall=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

mkdir -p "$home/.vst3/Lamentine.vst3/Contents" "$home/.vst3/Other.vst3" "$home/.lv2/Lamentine.lv2" \
    "$home/.lv2/other.lv2" "$home/.local/bin" "$home/.config/Gloamery" "$home/elsewhere"
touch "$home/.vst3/Lamentine.vst3/Contents/x" "$home/.lv2/Lamentine.lv2/manifest.ttl" \
    "$home/.local/bin/Lamentine" "$home/.local/bin/other-tool" "$home/.config/Gloamery/Lamentine_pref.json" \
    "$home/.config/Lamentine.settings" "$home/elsewhere/lamentine-render"
ln -s "$home/elsewhere/lamentine-render" "$home/.local/bin/lamentine-render"

output=$(HOME="$home" USER=test "$uninstall")
echo "$output"

fail() { echo "FAILED: $*"; exit 1; }
for gone in .vst3/Lamentine.vst3 .lv2/Lamentine.lv2 .local/bin/Lamentine .local/bin/lamentine-render; do
    [ -e "$home/$gone" ] || [ -L "$home/$gone" ] && fail "$gone is still there"
done
for kept in .vst3/Other.vst3 .lv2/other.lv2 .local/bin/other-tool .config/Gloamery/Lamentine_pref.json \
    .config/Lamentine.settings elsewhere/lamentine-render; do
    [ -e "$home/$kept" ] || fail "$kept was removed"
done
grep -q "kept your settings: $home/.config/Gloamery/Lamentine_pref.json" <<< "$output" || fail "settings not named"

# A second run has nothing to do and says so. Its output is read whole first:
# grep -q stops at the match, and under pipefail the script's next line would
# then die of a broken pipe and fail the check now and then.
again=$(HOME="$home" USER=test "$uninstall")
grep -q "nothing to remove" <<< "$again" || fail "second run"
echo "OK: uninstall removes the four installed items and nothing else"

#!/usr/bin/env bash
# Removes what tools/setup.sh (and so tools/demo.sh and tools/test.sh)
# installed for this user, and nothing else:
#   ~/.vst3/Lamentine.vst3, ~/.lv2/Lamentine.lv2,
#   ~/.local/bin/lamentine-render and ~/.local/bin/Lamentine.
# Your settings stay (the window size and first-launch flag in
# ~/.config/Gloamery/Lamentine_pref.json, the standalone app's audio set-up
# in ~/.config/Lamentine.settings); the script says where, to delete by hand.
set -euo pipefail

removed=0
remove() {
    local path=$1
    # Never through a link: remove the link itself, not what it points to.
    if [ -L "$path" ] || [ -e "$path" ]; then
        rm -rf -- "$path"
        echo "removed $path"
        removed=$((removed + 1))
    fi
}

remove "$HOME/.vst3/Lamentine.vst3"
remove "$HOME/.lv2/Lamentine.lv2"
remove "$HOME/.local/bin/lamentine-render"
remove "$HOME/.local/bin/Lamentine"

if [ "$removed" -eq 0 ]; then
    echo "Lamentine is not installed for $USER (nothing to remove)"
else
    echo "Lamentine is uninstalled; rescan plug-ins in your DAW so it forgets it"
fi
for kept in "$HOME/.config/Gloamery/Lamentine_pref.json" "$HOME/.config/Lamentine.settings"; do
    [ -e "$kept" ] && echo "kept your settings: $kept (delete it by hand if you wish)"
done
exit 0

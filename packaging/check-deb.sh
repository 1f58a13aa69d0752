#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a built tree and checks it works from where it unpacks:
#   check-deb.sh BUILD_DIR
# The package is unpacked (dpkg-deb -x) into a temporary root; its programs run from there.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) \
    || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libc6; do
    grep -q "$library" <<<"$depends" || { echo "dpkg-shlibdeps gave no $library"; exit 1; }
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
test -f "$root/etc/xdg/autostart/org.dunmarrow.Dunmarrow.WidgetHost.desktop"
test -f "$root/usr/share/applications/org.dunmarrow.Dunmarrow.desktop"
desktop-file-validate "$root/usr/share/applications/"*.desktop
appstreamcli validate --no-net "$root/usr/share/metainfo/org.dunmarrow.Dunmarrow.metainfo.xml"

export QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset DUNMARROW_WIDGET_PATH
"$root/usr/bin/dunmarrow" --version | grep -q '^Dunmarrow '

mkdir -p "$work/small/inner"
head -c 3000 /dev/zero >"$work/small/inner/data.bin"
"$root/usr/bin/dunmarrow-scan" -o "$work/small.json" "$work/small" >/dev/null
grep -q '"data.bin"' "$work/small.json"

listing=$("$root/usr/bin/dunmarrow-widget-host" --list-widgets)
echo "$listing"
grep -q "^Widget: Dunmarrow_Widget " <<<"$listing"
grep -q "^Folder: $root/usr/lib/dunmarrow/widgets$" <<<"$listing"
echo "The package installs and runs from $root"

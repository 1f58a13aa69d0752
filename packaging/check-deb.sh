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

recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
for package in qt6-wayland qt6-translations-l10n; do
    grep -q "$package" <<<"$recommends" || { echo "the package does not recommend $package"; exit 1; }
done
dpkg-deb -e "$deb" "$work/control"
grep -qx "/etc/xdg/autostart/org.dunmarrow.Dunmarrow.WidgetHost.desktop" "$work/control/conffiles" \
    || { echo "the autostart entry is no conffile"; exit 1; }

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

# Without a display, as in a terminal on a server.
listing=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$root/usr/bin/dunmarrow-widget-host" --list-widgets)
echo "$listing"
grep -q "^Widget: Dunmarrow_Widget " <<<"$listing"
# Its own prefix's folder first, so the packaged widgets win over any installed elsewhere.
first=$(grep -m1 "^Folder: " <<<"$listing")
[ "$first" = "Folder: $root/usr/lib/dunmarrow/widgets" ] \
    || { echo "the host searches $first first"; exit 1; }
echo "The package installs and runs from $root"

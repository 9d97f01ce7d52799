#!/usr/bin/env bash
# Makes the Debian package from an existing build folder (no second build)
# and checks it as a user's machine would meet it: its metadata and
# dependencies, the files it lays out, desktop-file-validate and lintian
# (no errors), then the programs run from the package unpacked into a
# temporary root: rinkscore-cli --help, and CRinkscore's start (offscreen)
# with a competition on its command line, finding the demo championship and
# its forms generator beside itself in that root.
#
#   scripts/check-package.sh [BUILD_FOLDER]      (default: build)
#
# Needs dpkg-dev, fakeroot, desktop-file-utils and lintian
# (scripts/install-deps.sh --tests).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/rinkscore-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check-package: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/rinkscore_*.deb)
[[ -f ${debs[0]} ]] || fail "no rinkscore_*.deb in $work/out"
deb=${debs[0]}
echo "check-package: $(basename "$deb")"

# Metadata: the name, and dependencies that Debian 12 fulfils.
[[ $(dpkg-deb -f "$deb" Package) == rinkscore ]] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6printsupport6 libqt6network6 libzip4 libexpat1 libqrencode4 \
    openjdk-17-jre-headless fonts-liberation; do
    [[ $depends == *"$need"* ]] || fail "Depends lacks $need: $depends"
done

# Contents.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for path in /usr/bin/CRinkscore /usr/bin/CSheetgen /usr/bin/sheetgen /usr/bin/rinkscore-cli \
    /usr/share/rinkscore/jsheetgen.jar /usr/share/rinkscore/demo-championship/DATA001B.ROL \
    /usr/share/applications/rinkscore.desktop /usr/share/mime/packages/rinkscore.xml \
    /usr/share/icons/hicolor/scalable/apps/rinkscore.svg /usr/share/man/man1/CRinkscore.1.gz \
    /usr/share/man/man1/rinkscore-cli.1.gz /usr/share/bash-completion/completions/rinkscore-cli \
    /usr/share/doc/rinkscore/copyright; do
    grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
# Every library the archive's manifest names lies beside it.
root=$work/root
dpkg-deb -x "$deb" "$root"
classpath=$(python3 - "$root/usr/share/rinkscore/jsheetgen.jar" <<'PY'
import sys, zipfile
text = zipfile.ZipFile(sys.argv[1]).read("META-INF/MANIFEST.MF").decode().replace("\r", "")
# Continuation lines of a manifest start with one blank.
text = text.replace("\n ", "")
for line in text.splitlines():
    if line.startswith("Class-Path:"):
        print(line.split(":", 1)[1].strip())
PY
)
for lib in $classpath; do
    [[ -f $root/usr/share/rinkscore/$lib ]] || fail "the forms generator's library $lib is missing"
done

desktop-file-validate "$root/usr/share/applications/rinkscore.desktop" || fail "desktop-file-validate"
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian reports errors"; }
grep -E '^[EW]: ' "$work/lintian.log" || true

# The programs from the unpacked package.
"$root/usr/bin/rinkscore-cli" --help | grep -q '^usage: rinkscore-cli' || fail "rinkscore-cli --help"
home=$work/home
mkdir -p "$home"
# The file named is the demo's copy, made by this very start from the
# package's share/rinkscore (the program looks there, not in the current
# folder, which is /).
out=$(cd / && env -u ROL_DEMO_CHAMPIONSHIP HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
    ROL_QUIT_WHEN_SHOWN=1 ROL_SPLASH_PAUSE_MS=0 "$root/usr/bin/CRinkscore" \
    "$home/Documents/rurada/Demo/DATA001B.ROL" 2>&1) || fail "CRinkscore's start: $out"
echo "$out" | grep -q 'main window shown.*open competitions: 1' || fail "CRinkscore did not open the file: $out"
[[ -f $home/Documents/rurada/Demo/DATA001B.ROL ]] || fail "the demo championship was not found beside the program"
echo "check-package: contents, metadata, desktop entry, lintian and the programs' start are fine"

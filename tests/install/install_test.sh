#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed tree:
# the programs start from another folder, the data files are in place, the
# desktop entry and the AppStream file validate, the man pages and the bash
# completion work. Usage: install_test.sh BUILD_DIR VERSION GUI(ON|OFF) [LIBDIR]
# LIBDIR: where shared objects go below the prefix (lib/<multiarch>).
set -uo pipefail
build=$1 version=$2 gui=$3 libdir=${4:-lib}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failed=0
pass() { echo "ok: $*"; }
fail() { echo "FAILED: $*"; failed=1; }
skip() { echo "skipped: $*"; }
check_file() { if [ -s "$prefix/$1" ]; then pass "$1"; else fail "$1 missing"; fi; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAILED: cmake --install"; exit 1; }

# A user of their own, and a current folder far from the build and the prefix.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$work/elsewhere/Shown Folder"
mkdir -m 700 "$work/runtime"
cd "$work/elsewhere" || exit 1

out=$("$prefix/bin/vantorim-cli" --version 2>&1)
if [ "$out" = "vantorim-cli $version" ]; then pass "vantorim-cli --version"; else fail "vantorim-cli --version printed '$out'"; fi

for f in share/vantorim/Vantorim_Hilfe.html share/vantorim/Vantorim_Help.html \
  share/man/man1/vantorim-cli.1.gz share/bash-completion/completions/vantorim-cli share/doc/vantorim/LICENSE \
  share/doc/vantorim/copyright share/doc/vantorim/changelog.gz; do
  check_file "$f"
done
# Debian's doc files: the machine-readable copyright naming the licence, the
# changelog compressed without a name or time stamp (gzip -9n).
if head -n1 "$prefix/share/doc/vantorim/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
  grep -qx 'License: GPL-3+' "$prefix/share/doc/vantorim/copyright"; then
  pass "copyright in the machine-readable format"
else
  fail "share/doc/vantorim/copyright is not a machine-readable GPL-3+ copyright"
fi
# Whole texts are read before they are searched: with pipefail, a grep that
# quits at its first match would fail the pipe through the writer's SIGPIPE.
changelog=$(gzip -dc "$prefix/share/doc/vantorim/changelog.gz")
if [[ "${changelog%%$'\n'*}" == "vantorim ($version) "* ]] &&
  [ "$(od -An -tx1 -j4 -N4 "$prefix/share/doc/vantorim/changelog.gz" | tr -d ' ')" = 00000000 ]; then
  pass "changelog.gz names $version, without a time stamp"
else
  fail "share/doc/vantorim/changelog.gz"
fi
if grep -q 'GNU GENERAL PUBLIC LICENSE' "$prefix/share/doc/vantorim/LICENSE"; then
  pass "licence text installed"
else
  fail "share/doc/vantorim/LICENSE is not the GPL"
fi
# Every picture the help pages show is installed beside them.
missing_pictures=
for page in "$prefix"/share/vantorim/Vantorim_Hilfe.html "$prefix"/share/vantorim/Vantorim_Help.html; do
  for picture in $(grep -o 'src="[^"]*"' "$page" | sed 's/^src="//; s/"$//'); do
    [ -s "$prefix/share/vantorim/$picture" ] || missing_pictures="$missing_pictures $picture"
  done
done
if [ -z "$missing_pictures" ] && [ -d "$prefix/share/vantorim/screenshots" ]; then
  pass "help pictures installed"
else
  fail "help pictures missing:$missing_pictures"
fi
manual=$(gzip -dc "$prefix/share/man/man1/vantorim-cli.1.gz")
if grep -q '^\.SS rename$' <<<"$manual"; then
  pass "man page describes the rename command"
else
  fail "man page lacks the rename command"
fi

# The shipped renaming library lies in lib/<multiarch>/vantorim/plugins (no
# shared object below share/), and the installed command line finds it there by
# its name, run from another folder (the installed folder comes before the
# build tree's).
check_file "$libdir/vantorim/plugins/libvantorim_umlauts.so"
shared_objects=$(find "$prefix/share" -name '*.so*')
if [ -z "$shared_objects" ]; then pass "no shared object below share/"; else fail "shared objects below share/: $shared_objects"; fi
mkdir -p "$work/elsewhere/names" && : >"$work/elsewhere/names/Äpfel Über.txt"
out=$("$prefix/bin/vantorim-cli" rename --library libvantorim_umlauts.so --preview "$work/elsewhere/names" 2>&1)
if grep -q 'aepfel ueber.txt' <<<"$out"; then
  pass "renaming library found in $libdir/vantorim/plugins"
else
  fail "renaming library from $libdir/vantorim/plugins: $out"
fi

# The install record lists every installed file with its SHA-256 below the
# prefix, and each hash matches the file in place.
record=share/vantorim/install-manifest.txt
if [ -s "$prefix/$record" ] && grep -qx '# root: ../..' "$prefix/$record"; then
  pass "install record written"
  if (cd "$prefix" && grep -v '^#' "$record" | sha256sum -c --quiet -) >"$work/record.log" 2>&1; then
    pass "install record hashes match"
  else
    cat "$work/record.log"
    fail "install record hashes"
  fi
  unlisted=$(cd "$prefix" && find . -type f ! -path "./$record" | sed 's|^\./||' | sort |
    comm -23 - <(grep -v '^#' "$record" | cut -c67- | sort))
  if [ -z "$unlisted" ] && grep -q '  bin/vantorim-cli$' "$prefix/$record"; then
    pass "install record lists every installed file"
  else
    fail "install record lacks: $unlisted"
  fi
else
  fail "install record $record missing or without its root line"
fi

# The completion offers the commands of the installed program and their options.
completion=$(PATH="$prefix/bin:$PATH" bash -c '
  source "$1"
  COMP_WORDS=(vantorim-cli re); COMP_CWORD=1; _vantorim_cli; echo "${COMPREPLY[*]}"
  COMP_WORDS=(vantorim-cli rename --pre); COMP_CWORD=2; _vantorim_cli; echo "${COMPREPLY[*]}"' \
  _ "$prefix/share/bash-completion/completions/vantorim-cli" 2>&1)
if [ "$completion" = $'rename\n--preview' ]; then pass "bash completion"; else fail "bash completion gave: $completion"; fi

if [ "$gui" = ON ]; then
  for f in bin/vantorim share/applications/com.belvantic.vantorim.desktop \
    share/metainfo/com.belvantic.vantorim.metainfo.xml share/icons/hicolor/scalable/apps/vantorim.svg \
    share/man/man1/vantorim.1.gz; do
    check_file "$f"
  done
  for size in 16 22 24 32 48 64 128 256; do check_file "share/icons/hicolor/${size}x${size}/apps/vantorim.png"; done
  if ls "$prefix"/share/vantorim/translations/*_de.qm >/dev/null 2>&1; then
    pass "translations installed"
  else
    fail "no German translations in share/vantorim/translations"
  fi

  if command -v desktop-file-validate >/dev/null; then
    if desktop-file-validate "$prefix/share/applications/com.belvantic.vantorim.desktop"; then
      pass "desktop-file-validate"
    else
      fail "desktop-file-validate"
    fi
  else
    skip "desktop-file-validate is not installed (package desktop-file-utils)"
  fi
  if command -v appstreamcli >/dev/null; then
    if grep -q '<project_license>GPL-3.0-or-later</project_license>' \
      "$prefix/share/metainfo/com.belvantic.vantorim.metainfo.xml"; then
      pass "AppStream licence"
    else
      fail "AppStream file names another licence"
    fi
    if appstreamcli validate --no-net "$prefix/share/metainfo/com.belvantic.vantorim.metainfo.xml"; then
      pass "appstreamcli validate"
    else
      fail "appstreamcli validate"
    fi
    # The tree as a whole: the launchable desktop entry exists beside it.
    if appstreamcli validate-tree --no-net "$prefix"; then
      pass "appstreamcli validate-tree"
    else
      fail "appstreamcli validate-tree"
    fi
  else
    skip "appstreamcli is not installed (package appstream)"
  fi

  # The desktop program, given a folder as a file manager would: it loads the
  # translations of the installed tree (seen in its memory map; German is the
  # default language) and is still running a second later.
  QT_QPA_PLATFORM=offscreen "$prefix/bin/vantorim" "Shown Folder" >"$work/gui.log" 2>&1 &
  pid=$!
  translations=no
  for _ in $(seq 100); do
    kill -0 $pid 2>/dev/null || break
    if grep -q "$prefix/share/vantorim/translations/app_de.qm" /proc/$pid/maps 2>/dev/null; then
      translations=yes
      break
    fi
    sleep 0.1
  done
  sleep 1
  if kill -0 $pid 2>/dev/null; then
    pass "installed desktop program runs"
    kill $pid
    wait $pid 2>/dev/null
  else
    wait $pid
    rc=$?
    cat "$work/gui.log"
    fail "installed desktop program ended with $rc"
  fi
  if [ $translations = yes ]; then
    pass "installed translations in use"
  else
    fail "the installed program did not load share/vantorim/translations/app_de.qm"
  fi
fi

if [ $failed -ne 0 ]; then echo "install check failed"; exit 1; fi
echo "install check passed"

#!/usr/bin/env bash
# Builds the Debian package from debian/ with dpkg-buildpackage, in a copy
# of the tree (what git sees: tracked files and new ones not ignored)
# under build/, so that the source tree stays clean; the .deb, .buildinfo
# and .changes land in build/.
# Usage: scripts/make-deb.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
cd "$root"
version=$(dpkg-parsechangelog -S Version)
copy=build/zeb-src
rm -rf "$copy" build/zeb_*.deb build/zeb_*.buildinfo build/zeb_*.changes
mkdir -p "$copy"
git ls-files -z -co --exclude-standard | xargs -0 cp --parents -t "$copy"
cd "$copy"
# The compiler cache keyed on paths inside the copy, so that a fresh
# clone's package build finds what an earlier one compiled.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
export DEB_BUILD_OPTIONS="parallel=$jobs${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
if ! dpkg-buildpackage -us -uc -b > ../deb-build.log 2>&1; then
  tail -n 40 ../deb-build.log
  echo "make-deb: dpkg-buildpackage failed; the whole log is build/deb-build.log"
  exit 1
fi
cd "$root"
rm -rf "$copy"
echo "built build/zeb_${version}_$(dpkg --print-architecture).deb"

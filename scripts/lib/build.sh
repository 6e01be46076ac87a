# Building one target, with the third-party libraries that it needs. Source it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

fetch_third_party() {
  local folder=$1
  say "Fetching the sources of jsoncpp, pugixml and SQLite"
  private_apt "$folder" deb-src bookworm source libjsoncpp pugixml sqlite3
  mv "$folder"/libjsoncpp-*/ "$folder/jsoncpp"
  mv "$folder"/pugixml-*/ "$folder/pugixml"
  mv "$folder"/sqlite3-*/ "$folder/sqlite"
  (cd "$folder/sqlite" && quietly "preparing SQLite" sh -c './configure --disable-tcl && make sqlite3.c')
}

build_third_party() {
  local folder=$1 arch=$2
  say "Building the third-party libraries for $arch (once)"
  quietly "configuring the third-party libraries" cmake -G Ninja -S "$ROOT/cmake/third_party" \
    -B "$folder/work" --toolchain "$ROOT/cmake/mingw.cmake" -DMARVOLT_ARCH="$arch" \
    -DSOURCES="$CACHE/sources" -DCMAKE_INSTALL_PREFIX="$folder"
  quietly "building the third-party libraries" cmake --build "$folder/work" --target install
  rm -rf "$folder/work"
}

# What the third-party libraries of ARCH are built from, a line each: the fetched sources as their
# source packages name them, and the installed packages that the build takes headers or code from.
# They are part of the cache key, so that another version builds anew rather than mixing with the old.
third_party_versions() {
  local arch=$1
  (cd "$CACHE/sources" && for dsc in *.dsc; do echo "${dsc%.dsc}"; done)
  dpkg-query -W -f '${Package}_${Version}\n' googletest libloki-dev \
    "g++-mingw-w64-${arch/_/-}-posix"
}

# build ARCH [TARGET...]: without targets, the installation tree in build/ARCH/stage.
build() {
  local arch=$1 recipe third_party versions
  shift
  need_packages "g++-mingw-w64-${arch/_/-}-posix" cmake ninja-build dpkg-dev gcc libc6-dev make \
    tcl libloki-dev googletest librsvg2-bin icoutils python3 fonts-wqy-microhei
  once "$CACHE/sources" fetch_third_party
  versions=$(third_party_versions "$arch")
  say "Third-party: ${versions//$'\n'/, }"
  recipe=$(cat "$ROOT/cmake/third_party/CMakeLists.txt" "$ROOT/cmake/mingw.cmake" - <<<"$versions" |
    md5sum)
  third_party=$CACHE/libraries-$arch-${recipe:0:8}
  once "$third_party" build_third_party "$arch"

  say "Building $arch"
  if ! grep -qsF "=$third_party" "$BUILDS/$arch/CMakeCache.txt" ||
    [[ ! -e $BUILDS/$arch/build.ninja ]]; then
    quietly "configuring $arch" cmake -S "$ROOT" --preset "$arch" -B "$BUILDS/$arch" \
      -DMARVOLT_UBSAN="${MARVOLT_UBSAN:-OFF}" -DMARVOLT_THIRD_PARTY="$third_party"
  fi
  cmake --build "$BUILDS/$arch" --target stage "$@" >&2 || die "the $arch build failed"
}

# The program and the services on a full disk: the journeys of journeys/FullDisk.cpp, with the
# installation's data, the log folder and the desktop, where exports go, moved onto one small
# tmpfs. A write there fails as on a full Windows disk: Wine turns the file system's ENOSPC into
# ERROR_DISK_FULL, which the test first sees for itself.
#
# The tmpfs lives in a mount namespace of this test's own, so it goes with the test. That takes
# root, or a user namespace where the kernel allows one; without either the test is skipped.
if [[ ${MARVOLT_OWN_MOUNTS-} != 1 ]]; then
  namespace=(unshare --mount --propagation private)
  ((EUID == 0)) || namespace+=(--map-root-user)
  if ! "${namespace[@]}" mount -t tmpfs tmpfs "$WINEPREFIX/drive_c/work" 2>/dev/null; then
    echo "SKIPPED: this user can make no mount namespace, so no small disk to fill"
    exit 77
  fi
  # Wine names the user's folders after USER, else after the account, which in the namespace is
  # root: the prefix was made outside it.
  USER=${USER:-$(id -un)} MARVOLT_OWN_MOUNTS=1 BUILD=$BUILD "${namespace[@]}" \
    bash -c 'source "$1"; set -e; source "$2"' "$0" "$ROOT/scripts/lib/wine.sh" "${BASH_SOURCE[0]}"
  exit
fi

drive=$WINEPREFIX/drive_c
small=$drive/full
mkdir -p "$small" "$drive/ProgramData/OrvBrannoc6"
mount -t tmpfs -o size=4m,mode=0755 tmpfs "$small"
for folder in "$drive/$INSTALL_FOLDER/Host/Client/ZizAvazoz/data" \
  "$drive/ProgramData/OrvBrannoc6" "$drive/users/$USER/Desktop"; do
  moved=$small/${folder##*/}
  mkdir -p "$moved"
  cp -a "$folder/." "$moved"
  mount --bind "$moved" "$folder"
done

run_tests "$BUILD/tests/journeys_tests.exe" --file=journeys/FullDisk.cpp

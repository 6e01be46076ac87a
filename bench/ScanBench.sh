# A scan's time against a bare program that walks the same tree and reads each file once, and
# against the machine's own hash tools; its memory against the number of files; how long its percent
# stands still, and how long a cancel takes in each of its phases.
cp "$BUILD/bench/ScanBench.exe" "$BUILD/bench/BareWalk.exe" .
drive=$WINEPREFIX/drive_c

# Prints milliseconds, megabytes at the peak, files found, the longest that the percent stood still
# and the percent at which it did.
scan() { SCAN_ROOT=$1 wine 'C:\work\ScanBench.exe' | tr -d '\r' | sed -n 's/^scan //p'; }
# Prints milliseconds and files read.
walk() { wine 'C:\work\BareWalk.exe' "$1" | tr -d '\r' | sed -n 's/^walk //p'; }
ratio() { printf 'ratio\t%s\t%s\t%s\t%s\t%s\n' "$@"; }
# The larger of two figures.
larger() { awk -v a="$1" -v b="$2" 'BEGIN { print (a > b ? a : b) }'; }
longest_still=0
note_still() { longest_still=$(larger "$1" "$longest_still"); }

scan C: >/dev/null # Both sides then read from the cache.
read -r ours _ files still at < <(scan C:)
echo "The percent of the scan of C: stood still for $still ms at $at%."
note_still "$still"
wine "C:\\$INSTALL_FOLDER\\Host\\Client\\servicectl.exe" whitelist show |
  tr -d '\r' | cut -f3 | cut -c4- | tr '\\\n' '/\0' >found
start=${EPOCHREALTIME/./}
(cd "$drive" && xargs -0 md5sum <work/found && xargs -0 sha1sum <work/found) >/dev/null
ratio "Scan of $files programs / md5sum, then sha1sum" "$ours" \
  $(((${EPOCHREALTIME/./} - start) / 1000)) ms 1

# FOLDER, then how many folders of how many small scripts.
make_scripts() {
  local folder file
  for ((folder = 0; folder < $2; ++folder)); do
    mkdir -p "$1/$folder"
    for ((file = 0; file < $3; ++file)); do echo "$folder $file" >"$1/$folder/$file.bat"; done
  done
}

# FOLDER and the number of files: the prefix's own programs, of all sizes, again and again.
make_programs() {
  local -a programs
  local i
  mapfile -t programs < <(find "$drive/windows" -type f \( -iname '*.exe' -o -iname '*.dll' \) |
    sort)
  ((${#programs[@]} > 0)) || die "the prefix has no programs"
  for ((i = 0; i < $2; ++i)); do
    mkdir -p "$1/$((i / 100))"
    ln "${programs[i % ${#programs[@]}]}" "$1/$((i / 100))/$i.${programs[i % ${#programs[@]}]##*.}"
  done
}

# NAME, the tree's folder under C:\work, the files expected and the runs: the two programs take
# turns, so that a slow spell of the machine slows both alike, and the medians are compared.
compare() {
  local -a ours=() bare=()
  local run ms found peak still at
  for ((run = 0; run < $4; ++run)); do
    read -r ms found < <(walk "C:\\work\\$2")
    ((found == $3)) || die "the bare walk read $found files of $3"
    bare+=("$ms")
    read -r ms peak found still at < <(scan "C:\\work\\$2")
    echo "The percent of the scan of $2 stood still for $still ms at $at%."
    ((found == $3)) || die "the scan found $found files of $3"
    note_still "$still"
    ours+=("$ms")
    peaks[$2]=$peak
  done
  ratio "$1 / a bare walk reading each file" "$(median "${ours[@]}")" \
    "$(median "${bare[@]}")" ms 1.25
}
median() { printf '%s\n' "$@" | sort -g | awk '{ all[NR] = $1 } END { print all[int((NR + 1) / 2)] }'; }
declare -A peaks

make_scripts scripts40k 40 1000
compare "Scan of 40,000 small scripts" scripts40k 40000 3
make_programs programs 5000
compare "Scan of 5,000 programs, mixed sizes" programs 5000 3
make_scripts scripts200k 200 1000
compare "Scan of 200,000 small scripts" scripts200k 200000 1

ratio "Memory of a scan of 200,000 files / of 40,000" "${peaks[scripts200k]}" \
  "${peaks[scripts40k]}" MB 1.25
ratio "Longest that the percent stood still / two seconds" "$longest_still" 2000 ms 1

# The list that each cancel has to leave whole is the last scan's.
cancels=$(SCAN_CANCEL=1 SCAN_ROOT='C:\work\scripts40k' wine 'C:\work\ScanBench.exe' | tr -d '\r') ||
  die "a cancelled scan did not end as it should: $cancels"
longest_cancel=0
while read -r _ phase ms; do
  echo "cancel while it is at $phase: $ms ms"
  longest_cancel=$(larger "$ms" "$longest_cancel")
done < <(grep '^cancel ' <<<"$cancels")
ratio "Longest cancel of a scan, in any phase / half a second" "$longest_cancel" 500 ms 1

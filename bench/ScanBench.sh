# A scan's time against the machine's own hash tools, and its memory against the number of files.
cp "$BUILD/bench/ScanBench.exe" .
drive=$WINEPREFIX/drive_c

# Prints milliseconds, megabytes at the peak and files found.
scan() { SCAN_ROOT=$1 wine 'C:\work\ScanBench.exe' | tr -d '\r' | sed -n 's/^scan //p'; }
ratio() { printf 'ratio\t%s\t%s\t%s\t%s\t%s\n' "$@"; }

scan C: >/dev/null # Both sides then read from the cache.
read -r ours _ files < <(scan C:)
wine "C:\\$INSTALL_FOLDER\\Host\\Client\\servicectl.exe" whitelist show |
  tr -d '\r' | cut -f3 | cut -c4- | tr '\\\n' '/\0' >found
start=${EPOCHREALTIME/./}
(cd "$drive" && xargs -0 md5sum <work/found && xargs -0 sha1sum <work/found) >/dev/null
ratio "Scan of $files programs / md5sum, then sha1sum" "$ours" \
  $(((${EPOCHREALTIME/./} - start) / 1000)) ms 1

# The smaller tree is large enough to fill the database's caches.
for folder in {100..199}; do
  mkdir -p "tree/${folder:1:1}/$folder"
  for file in {1..1500}; do echo "$folder $file" >"tree/${folder:1:1}/$folder/$file.bat"; done
done
read -r _ few _ < <(scan 'C:\work\tree\0')
read -r _ many files < <(scan 'C:\work\tree')
((files == 150000)) || die "the scan found $files files"
ratio "Memory of a scan of 150,000 files / of 15,000" "$many" "$few" MB 1.25

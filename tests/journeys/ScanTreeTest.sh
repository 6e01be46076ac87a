# The console's full-disk scan of a known tree, judged by the machine's own tools. The tree has what
# a Windows program could not make here: links, and a path longer than MAX_PATH.
drive=$WINEPREFIX/drive_c
client="C:\\${INSTALL_FOLDER//\//\\}\\Host\\Client"
servicectl() { wine "$client\\servicectl.exe" "$@" | tr -d '\r'; }

deep=$(printf '很长的目录名%030d/' {1..8})
programs=('工艺 站/组态,软件.exe' '工艺 站/启动.bat' disguised.txt "$deep/deep.dll" large.msi)
mkdir -p "$drive/plant/"{'工艺 站',"$deep",excepted} "$drive/../outside"
cd "$drive/plant"
for file in "${programs[0]}" disguised.txt "$deep/deep.dll" excepted/a.exe ../../outside/a.exe; do
  { cat "$BUILD/stage/Host/Client/Marvolt.exe"; echo "$file"; } >"$file"
done
echo 'start 组态,软件.exe' >"${programs[1]}"
head -c 3000001 /dev/urandom >large.msi
echo text | tee notes.txt >text.exe
ln -s . loop
ln -s ../../outside elsewhere

expected=$(for file in "${programs[@]}"; do
  printf '%.32s\t%.40s\t%s\n' "$(md5sum <"$file")" "$(sha1sum <"$file")" \
    "$(tr -s / <<<"C:/plant/$file" | tr / '\\')"
done | sort)
cd "$drive/work"
expect_list() { diff <(echo "$expected") <(servicectl whitelist show | sort) || die "$1"; }

servicectl whitelist except 'C:\windows' 'C:\Program Files' 'C:\Program Files (x86)' \
  'C:\plant\excepted'
status=0
wine "$client\\Marvolt.exe" /ScanTask /Hide /TaskId 7 || status=$?
((status == 1)) || die "the task's process exited with $status"
expect_list "the scan did not find exactly the tree's programs"

# Killed in a scan that has found something new and is busy with a file that has no end to speak of.
echo new >"$drive/plant/new.bat"
truncate -s 64G "$drive/plant/endless.bat"
wine "$client\\Marvolt.exe" /ScanTask /Hide /TaskId 8 &
scanner=
until [[ $scanner ]]; do
  kill -0 $! || die "the second scan ended by itself"
  for pid in $(grep -ls Marvolt.exe /proc/[0-9]*/cmdline | cut -d/ -f3); do
    [[ -z $(find "/proc/$pid/fd" -lname "$drive/plant/endless.bat" 2>/dev/null) ]] || scanner=$pid
  done
done
kill -KILL "$scanner"
wait $! || true
expect_list "a killed scan changed the list"

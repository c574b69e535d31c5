#!/usr/bin/env bash
# bkd-dossier.exe under Wine against the Linux build's bkd-dossier on the same package: new, check,
# report and recap; the PDFs must hold the same texts and the recaps the same rows.
set -euo pipefail
linux="${1:?the Linux bkd-dossier}"
windows="${2:?bkd-dossier.exe}"
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
wine_tool() { "$here/scripts/windows/wine-run.sh" "$windows" "$@"; }

# A small dossier, filled by the Linux build's own tool and SQLite.
"$linux" new "$work/blank.ext" >/dev/null
"$linux" unpack "$work/blank.ext" "$work" >/dev/null
sqlite3 "$work/ds.dat" <<'SQL'
INSERT INTO xy (a, user, jpt, pt, fakultas, jurusan, aj, ag, c, x, y, u, no, b1, b2, b3, b4, b5, b6,
                tahun, semester)
VALUES ('IDENTITAS DOSEN', 'BUDI', 'UNIVERSITAS', 'UNIVERSITAS NEGERI WIRODA', 'TEKNIK',
        'INFORMATIKA', 'DR. BUDI, M.T.', '111222', '0011', '2016/2017', 'Ganjil', 'DOSEN BIASA',
        'Profesor', '1', '1', '1', '9', '3', '12', '2015', '2017');
INSERT INTO xy (a, no, tahun, semester, b, d, e, f, g, h, i) VALUES
 ('KINERJA BIDANG PENDIDIKAN', '1', '2016/2017', 'Ganjil', 'Mengajar Kalkulus', 'SK Dekan', '2',
  '1 semester', 'Daftar hadir', '4', 'Selesai'),
 ('KINERJA BIDANG PENELITIAN', '1', '2016/2017', 'Ganjil', 'Penelitian dasar', 'Kontrak', '3',
  '1 tahun', 'Laporan', '5', 'Selesai');
INSERT INTO xy (a, e, b, f, g, h, mulai, u) VALUES
 ('KEWAJIBAN KHUSUS PROFESOR', '2016', 'Buku Ajar', 'Buku', 'B', '1', '2016-05-01', 'Memenuhi');
SQL
"$linux" pack "$work/ds.dat" "$work/dosen.ext" >/dev/null
mkdir -p "$work/linux" "$work/windows"
cp "$work/dosen.ext" "$work/linux/"
cp "$work/dosen.ext" "$work/windows/"

failed=0
same() { # what, linux file, windows file
  if cmp -s "$2" "$3"; then echo "same: $1"; else echo "DIFFERENT: $1"; diff "$2" "$3" | head -20; failed=1; fi
}
mkdir -p "$work/baru"
wine_tool new "Z:$work/baru/baru.ext" >/dev/null
if "$linux" check "$work/baru/baru.ext" >/dev/null; then
  echo "same: new (the package made on Windows checks on Linux)"
else
  echo "DIFFERENT: a package new made on Windows does not check on Linux"; failed=1
fi
"$linux" check "$work/linux/dosen.ext" >"$work/check-linux.txt"
wine_tool check "Z:$work/windows/dosen.ext" | tr -d '\r' >"$work/check-windows.txt"
same "check" "$work/check-linux.txt" "$work/check-windows.txt"
for n in 1 2 3 4; do
  "$linux" report "$work/linux/dosen.ext" "$n" "$work/linux/r$n.pdf" >/dev/null
  wine_tool report "Z:$work/windows/dosen.ext" "$n" "Z:$work/windows/r$n.pdf" >/dev/null
  pdftotext -layout "$work/linux/r$n.pdf" "$work/linux/r$n.txt"
  pdftotext -layout "$work/windows/r$n.pdf" "$work/windows/r$n.txt"
  same "report $n" "$work/linux/r$n.txt" "$work/windows/r$n.txt"
done
linux_status=0; windows_status=0
"$linux" recap "$work/linux/rekap.csv" "$work/linux" >/dev/null || linux_status=$?
wine_tool recap "Z:$work/windows/rekap.csv" "Z:$work/windows" >/dev/null || windows_status=$?
[ "$linux_status" = "$windows_status" ] || { echo "DIFFERENT: recap exit $linux_status and $windows_status"; failed=1; }
same "recap" "$work/linux/rekap.csv" "$work/windows/rekap.csv"
exit $failed

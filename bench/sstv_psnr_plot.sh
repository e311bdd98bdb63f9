#!/bin/sh
# PSNR over SNR from bench_sstv_weak_signal's CSV output, as a PNG, beside
# the figures measured by hand on QSSTV (Debian's qsstv) with the same kind
# of files. Needs gnuplot (Debian gnuplot-nox).
#
#   bench_sstv_weak_signal --benchmark_format=csv > psnr.csv
#   bench/sstv_psnr_plot.sh psnr.csv psnr.png
set -eu
csv=$1
png=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# One file per mode: SNR and PSNR of the cases on frequency.
awk -F, -v dir="$data" '
  /^name,/ { for (i = 1; i <= NF; i++) column[$i] = i; next }
  /^"BM_Psnr\// {
    split($1, part, "/")
    if (part[4] != "offset:0") next
    snr = $column["\"snr_db\""]; if (snr == "") snr = $column["snr_db"]
    psnr = $column["\"psnr_db\""]; if (psnr == "") psnr = $column["psnr_db"]
    if (snr + 0 < 90) print snr, psnr > (dir "/" part[2] ".dat")
  }' "$csv"

# QSSTV 9.5.8 (Auto Slant on), M1 and S1 as it shows them, each at its own
# 320 x 256 against the picture sent, on the benchmark's files (seed 27).
cat > "$data/qsstv_m1.dat" <<'END'
20 33.1
10 24.1
6 20.4
3 17.7
0 14.5
-3 10.3
END
cat > "$data/qsstv_s1.dat" <<'END'
20 26.2
10 21.6
6 19.4
3 15.4
0 13.8
-3 10.2
END

for mode in M1 S1 PD120; do sort -n "$data/$mode.dat" -o "$data/$mode.dat"; done
gnuplot <<END
set terminal pngcairo size 900,600 font ",11"
set output "$png"
set title "PSNR of a smooth picture over the signal-to-noise ratio (white noise, 3 kHz)"
set xlabel "SNR in 3 kHz (dB)"
set ylabel "PSNR against the picture sent (dB)"
set grid
set key bottom right
set xrange [-4:21]
plot "$data/M1.dat" with linespoints lw 2 pt 7 title "KORVA32 Martin 1", \
     "$data/S1.dat" with linespoints lw 2 pt 5 title "KORVA32 Scottie 1", \
     "$data/PD120.dat" with linespoints lw 2 pt 9 title "KORVA32 PD 120", \
     "$data/qsstv_m1.dat" with linespoints dt 2 lw 2 pt 6 title "QSSTV Martin 1", \
     "$data/qsstv_s1.dat" with linespoints dt 2 lw 2 pt 4 title "QSSTV Scottie 1"
END
echo "$png"

#!/usr/bin/env bash
# kestavo-report on a job of several figures, one of which stops, and on
# files it cannot use: what it writes and how it exits.
set -uo pipefail
report=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

header='name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8'
good='东山,3512345.678,39487654.321,3513537.903,39488602.660,P1,B,P2,A,52.00021,36.54357,25.05259,65.59592,48.00017,40.54345,56.05238,35.00022'
stops='同点,1000,1000,1000,1000,P1,B,P2,A,45,45,45,45,45,45,45,45'
empty='缺值,1000,1000,1000,,P1,B,P2,A,45,45,45,45,45,45,45,45'
printf '%s\r\n%s\r\n%s\r\n%s\r\n' "$header" "$good" "$stops" "$empty" >"$dir/job.csv"
printf '%s\r\n%s\r\n' "$header" "$good" >"$dir/good.csv"

# Every figure reported, exit 2 because two of them were not calculated.
for format in text html csv; do
  "$report" --format "$format" --grade 四等 "$dir/job.csv" >"$dir/out.$format" 2>"$dir/err"
  status=$?
  [ "$status" -eq 2 ] || fail "$format: exit $status, expected 2"
  [ ! -s "$dir/err" ] || fail "$format: wrote to standard error: $(cat "$dir/err")"
done
grep -q '^1,Text26,1/131348,text' "$dir/out.csv" || fail "csv: the first figure's 1/m is missing"
grep -q '^2,stop,计算中止：A、B 两点的坐标相同' "$dir/out.csv" || fail "csv: the second figure's stop is missing"
grep -q '^3,stop,B点横坐标 Yb：未填写。' "$dir/out.csv" || fail "csv: the third figure's empty cell is missing"
grep -q '^1,check.mbeta,合格,text' "$dir/out.csv" || fail "csv: the grade's verdict is missing"
grep -q '^1,check.mb,' "$dir/out.csv" && fail "csv: the window's mb is still judged"
[ "$(grep -c '<section class="figure"' "$dir/out.html")" -eq 3 ] || fail "html: not three figures"
[ "$(grep -c 'page-break-before:always' "$dir/out.html")" -ge 2 ] || fail "html: figures do not start new pages"
[ "$(grep -c '^Kestavo 大地四边形平差成果$' "$dir/out.text")" -eq 3 ] || fail "text: not three figures"

# Asked for its usage: exit 0, and the usage said.
for flag in --help -h; do
  "$report" "$flag" >"$dir/out" 2>"$dir/err"
  [ $? -eq 0 ] || fail "$flag did not exit 0"
  grep -q '用法' "$dir/out" "$dir/err" || fail "$flag did not give the usage"
done

# All calculated: exit 0.
"$report" --format csv "$dir/good.csv" >/dev/null || fail "a good job did not exit 0"
# All calculated, but over a grade's limit (二等: the weakest side, T3) or
# with an angle suspected of a blunder (b(3) typed 25.50259 for 25.05259):
# exit 3, in every format; a stop still wins with 2.
slip=${good/25.05259/25.50259}
printf '%s\r\n%s\r\n' "$header" "$slip" >"$dir/slip.csv"
printf '%s\r\n%s\r\n%s\r\n' "$header" "$slip" "$stops" >"$dir/slip-stop.csv"
for format in text html csv; do
  "$report" --format "$format" --grade 二等 "$dir/good.csv" >/dev/null
  [ $? -eq 3 ] || fail "$format: a figure over 二等's limits did not exit 3"
  "$report" --format "$format" "$dir/slip.csv" >"$dir/slip-out.$format"
  [ $? -eq 3 ] || fail "$format: a suspected blunder did not exit 3"
  grep -q 'b(3) 可能有粗差，约 +27' "$dir/slip-out.$format" || [ "$format" = csv ] ||
    fail "$format: the suspect is not named"
  "$report" --format "$format" "$dir/slip-stop.csv" >/dev/null
  [ $? -eq 2 ] || fail "$format: a stop beside a suspect did not exit 2"
done
grep -q '^1,suspect,b3,text' "$dir/slip-out.csv" || fail "csv: the suspect is missing"
grep -q '^1,check.weakest,' "$dir/slip-out.csv" && fail "csv: a verdict without a grade"
# Without --grade each figure is judged by its own grade column; --grade
# judges them all.
printf '%s,grade\r\n%s,二等\r\n' "$header" "$good" >"$dir/graded.csv"
"$report" --format csv "$dir/graded.csv" >"$dir/graded.out"
[ $? -eq 3 ] || fail "a figure over its own grade's limits did not exit 3"
grep -q '^1,grade,二等,text' "$dir/graded.out" || fail "the figure's own grade was not used"
"$report" --format csv --grade 三等 "$dir/graded.csv" | grep -q '^1,grade,三等,text' ||
  fail "--grade did not judge every figure"
# A job whose only problem is one empty cell: reported, exit 2.
printf '%s\r\n%s\r\n' "$header" "$empty" >"$dir/only-empty.csv"
"$report" --format csv "$dir/only-empty.csv" >"$dir/only-empty.out"
[ $? -eq 2 ] || fail "a job whose only figure has an empty cell did not exit 2"
grep -q '^1,stop,B点横坐标 Yb：未填写。' "$dir/only-empty.out" || fail "the empty cell is not reported"
# Standard input.
"$report" --format csv - <"$dir/good.csv" | grep -q '^1,Xp1,' || fail "standard input was not read"

# A field book in the verdict: a clean book of two rounds (一级 with a 2″
# instrument asks two) leaves exit 0; the same book read with a 6″
# instrument (four rounds asked) or with a reading 40″ off exits 3, the
# conclusion naming the station.
book() {
  /usr/bin/python3 -c "import sys; sys.path.insert(0, '$(dirname "$0")'); import field_book_maker as m
angles = '52.00021,36.54357,25.05259,65.59592,48.00017,40.54345,56.05238,35.00022'.split(',')
sys.stdout.write(m.book_file(m.rows(angles, rounds=2, slip=$1)))" >"$2"
}
book None "$dir/book.csv"
book "('B', 2, 'P2', 400)" "$dir/slipped-book.csv"
"$report" --format csv --grade 一级 --fieldbook "$dir/book.csv" "$dir/good.csv" >"$dir/book.out"
[ $? -eq 0 ] || fail "a clean field book did not exit 0"
grep -q '^1,conclusion,结论：合格（一级）。,text' "$dir/book.out" || fail "csv: the conclusion is missing"
"$report" --format csv --grade 一级 --instrument 6 --fieldbook "$dir/book.csv" "$dir/good.csv" >"$dir/book.out"
[ $? -eq 3 ] || fail "a field book short of rounds did not exit 3"
grep -q '^1,conclusion,.*手簿：测站 A 已测 2 测回，应测 4 测回' "$dir/book.out" || fail "csv: the rounds short are not in the conclusion"
"$report" --format csv --grade 一级 --fieldbook "$dir/slipped-book.csv" "$dir/good.csv" >"$dir/book.out"
[ $? -eq 3 ] || fail "a field book over a limit did not exit 3"
grep -q '^1,conclusion,.*手簿：测站 B 第 2 测回 2C互差' "$dir/book.out" || fail "csv: the round over is not in the conclusion"
grep -q '^1,fb.B.reobserve,2,text' "$dir/book.out" || fail "csv: the round to observe again is missing"

# Files it cannot use: exit 1, a message, nothing on standard output.
printf '%s\r\n1,2,3\r\n' "$header" >"$dir/short.csv"
printf 'name,Xa\r\nx,1\r\n' >"$dir/columns.csv"
for bad in "$dir/short.csv" "$dir/columns.csv" "$dir/missing.csv"; do
  "$report" --format html "$bad" >"$dir/out" 2>"$dir/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$bad: exit $status, expected 1"
  [ ! -s "$dir/out" ] || fail "$bad: wrote to standard output"
  [ -s "$dir/err" ] || fail "$bad: no message"
done
"$report" --grade 五等 "$dir/good.csv" >"$dir/out" 2>/dev/null
[ $? -eq 1 ] && [ ! -s "$dir/out" ] || fail "an unknown grade was accepted"
"$report" --format dxf --plot-scale 1:0 "$dir/good.csv" >"$dir/out" 2>/dev/null
[ $? -eq 1 ] && [ ! -s "$dir/out" ] || fail "a plot scale of 1:0 was accepted"

# The printed report as PDF, without a display, with the same exit status;
# -o's file takes its place only when whole.
# A build without Qt says it has no PDF.
env -u DISPLAY -u WAYLAND_DISPLAY "$report" --format pdf --grade 四等 "$dir/job.csv" >"$dir/out.pdf" 2>"$dir/err"
status=$?
if ! grep -q '没有 Qt' "$dir/err"; then
  [ $status -eq 2 ] || fail "pdf: a job with stopped figures did not exit 2"
  [ ! -s "$dir/err" ] || fail "pdf: wrote to standard error: $(cat "$dir/err")"
  head -c 5 "$dir/out.pdf" | grep -q '%PDF-' || fail "pdf: no PDF written"
  "$report" --format pdf -o "$dir/good.pdf" "$dir/good.csv" 2>/dev/null || fail "pdf: a good job did not exit 0"
  [ ! -e "$dir/good.pdf.part" ] && [ -s "$dir/good.pdf" ] || fail "pdf: -o's file was not put in place"
fi
echo "kestavo-report: all cases passed"

The plan of a parallel run: for each program, what -W dump says after the listing when -W jobs
asks for workers: "parallel", or "serial:" with the first reason and its line. Built around the
rules a program must keep to run in parallel, and their near misses.

### plan of { s += $1 } END { print s }
=== args
-W jobs=2 -W dump '{ s += $1 }
END { print s }'
=== stderr-has
parallel
=== stdout

=== only full

### plan of { n[$1]++; s[$1] += $2 }
=== args
-W jobs=2 -W dump '{ n[$1]++; s[$1] += $2 }'
=== stderr-has
parallel
=== only full

### plan of { last = $0 } END { print last }
=== args
-W jobs=2 -W dump '{ last = $0 }
END { print last }'
=== stderr-has
parallel
=== stdout

=== only full

### plan of { a[$1] = $2 }
=== args
-W jobs=2 -W dump '{ a[$1] = $2 }'
=== stderr-has
parallel
=== only full

### plan of { $2 = "x"; print; NF = 3 }
=== args
-W jobs=2 -W dump '{ $2 = "x"; print; NF = 3 }'
=== stderr-has
parallel
=== only full

### plan of $1 in seen { print }
=== args
-W jobs=2 -W dump '$1 in seen { print }'
=== stderr-has
parallel
=== only full

### plan of { print NR, FNR, FILENAME > "/dev/stderr" }
=== args
-W jobs=2 -W dump '{ print NR, FNR, FILENAME > "/dev/stderr" }'
=== stderr-has
parallel
=== only full

### plan of { if (match($0, /b+/)) m++ }
=== args
-W jobs=2 -W dump '{ if (match($0, /b+/)) m++ }'
=== stderr-has
parallel
=== only full

### plan of { local(x) } function local(v, t) { t[v]++; return t[v] }
=== args
-W jobs=2 -W dump '{ local(x) }
function local(v,  t) { t[v]++; return t[v] }'
=== stderr-has
parallel
=== only full

### plan of NR == 3 { exit 2 }
=== args
-W jobs=2 -W dump 'NR == 3 { exit 2 }'
=== stderr-has
parallel
=== only full

### plan of { gsub(/a/, "b"); print }
=== args
-W jobs=2 -W dump '{ gsub(/a/, "b"); print }'
=== stderr-has
parallel
=== only full

### plan of { if (!seen[$0]++) print }
=== args
-W jobs=2 -W dump '{
  if (!seen[$0]++) print
}'
=== stderr-has
serial: seen read and written in the main rules, line 2
=== only full

### plan of { if ($1 > max) max = $1 }
=== args
-W jobs=2 -W dump '{ if ($1 > max) max = $1 }'
=== stderr-has
serial: max read and written in the main rules, line 1
=== only full

### plan of { for (i = 1; i <= NF; i++) n[$i]++ } END { print i }
=== args
-W jobs=2 -W dump '{ for (i = 1; i <= NF; i++) n[$i]++ }
END { print i }'
=== stderr-has
parallel
=== stdout

=== only full

### plan of { if (NR > 1) print prev; prev = $0 }
=== args
-W jobs=2 -W dump '{ if (NR > 1) print prev; prev = $0 }'
=== stderr-has
serial: prev read and written in the main rules, line 1
=== only full

### plan of { if ($1 > 5) x = 1; print x }
=== args
-W jobs=2 -W dump '{ if ($1 > 5) x = 1; print x }'
=== stderr-has
serial: x read and written in the main rules, line 1
=== only full

### plan of { t = $1; t = t * 2; print t }
=== args
-W jobs=2 -W dump '{ t = $1; t = t * 2; print t }'
=== stderr-has
parallel
=== only full

### plan of { j = 0; k(); j++ } function k() { return j }
=== args
-W jobs=2 -W dump '{ j = 0; k(); j++ }
function k() { return j }'
=== stderr-has
serial: j read and written in the main rules, line 1
=== only full

### plan of { x = x + 1 }
=== args
-W jobs=2 -W dump '{ x = x + 1 }'
=== stderr-has
serial: x read and written in the main rules, line 1
=== only full

### plan of { y = x++ }
=== args
-W jobs=2 -W dump '{ y = x++ }'
=== stderr-has
serial: x read and written in the main rules, line 1
=== only full

### plan of { s += $1; s = 0 }
=== args
-W jobs=2 -W dump '{ s += $1; s = 0 }'
=== stderr-has
serial: s both assigned and accumulated, line 1
=== only full

### plan of { t *= 2 }
=== args
-W jobs=2 -W dump '{ t *= 2 }'
=== stderr-has
serial: t read and written in the main rules, line 1
=== only full

### plan of { s = s $1 }
=== args
-W jobs=2 -W dump '{ s = s $1 }'
=== stderr-has
serial: s read and written in the main rules, line 1
=== only full

### plan of { a[$1]++ } { if ($1 in a) n++ }
=== args
-W jobs=2 -W dump '{ a[$1]++ }
{ if ($1 in a) n++ }'
=== stderr-has
serial: a read and written in the main rules, line 1
=== only full

### plan of { a[$1] = 1 } END { } { for (k in a) n++ }
=== args
-W jobs=2 -W dump '{ a[$1] = 1 }
END { }
{ for (k in a) n++ }'
=== stderr-has
serial: a read and written in the main rules, line 1
=== only full

### plan of { x = names[$1]; print z[$2] }
=== args
-W jobs=2 -W dump '{ x = names[$1]; print z[$2] }'
=== stderr-has
parallel
=== only full

### plan of { print z[$1] } { if ($2 in z) n++ }
=== args
-W jobs=2 -W dump '{ n++ }
{ print z[$1] }
{ if ($2 in z) n++ }'
=== stderr-has
serial: z made by a read and its keys looked at in the main rules, line 2
=== only full

### plan of { z[$1]; t += length(z) }
=== args
-W jobs=2 -W dump '{ z[$1]; t += length(z) }'
=== stderr-has
serial: z made by a read and its keys looked at in the main rules, line 1
=== only full

### plan of { x = z[$1]; z[$2] = 1 }
=== args
-W jobs=2 -W dump '{ x = z[$1]; z[$2] = 1 }'
=== stderr-has
serial: z read and written in the main rules, line 1
=== only full

### plan of { delete a[$1] }
=== args
-W jobs=2 -W dump '{ delete a[$1] }'
=== stderr-has
serial: delete in a rule, line 1
=== only full

### plan of { n = split($0, parts) }
=== args
-W jobs=2 -W dump '{ n = split($0, parts) }'
=== stderr-has
serial: split into a global array, line 1
=== only full

### plan of { x = rand() }
=== args
-W jobs=2 -W dump '{ x = rand() }'
=== stderr-has
serial: rand in a rule, line 1
=== only full

### plan of BEGIN { srand(1) } { srand() }
=== args
-W jobs=2 -W dump 'BEGIN { srand(1) }
{ srand() }'
=== stderr-has
serial: srand in a rule, line 2
=== only full

### plan of { close("f") }
=== args
-W jobs=2 -W dump '{ close("f") }'
=== stderr-has
serial: close in a rule, line 1
=== only full

### plan of { system("") }
=== args
-W jobs=2 -W dump '{ system("") }'
=== stderr-has
serial: system in a rule, line 1
=== only full

### plan of { getline }
=== args
-W jobs=2 -W dump '{ getline }'
=== stderr-has
serial: getline in a rule, line 1
=== only full

### plan of { getline line < "f" }
=== args
-W jobs=2 -W dump '{
  getline line < "f"
}'
=== stderr-has
serial: getline in a rule, line 2
=== only full

### plan of { "date" | getline d }
=== args
-W jobs=2 -W dump '{ "date" | getline d }'
=== stderr-has
serial: getline in a rule, line 1
=== only full

### plan of { print > "out" }
=== args
-W jobs=2 -W dump '{ print > "out" }'
=== stderr-has
serial: output to a file, line 1
=== only full

### plan of { print >> "/dev/stdout" }
=== args
-W jobs=2 -W dump '{ print >> "/dev/stdout" }'
=== stderr-has
parallel
=== only full

### plan of { print | "cat" }
=== args
-W jobs=2 -W dump '{ print | "cat" }'
=== stderr-has
serial: output to a command, line 1
=== only full

### plan of /a/, /b/
=== args
-W jobs=2 -W dump '/a/, /b/'
=== stderr-has
serial: range pattern, line 1
=== only full

### plan of { nextfile }
=== args
-W jobs=2 -W dump '{ nextfile }'
=== stderr-has
serial: nextfile in a rule, line 1
=== only full

### plan of { FS = ":" }
=== args
-W jobs=2 -W dump '{ FS = ":" }'
=== stderr-has
serial: assignment to FS, line 1
=== only full

### plan of { OFS = "-" }
=== args
-W jobs=2 -W dump '{ OFS = "-" }'
=== stderr-has
serial: assignment to OFS, line 1
=== only full

### plan of { NR = 1 }
=== args
-W jobs=2 -W dump '{ NR = 1 }'
=== stderr-has
serial: assignment to NR, line 1
=== only full

### plan of { sub(/a/, "b", x) }
=== args
-W jobs=2 -W dump '{ sub(/a/, "b", x) }'
=== stderr-has
serial: x read and written in the main rules, line 1
=== only full

### plan of { f() } function f() { getline }
=== args
-W jobs=2 -W dump '{ f() }
function f() {
  getline
}'
=== stderr-has
serial: getline in a rule, line 3
=== only full

### plan of { g($1) } function g(v) { total += v } END { print total }
=== args
-W jobs=2 -W dump '{ g($1) }
function g(v) { total += v }
END { print total }'
=== stderr-has
parallel
=== stdout

=== only full

### plan of { h(arr) } function h(a) { a[1] = 2 }
=== args
-W jobs=2 -W dump '{ h(arr) }
function h(a) { a[1] = 2 }'
=== stderr-has
serial: a global array passed to a function, line 1
=== only full

### plan of { $1 = "z" } END { print $0 }
=== args
-W jobs=2 -W dump '{ $1 = "z" }
END { print $0 }'
=== stderr-has
serial: a record changed in a rule and read in END, line 1
=== stdout

=== only full

### plan of { print; exit } END { getline; print }
=== args
-W jobs=2 -W dump '{ print; exit }
END { getline; print }'
=== stderr-has
serial: getline in END after an exit in a rule, line 2
=== stdout

=== only full

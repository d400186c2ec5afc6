Faulty regular expressions: during translation each one is a counted compile error, at run time
the first one ends the run; the matcher's stack limit ends the full build's run with status 100.

### every faulty expression of the program is reported, with its text
=== args
'BEGIN { x = "a" ~ /a(/; y = "b" ~ /[/; z = "c" ~ /()/; w = "d" ~ /)/ }'
=== stderr
vole: line 1: regular expression compile failed (missing ')')
a(
vole: line 1: regular expression compile failed (bad class -- [], [^] or [)
[
vole: line 1: regular expression compile failed (missing operand)
()
vole: line 1: regular expression compile failed (missing '(')
)
=== status
1

### unknown class names, bad intervals and intervals too large to expand have their own texts
=== args
'BEGIN { x = "a" ~ /[[:letter:]]/; y = "b" ~ /[[.ab.]]/; z = "c" ~ /a{3,2}/; w = "d" ~ /a{256}/; v = "e" ~ /(a{255}){255}/ }'
=== stderr
vole: line 1: regular expression compile failed (bad class name -- [:name:], [=c=] or [.c.])
[[:letter:]]
vole: line 1: regular expression compile failed (bad class name -- [:name:], [=c=] or [.c.])
[[.ab.]]
vole: line 1: regular expression compile failed (bad interval -- {n,m} with m < n, or a count over 255)
a{3,2}
vole: line 1: regular expression compile failed (bad interval -- {n,m} with m < n, or a count over 255)
a{256}
vole: line 1: regular expression compile failed (resource exhaustion -- regular expression too large)
(a{255}){255}
=== status
1

### a bad interval read from the input ends the run like any faulty dynamic expression
=== args
'{ n = split($0, parts, $1); print n }' data
=== file data
x{2}
x{2,1}
=== stdout
1
=== stderr
vole: run time error: regular expression compile failed (bad interval -- {n,m} with m < n, or a count over 255)
x{2,1}
	FILENAME="data"
=== status
1

### a dynamic expression that does not compile ends the run; earlier output is kept
=== args
'{ print "record", NR; if ("x" ~ $0) print "matched" }' data
=== file data
x
*x
=== stdout
record 1
matched
record 2
=== stderr
vole: run time error: regular expression compile failed (missing operand)
*x
	FILENAME="data" FNR=2 NR=2
=== status
1

### matches that keep thousands of alternatives pending grow the matcher stack (issue 21)
=== args
-f prog
=== file prog
BEGIN {
    for (i = 0; i < 1200; i++) w = w "word" i (i < 1199 ? " " : "")
    print length(w), match(w, /^([^ ]+ ?)+$/), RLENGTH
    for (i = 0; i < 1000; i++) c = c (i ? "," : "") "f" i
    print length(c), match(c, /([a-z0-9]+,?)+$/), RLENGTH
    j = "{"; for (i = 0; i < 600; i++) j = j "\"key" i "\": \"value " i "\", "; j = j "}"
    print length(j), match(j, /("[^"]*"|[^"])*$/), RLENGTH
    for (i = 0; i < 2500; i++) d = d "x."
    print length(d), match(d, /(.)+$/), RLENGTH
    for (i = 0; i < 5000; i++) re = re (i ? "|" : "") "kw" i "x"
    print match("a line with kw4999x in it", re), RLENGTH
    for (i = 0; i < 2048; i++) a = a "a"
    print match(a, /^(a?.+|a)+/), RLENGTH, match(a, /(a|.)+/), RLENGTH
}
=== stdout
9689 1 9689
4889 1 4889
13582 1 13582
5000 1 5000
13 7
1 2048 1 2048

### a loop of 40000 iterations keeps one alternative pending for each
=== args
'BEGIN { for (i = 0; i < 40000; i++) s = s "ab"; print match(s, /(ab)*/), RLENGTH }'
=== stdout
1 80000

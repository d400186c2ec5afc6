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

### more than 4080 pending alternatives exhaust the full build's matcher stack
=== args
'BEGIN { for (i = 0; i < 4080; i++) s = s "ab"; print "before"; print match(s, /(ab)*/), RLENGTH }'
=== stdout
before
=== stdout.small
before
1 8160
=== stderr
out of memory for RE run time stack
=== stderr.small
=== status
100
=== status.small
0

### one alternative fewer fits
=== args
'BEGIN { for (i = 0; i < 4078; i++) s = s "ab"; print match(s, /(ab)*/), RLENGTH }'
=== stdout
1 8156

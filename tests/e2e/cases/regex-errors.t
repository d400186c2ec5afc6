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

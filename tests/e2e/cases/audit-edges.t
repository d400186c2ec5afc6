Edge behaviours that no other case pins down: record separators that can match empty or are
regular expressions of newlines, paragraphs with a non-blank FS, the error trailer after the
input has ended, an empty line read by getline, and gsub after a match that reaches the end.

### an RS that can match empty never makes empty records; a regex of newlines keeps the last newline; paragraphs split fields only at FS
=== args
'BEGIN { RS = "x*" } FILENAME != "para" { printf "[%s]", $0 } FILENAME == "para" { for (i = 1; i <= NF; i++) printf "[%s]", $i; print "" }' xs 'RS=\n\n+' nl RS= FS=: para
=== file xs -n
axxbxc
=== file nl
a


b
=== file para


p:q
r:s

t
=== stdout
[a][b][c][a][b
][p][q
r][s]
[t]

### a run-time error in END after the input shows FILENAME empty, FNR reset and NR counted
=== args
'END { x = 1 / (NR - NR) }' data
=== file data
1
2
=== stderr
vole: run time error: division by zero
	FILENAME="" FNR=0 NR=2
=== status
1

### getline of an empty line stores an empty string, which is not equal to 0
=== args
'BEGIN { getline x < "data"; getline y < "data"; print (x == 0), (y == 0), length(y), (y == "") }'
=== file data
0

=== stdout
1 0 0 1

### gsub: no empty match right after a match that ended at the end of the text
=== args
'BEGIN { s = "abab"; print gsub(/(ab)*$/, "X", s), s; s = "hello"; print gsub(/l*/, "-", s), s }'
=== stdout
1 X
4 -h-e-o-

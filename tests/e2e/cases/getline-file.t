getline from a file: records, the end of the file, close, a missing file.

### getline from a file counts nothing; without a variable it replaces $0 and NF
=== args
'{ getline line < "data"; print $0, NF, line, NR; getline < "data"; print $0, NF, $2, NR, FNR }'
=== file data
d1
d2 e2 f2
=== stdin
in
=== stdout
in 1 d1 1
d2 e2 f2 3 e2 1 1

### a file read to its end gives 0 until it is closed, then reads from its start again
=== args
'BEGIN { while ((getline l < "d") > 0) n++; a = getline l < "d"; b = getline l < "d"; print n, a, b, l; print close("d"), close("d"); getline l < "d"; print l }'
=== file d
one
two
=== stdout
2 0 0 two
0 -1
one

### a missing file gives -1 and its message
=== args
'BEGIN { x = "kept"; r = getline x < "nofile"; print r, x }'
=== stdout
-1 kept
=== stderr
vole: cannot open nofile (No such file or directory)

### getline into a field rebuilds the record
=== args
'{ getline $2 < "data"; print; print NF }'
=== file data
new
=== stdin
a b c
=== stdout
a new c
3

### the empty line is read as the empty string
=== args
'BEGIN { getline a < "d"; getline b < "d"; print length(a), length(b), b }'
=== file d

x
=== stdout
0 1 x


### getline from "-" reads standard input
=== args
'BEGIN { while ((getline l < "-") > 0) print "got", l; print NR }'
=== stdin
p
q
=== stdout
got p
got q
0

### a file the program writes, closes and reads back, over and over under one name
=== args
'BEGIN { for (round = 1; round <= 3; round++) { for (i = 1; i <= 2000; i++) print round, i > "f"; close("f"); n = 0; while ((getline l < "f") > 0) { n++; last = l } print n, last, close("f"); print "more" >> "f"; close("f"); while ((getline l < "f") > 0) last = l; print last, close("f") } }'
=== stdout
2000 1 2000 0
more 0
2000 2 2000 0
more 0
2000 3 2000 0
more 0

### a file still open for reading cannot be written under the same name
=== args
'BEGIN { print "a" > "f"; close("f"); getline x < "f"; print x; print "b" >> "f" }'
=== status
1
=== stdout
a
=== stderr
vole: run time error: use of file "f"
	is inconsistent with previous use
	FILENAME=""

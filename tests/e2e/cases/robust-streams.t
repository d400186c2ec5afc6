Standard descriptors closed at start-up: nothing vole opens takes their place, and using them
fails as on a closed descriptor.

### a closed standard output is not taken by the first file: the file gets its own text, printing fails
=== args
'BEGIN { print "rec" > "out.txt"; print "stdout" }'
=== fd 1
closed
=== written out.txt
rec
=== stderr
vole: write error on standard output (Bad file descriptor)
=== status
1

### a closed standard error is not taken by the first file, which gets only its own text
=== args
'BEGIN { print "rec" > "out.txt"; print "stdout"; x = 1 / 0 }'
=== fd 2
closed
=== written out.txt
rec
=== stdout
stdout
=== status
1

### a closed standard input is a read error, not a file that getline opened
=== args
'BEGIN { getline line < "in.txt"; print "getline", line } { print "main", $0 }'
=== file in.txt
from the file
line 2
=== fd 0
closed
=== stdout
getline from the file
=== stderr
vole: read error (Bad file descriptor)
=== status
1

### with all three closed a program that only writes files runs normally
=== args
'BEGIN { getline line < "in.txt"; print line, "copied" > "out.txt" }'
=== file in.txt
text
=== fd 0
closed
=== fd 1
closed
=== fd 2
closed
=== written out.txt
text copied

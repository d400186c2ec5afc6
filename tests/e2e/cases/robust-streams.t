Standard descriptors closed at start-up, and writes that fail: nothing goes into the wrong file,
a failed write is reported once where it is found, and the run ends with status 1.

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

### an endless print into a full device ends at the first failed write
=== args
'BEGIN { while (1) print "x" > "/dev/full" }'
=== stderr
vole: write error on "/dev/full" (No space left on device)
=== status
1

### an endless printf into a full device, also through the platform's formatter
=== args
'BEGIN { while (1) printf "%#x %s\n", 255, "y" > "/dev/full" }'
=== stderr
vole: write error on "/dev/full" (No space left on device)
=== status
1

### an endless print into a broken pipe with SIGPIPE ignored is one write error
=== args
'BEGIN { while (1) print "y" }'
=== fd 1
broken pipe
=== sigpipe
ignored
=== stderr
vole: write error on standard output (Broken pipe)
=== status
1

### a broken pipe with SIGPIPE at its default ends vole by that signal, files written first
=== args
'BEGIN { print "kept" > "out.txt"; while (1) print "y" }'
=== fd 1
broken pipe
=== written out.txt
kept
=== status
-13

### short output into a broken pipe, found at the end of the run, ends it by the signal too
=== args
'BEGIN { print "kept" > "out.txt"; print "y" }'
=== fd 1
broken pipe
=== written out.txt
kept
=== status
-13

### printing to a full standard error fails with status 1
=== args
'BEGIN { print "message" > "/dev/stderr"; print "after" }'
=== fd 2
full
=== stdout
=== status
1

### a warning that cannot be written to standard error makes the status 1
=== args
-W xyz 'BEGIN { print "ran" }'
=== fd 2
full
=== stdout
ran
=== status
1

### the version into a full device
=== args
-W version
=== fd 1
full
=== stderr
vole: write error on standard output (No space left on device)
=== status
1

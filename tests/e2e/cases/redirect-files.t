Output redirection and the file table: ">" and ">>" on one name, reopening after close,
"/dev/stderr", inconsistent use, close statuses, output pipes at the end of the run, files
that cannot be opened, and writes that fail.

### ">" then ">>" to one name write to one stream, truncated at the first use only
=== args
'BEGIN { print "a" > "out"; print "b" >> "out"; printf "%s\n", "c" > "out"; close("out"); while ((getline line < "out") > 0) print "read", line }'
=== file out
old contents
=== stdout
read a
read b
read c

### after close, ">" truncates again and ">>" appends
=== args
'BEGIN { print "one" > "out"; close("out"); print "two" > "out"; close("out"); print "three" >> "out"; close("out"); while ((getline line < "out") > 0) print line }'
=== stdout
two
three

### ">>" to an existing file appends
=== args
'{ print $0 "!" >> "log" } END { close("log"); while ((getline line < "log") > 0) print line }' data
=== file data
x
y
=== file log
first
=== stdout
first
x!
y!

### output to "/dev/stderr" goes to standard error, whichever operator is used
=== args
'BEGIN { print "to stdout"; print "e1" > "/dev/stderr"; printf "e%d\n", 2 >> "/dev/stderr"; print close("/dev/stderr"); print "e3" > "/dev/stderr" }'
=== stdout
to stdout
0
=== stderr
e1
e2
e3

### "/dev/stdout" and "/dev/fd/1" are standard output itself, in order; "/dev/fd/2" is standard error
=== args
'BEGIN { print "first"; print "b" > "/dev/stdout"; print "c" >> "/dev/fd/1"; print close("/dev/stdout"); print "d"; print "e" > "/dev/stdout"; print "err" > "/dev/fd/2" }'
=== stdout
first
b
c
0
d
e
=== stderr
err

### a name written with ">" cannot then be read
=== args
'BEGIN { print "x" > "f"; getline y < "f" }'
=== stderr
vole: run time error: use of file "f"
	is inconsistent with previous use
	FILENAME=""
=== status
1

### "/dev/stderr" cannot be read
=== args
'BEGIN { getline y < "/dev/stderr" }'
=== stderr-has
vole: run time error: use of file "/dev/stderr"
	is inconsistent with previous use
=== status
1

### a file and a command of the same name are inconsistent
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { print "x" > "cat"; print "y" | "cat" }'
=== stderr-has
use of file "cat"
=== status
1

### close: -1 for a name never used, 0 for a file, the exit status of an output pipe
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { print close("never"); print "x" > "f"; print close("f"); print close("f"); print "to the pipe" | "(cat; exit 3)"; print "before close"; print close("(cat; exit 3)") }'
=== stdout
-1
0
-1
before close
to the pipe
3

### unclosed output pipes run at the end, most recently used first, after the output before
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { print "a" | "cat"; print "b" | "cat "; print "c" | "cat"; print "direct" }'
=== stdout
direct
a
c
b

### a directory cannot be opened for output
=== args
'BEGIN { print "x" > "." }'
=== stderr
vole: cannot open "." for output (Is a directory)
=== status
1

### a path through a missing directory cannot be opened for output
=== args
'{ print "x" >> "no/such/file" }' data
=== file data
1
=== stderr
vole: cannot open "no/such/file" for output (No such file or directory)
=== status
1

### a write that fails is reported at the end of the run, with status 1
=== args
'BEGIN { print "lost" > "/dev/full"; print "kept" }'
=== stdout
kept
=== stderr
vole: write error on "/dev/full" (No space left on device)
=== status
1

### a write that fails is reported by close, and the run ends
=== args
'BEGIN { print "lost" > "/dev/full"; close("/dev/full"); print "not reached" }'
=== stderr
vole: write error on "/dev/full" (No space left on device)
=== status
1

### much output to a failing file: one report
=== args
'BEGIN { for (i = 0; i < 20000; i++) print i > "/dev/full" }'
=== stderr
vole: write error on "/dev/full" (No space left on device)
=== status
1

The main input: ARGV walked up to ARGC with assignments between files, FILENAME and FNR in
step, standard input when no file is named, and files that cannot be opened.

### assignments between files take effect when the walk reaches them
=== args
'{ print FILENAME, FNR, NR, x, $0 }' x=1 f1 x=2 f2
=== file f1
a
b
=== file f2
c
=== stdout
f1 1 1 1 a
f1 2 2 1 b
f2 1 3 2 c

### FILENAME in BEGIN, main and END; standard input as "-"
=== args
'BEGIN { print "[" FILENAME "]" } { print FILENAME ": " $0 } END { print "[" FILENAME "]" }'
=== stdin
in
=== stdout
[]
-: in
[]

### an operand that is only an assignment still leads to standard input
=== args
'{ print v, $0 }' v=7
=== stdin
s
=== stdout
7 s

### "-" names standard input among files; empty and deleted elements are skipped
=== args
'BEGIN { ARGV[2] = ""; delete ARGV[3] } { print FILENAME ": " $0 }' f1 skipped gone - f1
=== file f1
one
=== stdin
std
=== stdout
f1: one
-: std
f1: one

### BEGIN can change ARGV and ARGC before the input is opened
=== args
'BEGIN { ARGV[1] = "f2"; ARGV[ARGC++] = "f1" } { print FILENAME, $0 }' nothere
=== file f1
one
=== file f2
two
=== stdout
f2 two
f1 one

### a missing file ends the run after the earlier files were read
=== args
'{ print } END { print "not reached" }' f1 missing f1
=== file f1
line
=== stdout
line
=== stderr
vole: cannot open missing (No such file or directory)
=== status
1

### command-line values: escapes translated, numbers compared as numbers
=== args
'{ print (x == 3), (x < 10), length(t), (t == "a\tb") }' x=3.0 't=a\tb' f1
=== file f1
r
=== stdout
1 1 3 1

### an operand that is not an assignment is a file name
=== args
'{ print FILENAME }' 2x=1
=== file 2x=1
r
=== stdout
2x=1

### assigning a built-in function or an array from the command line is refused
=== args
'{ print }' length=3
=== stdin
r
=== stderr-has
vole: run time error: cannot command line assign to length
	type clash or keyword
=== status
1

### -v assigns before BEGIN, including the field variables
=== args
-v x=5 -v FS=: -v 'OFS=-' 'BEGIN { print x } { $1 = $1; print; print NF }' f1
=== file f1
a:b:c
=== stdout
5
a-b-c
3

### -v with a name that is not one
=== args
-v 1x=2 'BEGIN { }'
=== stderr
vole: improper assignment: -v 1x=2
=== status
1

### getline at the end of a file moves to the next one and resets FNR
=== args
'NR == 1 { while ((getline line) > 0) print "got", line, FNR, NR }' f1 f2
=== file f1
a
b
=== file f2
c
=== stdout
got b 2 2
got c 1 3

### a file that cannot be read ends the run at once, keeping the output already written
=== args
'{ print } END { print "not reached" }' f1 /proc/self/mem
=== file f1
kept
=== stdout
kept
=== stderr
vole: read error (Input/output error)
=== status
1

### a failed read ends the run past the close-down: the command of an output pipe never runs
=== args
'{ print | "cat" }' f1 /proc/self/mem
=== env
VOLESHELL=/bin/sh -c
=== file f1
kept
=== stderr
vole: read error (Input/output error)
=== status
1

### a record separator that does not compile, given with -v, ends the run before it starts
=== args
-v 'RS=a(' 'BEGIN { print "not run" }'
=== stderr-has
regular expression compile failed (missing ')')
=== status
1

### a directory cannot be opened as input: getline gives -1 and goes on, an operand ends the run
=== args
'BEGIN { print (getline x < "."); print "after" } { print } END { print "not reached" }' f1 . f1
=== file f1
kept
=== stdout
-1
after
kept
=== stderr-has
vole: cannot open . (Is a directory)
=== status
1

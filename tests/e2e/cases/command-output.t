Output piped to a command: collected in a temporary file, run at close or at the end of the run.

### output to one command shares one entry and runs only at close
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { print "b" | "sort"; print "before"; print "a" | "sort"; r = close("sort"); print "after", r; print "c" | "sort" }'
=== stdout
before
a
b
after 0
c

### unclosed output pipes run at the end, most recently used first, after END
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { print "x" | "sed s/^/A/"; print "y" | "sed s/^/B/"; print "x2" | "sed s/^/A/" } END { print "end" }'
=== stdout
end
Ax
Ax2
By

### close gives the command's status, 256 plus the signal number, -1 for a name not open
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { print "x" | "exit 3"; print "x" | "kill -9 $$"; print "x" > "f"; print close("exit 3"), close("kill -9 $$"), close("f"), close("never"), close("exit 3") }'
=== stdout
3 265 0 -1 -1

### the temporary file is VOLE0000.TMP in TMPDIR, never the current directory, removed once its command ran
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { c = "ls; ls $TMPDIR; cat"; print "data" | c; close(c); system("ls $TMPDIR; ls"); print "more" | c }'
=== file keep
=== stdout
keep
VOLE0000.TMP
data
keep
keep
VOLE0001.TMP
more

### at the end each command runs on its file, which is removed before the next runs
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { print "1" | "ls $TMPDIR; cat"; print "2" | "ls  $TMPDIR; cat" }'
=== stdout
VOLE0000.TMP
VOLE0001.TMP
2
VOLE0000.TMP
1

### VOLETMPDIR is a plain prefix
=== env
VOLESHELL=/bin/sh -c
VOLETMPDIR=sub/
=== args
'BEGIN { print "x" | "ls sub; cat"; close("ls sub; cat"); print "y" | "ls sub; cat" }'
=== file sub/keep
=== stdout
VOLE0000.TMP
keep
x
VOLE0001.TMP
keep
y

### VOLETMPDIR without a separator makes names in the current directory
=== env
VOLESHELL=/bin/sh -c
VOLETMPDIR=tmp-
=== args
'BEGIN { print "x" | "ls; cat" }'
=== stdout
tmp-VOLE0000.TMP
x

### an existing temporary name is skipped and left untouched
=== env
VOLESHELL=/bin/sh -c
VOLETMPDIR=
=== args
'BEGIN { print "new" | "ls; cat"; close("ls; cat"); while ((getline l < "VOLE0000.TMP") > 0) print "old:", l }'
=== file VOLE0000.TMP
old data
=== stdout
VOLE0000.TMP
VOLE0001.TMP
new
old: old data

### an output pipe whose temporary file cannot be made ends the run
=== env
VOLESHELL=/bin/sh -c
VOLETMPDIR=nodir/
=== args
'BEGIN { print "first"; print "x" | "cat"; print "not reached" }'
=== status
1
=== stdout
first
=== stderr
vole: cannot open "cat" for output (No such file or directory)

### without VOLESHELL commands run through /bin/sh -c
=== args
'BEGIN { print "out"; print "x" | "cat"; system("echo $0"); "echo in" | getline y; print y }'
=== stdout
out
/bin/sh
in
x

### a shell that cannot be started ends the run at the first output pipe
=== env
VOLESHELL=./no-such-shell -c
=== args
'BEGIN { print "out"; print "x" | "cat"; print "not reached" }'
=== status
1
=== stdout
out
=== stderr
vole: cannot run command interpreter "./no-such-shell" (No such file or directory)

### a shell that cannot be started for one command at the end is reported once; no more run
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { c = "cat"; for (i = 0; i < 17; i++) c = c c; print "x" | "cat"; print "y" | c; print "out" }'
=== status
1
=== stdout
out
=== stderr
vole: cannot run command interpreter "/bin/sh" (Argument list too long)

### a program that runs no command needs no VOLESHELL
=== args
'BEGIN { print "x" > "f"; close("f"); getline y < "f"; print y }'
=== stdout
x

### much output through a pipe arrives whole
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { for (i = 1; i <= 100000; i++) print i | "tail -n 1"; print "sent" }'
=== stdout
sent
100000

### every command of a list reads the collected output
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { print "1\n2\n3" | "read x; echo got $x; cat; echo A"; print close("read x; echo got $x; cat; echo A"); print "e" | "cat >&2 2>/dev/null; echo done" }'
=== stdout
got 1
2
3
A
0
done
=== stderr
e

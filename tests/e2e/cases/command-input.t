Commands piped into getline: run at once into a temporary file, which is then read.

### a command read into $0 and into a variable; NR is not counted
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { "echo a b c" | getline; print $2, NF, NR; "echo 42" | getline v; print v + 1, NR }'
=== stdout
b 3 0
43 0

### a command runs completely before its first record is read, and only once
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { c = "echo ran >> log; printf \"1\\n2\\n\""; while ((c | getline x) > 0) { if ((getline l < "log") > 0) print x, l; else print x } r = c | getline x; print r, close(c), close(c); close("log"); while ((getline l < "log") > 0) n++; print n }'
=== stdout
1 ran
2
0 0 -1
1

### the temporary files are numbered in order, kept until the pipe is closed, never reused
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { c1 = "cd $TMPDIR; echo *.TMP"; c2 = c1 " "; c3 = c2 " "; c1 | getline a; print a; c2 | getline b; print b; close(c1); c3 | getline c; print c; close(c2); close(c3); c1 | getline d; print d }'
=== stdout
VOLE0000.TMP
VOLE0000.TMP VOLE0001.TMP
VOLE0001.TMP VOLE0002.TMP
VOLE0003.TMP

### an input pipe's file is removed at the end, before the output pipes run
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { "echo in" | getline x; print x | "ls $TMPDIR; cat" }'
=== stdout
VOLE0001.TMP
in

### a shell that cannot be started ends the run; what was printed before stays
=== env
VOLESHELL=no-such-shell -c
=== args
'BEGIN { print "before"; r = "echo hi" | getline x; print "not reached", r }'
=== status
1
=== stdout
before
=== stderr
vole: cannot run command interpreter "no-such-shell" (No such file or directory)

### a shell named without a "/" is found on PATH
=== env
VOLESHELL=sh -c
=== args
'BEGIN { "echo found" | getline x; print x; print "piped" | "cat"; close("cat"); print system("exit 3") }'
=== stdout
found
piped
3

### every command of a list or pipeline writes to the pipe, and a command's own 2>&1 is kept
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { "echo a; echo b" | getline x; print "x=" x; while (("echo a; echo b" | getline y) > 0) print "y=" y; c = "echo out; echo err >&2"; while ((c | getline z) > 0) print "z=" z; c = "(" c ") 2>&1"; while ((c | getline w) > 0) print "w=" w }'
=== stdout
x=a
y=b
z=out
w=out
w=err
=== stderr
err

### a command's 50 MB of output arrives whole, as lines and as one record of zero bytes
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { c = "head -c 52428800 /dev/zero | tr \"\\0\" a | fold -w 100"; while ((c | getline x) > 0) { n++; t += length(x); if (x != last && n > 1) bad++; last = x } printf "%ld %ld %d %d\n", n, t, bad, close(c); c = "head -c 52428800 /dev/zero"; printf "%d %ld %d\n", (c | getline y), length(y), (c | getline y) }'
=== stdout
524288 52428800 0 0
1 52428800 0

### close of an input command gives its exit status (issue 21); a failure of its own is no error
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { c = "echo a; exit 3"; c | getline x; print x, close(c); c = "grep q /dev/null"; print (c | getline y), close(c); c = "echo b; kill -9 $$"; c | getline z; print z, close(c); c = "true"; print (c | getline w), close(c), close(c) }'
=== stdout
a 3
0 1
b 265
0 0 -1

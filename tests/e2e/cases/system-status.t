system: the command's status, and the output written before it.

### standard output and standard error are flushed before the command runs
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { printf "a"; printf "e" > "/dev/stderr"; r = system("echo c; echo d >&2; exit 2"); print r }'
=== stdout
ac
2
=== stderr
ed

### files written with ">" are not flushed by system
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { print "x" > "f"; system("cat f; echo -"); close("f"); system("cat f") }'
=== stdout
-
x

### statuses: exit values, 256 plus the signal number, and -1 when the shell cannot start
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { print system("exit 0"), system("exit 7"), system("kill -TERM $$"), system(""), system("exit 300") }'
=== stdout
0 7 271 0 44

### a shell that cannot be started ends the run; what was printed before stays
=== env
VOLESHELL=/nonexistent/sh -c
=== args
'BEGIN { printf "before"; print system("echo hi"), "not reached" }'
=== status
1
=== stdout -n
before
=== stderr
vole: cannot run command interpreter "/nonexistent/sh" (No such file or directory)

### the shell's options are split at blanks and the command is one argument
=== env
VOLESHELL=/bin/sh -e  -c
=== args
'BEGIN { print system("false; echo not reached"); print system("set -- \"a b\" c; echo $#") }'
=== stdout
1
2
0

### a long command is passed whole in both builds
=== env
VOLESHELL=/bin/sh -c
=== args
'BEGIN { c = "echo"; for (i = 0; i < 400; i++) c = c " x" i; print system(c " | wc -w | tr -d \" \"") }'
=== stdout
400
0

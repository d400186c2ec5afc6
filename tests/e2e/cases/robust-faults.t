Faults found by the robustness runs, kept fixed: each case once crashed, hung, leaked under the
sanitizers or lost output.

### a long string constant thrown away by error recovery is released when a runaway string ends the run
=== args
'BEGIN "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" ; x = "'
=== stderr
vole: line 1: syntax error at or near aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
vole: line 1: runaway string constant " ...
=== status
1

### nested stars over a line that cannot match end quickly (no exponential backtracking)
=== args
'{ print match($0, /(a*)*b/), match($0, /(a|aa)*b/), ($0 ~ /(a*)*b/) }'
=== stdin
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
=== stdout
0 0 0

### a command-line RS that does not compile is a counted error, not a crash
=== args
-v 'RS=a|' 'BEGIN { print "ran" }'
=== stderr
vole: line 0: regular expression compile failed (missing operand)
a|
=== status
1

### printf with a written precision the formatter refuses ends the run and keeps what came before
=== args
'BEGIN { printf "[%.2147483648s]\n", "abc"; print "not reached" }'
=== stdout -n
[
=== stderr-has
vole: run time error: improper conversion(number 1) in printf("[%.2147483648s]
=== status
1

### an empty text as the very first output, before the stream has a buffer
=== args
'BEGIN { printf ""; print ""; print $5 "" }'
=== stdout


=== status
0

Compile errors of the grammar and syntax errors: their texts, counting, recovery and limits.

### two statements on one line need a ";"
=== args
'BEGIN { x = 1 y = 2; print "never" }'
=== stderr
vole: line 1: syntax error at or near =
=== status
1

### an unclosed parenthesis at the end of a line, an unclosed brace at the end of the program
=== args
-f prog.awk
=== file prog.awk
BEGIN { x = (1
}
END {
=== stderr
vole: prog.awk: line 1: missing ) near end of line
vole: prog.awk: line 4: missing } near end of file
=== status
1

### a missing ")" before the "}" that ends a statement shows the "}"
=== args
'BEGIN { x = substr("a", 1 }'
=== stderr
vole: line 1: missing ) near }
=== status
1

### the token shown: a supplied ";" as "}", keywords, names, strings, numbers, operators
=== args
-f prog.awk
=== file prog.awk
BEGIN { x = }
BEGIN { x = print }
BEGIN { f g = 1 }
BEGIN { "s" "t" = 1 }
=== stderr
vole: prog.awk: line 1: syntax error at or near }
vole: prog.awk: line 2: syntax error at or near print
vole: prog.awk: line 3: syntax error at or near =
vole: prog.awk: line 4: syntax error at or near =
=== status
1

### more tokens: a number, a built-in name, a redirection, an increment
=== args
-f prog.awk
=== file prog.awk
BEGIN { 1 = 2 }
BEGIN { x = substr }
BEGIN { print > > "f" }
BEGIN { ++ ++ }
=== stderr
vole: prog.awk: line 1: syntax error at or near =
vole: prog.awk: line 2: syntax error at or near }
vole: prog.awk: line 3: syntax error at or near >
vole: prog.awk: line 4: syntax error at or near ++
=== status
1

### a regular expression, a malformed number and unexpected characters
=== args
-f prog.awk
=== file prog.awk
function f(/re/) { }
BEGIN { x = 1e+ }
BEGIN { x = 1 @ 2 }
BEGIN { x = 1  2 }
=== stderr
vole: prog.awk: line 1: syntax error at or near /re/
vole: prog.awk: line 2: syntax error in decimal constant 1e+
vole: 3: unexpected character '@'
vole: 4: unexpected character 0x01
=== status
1

### the fifth compile error ends the run at once
=== args
-f prog.awk
=== file prog.awk
BEGIN { a = = 1 }
BEGIN { b = = 1 }
BEGIN { c = = 1 }
BEGIN { d = = 1 }
BEGIN { e = = 1 }
BEGIN { f = = 1 }
=== stderr
vole: prog.awk: line 1: syntax error at or near =
vole: prog.awk: line 2: syntax error at or near =
vole: prog.awk: line 3: syntax error at or near =
vole: prog.awk: line 4: syntax error at or near =
vole: prog.awk: line 5: syntax error at or near =
=== status
1

### unexpected characters thrown away by error recovery count as errors: endless ones end at the fifth
A program of nothing but NUL bytes (-f /dev/zero) was read forever after its first report
(issue 21); each such character is an error of its own, so the fifth ends translation.
=== args
-f /dev/zero
=== stderr
vole: 1: unexpected character 0x00
vole: 1: unexpected character 0x00
vole: 1: unexpected character 0x00
vole: 1: unexpected character 0x00
vole: 1: unexpected character 0x00
=== status
1

### unexpected characters in a row are errors each, counted with the others
=== args
-f prog.awk
=== file prog.awk
BEGIN { x = = 1 }
BEGIN { x = 1 @ `~ }
BEGIN { @@@ }
BEGIN { y = = 1 }
=== stderr
vole: prog.awk: line 1: syntax error at or near =
vole: 2: unexpected character '@'
vole: 2: unexpected character '`'
vole: 3: unexpected character '@'
vole: 3: unexpected character '@'
=== status
1

### after recovery from a syntax error the rest of the program is still checked
=== args
-f prog.awk
=== file prog.awk
BEGIN { x = ; y = 1; next }
1 2 3 = { print 1 }
END { return }
BEGIN { print "never" }
=== stderr
vole: prog.awk: line 1: syntax error at or near ;
vole: prog.awk: line 1: improper use of next
vole: prog.awk: line 2: syntax error at or near =
vole: prog.awk: line 3: return outside function body
=== status
1

### a line break between BEGIN and its "{" is a syntax error
=== args
-f prog.awk
=== file prog.awk
BEGIN
{ print 1 }
=== stderr
vole: prog.awk: line 1: syntax error at or near end of line
=== status
1

### statements in the wrong place
=== args
-f prog.awk
=== file prog.awk
BEGIN { next }
END { next }
function f() { next }
{ return 1 }
BEGIN { print "never" }
=== stderr
vole: prog.awk: line 1: improper use of next
vole: prog.awk: line 2: improper use of next
vole: prog.awk: line 3: improper use of next
vole: prog.awk: line 4: return outside function body
=== status
1

### break outside a loop
=== args
'BEGIN { if (1) break }'
=== stderr
vole: line 1: break statement outside of loop
=== status
1

### continue outside a loop, after a loop has closed
=== args
'{ while (1) break; continue }'
=== stderr
vole: line 1: continue statement outside of loop
=== status
1

### break and continue inside loops of every kind are accepted
=== args
'BEGIN { while (1) break; for (;;) { if (i++) break; continue }; do break; while (1); for (k in A) continue; print i }'
=== stdout
2

### argument counts of built-in functions and printf
=== args
-f prog.awk
=== file prog.awk
BEGIN { substr("abc") }
BEGIN { x = index("a", "b", "c") + rand(1) }
BEGIN { printf }
BEGIN { printf() > "f" }
=== stderr
vole: prog.awk: line 1: wrong number of arguments in call to substr
vole: prog.awk: line 2: wrong number of arguments in call to index
vole: prog.awk: line 2: wrong number of arguments in call to rand
vole: prog.awk: line 3: no arguments in call to printf
vole: prog.awk: line 4: no arguments in call to printf
=== status
1

### names used as scalar and as array
=== args
-f prog.awk
=== file prog.awk
BEGIN { A[1] = 1; A = 2 }
BEGIN { s = 1; s[1] = 2; if (1 in s) x = 1 }
BEGIN { for (A in s) x = 1 }
=== stderr
vole: prog.awk: line 1: illegal reference to array A
vole: prog.awk: line 2: illegal reference to variable s
vole: prog.awk: line 2: illegal reference to variable s
vole: prog.awk: line 3: illegal reference to array A
vole: prog.awk: line 3: illegal reference to variable s
=== status
1

### a program nested deeper than the parser's stack is a syntax error
=== args
-f prog.awk
=== file prog.awk
=== repeat 250 ( joined "" as OPEN
=== repeat 250 ) joined "" as CLOSE
BEGIN { x = OPEN1CLOSE }
=== stderr
vole: prog.awk: line 1: syntax error at or near (
=== status
1

### nesting well below the stack's depth is accepted
=== args
-f prog.awk
=== file prog.awk
=== repeat 150 ( joined "" as OPEN
=== repeat 150 ) joined "" as CLOSE
BEGIN { x = OPEN1CLOSE; print x }
=== stdout
1

### string constants thrown away by the recovery are released (the leak check is on)
=== args
-f prog.awk
=== env
ASAN_OPTIONS=exitcode=86:detect_leaks=1
=== file prog.awk
BEGIN "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" { }
BEGIN { x = 1 "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" = 2 }
function f("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa") { }
BEGIN { x = 2.5 2.5 = 1 }
=== stderr
vole: prog.awk: line 1: syntax error at or near aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
vole: prog.awk: line 2: syntax error at or near =
vole: prog.awk: line 3: syntax error at or near aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
vole: prog.awk: line 4: syntax error at or near =
=== status
1

### a string constant dropped just before a runaway string ends the run is released too
=== args
-f prog.awk
=== env
ASAN_OPTIONS=exitcode=86:detect_leaks=1
=== file prog.awk
BEGIN "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" ; x = "
=== stderr
vole: prog.awk: line 1: syntax error at or near aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
vole: prog.awk: line 1: runaway string constant " ...
=== status
1

### blocks nested deeper than the parser's stack are a syntax error
=== args
-f prog.awk
=== file prog.awk
=== repeat 250 { joined "" as OPEN
=== repeat 250 } joined "" as CLOSE
BEGIN OPEN print 1 CLOSE
=== stderr
vole: prog.awk: line 1: syntax error at or near {
=== status
1

### so are if statements nested that deep: the message is taken from the current token
=== args
-f prog.awk
=== file prog.awk
=== repeat 250 "if (1)" joined " " as NESTED
BEGIN { NESTED print 1 }
=== stderr
vole: prog.awk: line 1: syntax error at or near )
=== status
1

### an else-if chain of 60 fits in the parser's stack
=== args
-f prog.awk
=== file prog.awk
BEGIN { x = 59
if (x == 0) print 0
else if (x == 1) print 1
else if (x == 2) print 2
else if (x == 3) print 3
else if (x == 4) print 4
else if (x == 5) print 5
else if (x == 6) print 6
else if (x == 7) print 7
else if (x == 8) print 8
else if (x == 9) print 9
else if (x == 10) print 10
else if (x == 11) print 11
else if (x == 12) print 12
else if (x == 13) print 13
else if (x == 14) print 14
else if (x == 15) print 15
else if (x == 16) print 16
else if (x == 17) print 17
else if (x == 18) print 18
else if (x == 19) print 19
else if (x == 20) print 20
else if (x == 21) print 21
else if (x == 22) print 22
else if (x == 23) print 23
else if (x == 24) print 24
else if (x == 25) print 25
else if (x == 26) print 26
else if (x == 27) print 27
else if (x == 28) print 28
else if (x == 29) print 29
else if (x == 30) print 30
else if (x == 31) print 31
else if (x == 32) print 32
else if (x == 33) print 33
else if (x == 34) print 34
else if (x == 35) print 35
else if (x == 36) print 36
else if (x == 37) print 37
else if (x == 38) print 38
else if (x == 39) print 39
else if (x == 40) print 40
else if (x == 41) print 41
else if (x == 42) print 42
else if (x == 43) print 43
else if (x == 44) print 44
else if (x == 45) print 45
else if (x == 46) print 46
else if (x == 47) print 47
else if (x == 48) print 48
else if (x == 49) print 49
else if (x == 50) print 50
else if (x == 51) print 51
else if (x == 52) print 52
else if (x == 53) print 53
else if (x == 54) print 54
else if (x == 55) print 55
else if (x == 56) print 56
else if (x == 57) print 57
else if (x == 58) print 58
else if (x == 59) print 59
else print "none"
}
=== stdout
59

### an else-if chain too long for the parser's stack
=== args
-f prog.awk
=== file prog.awk
BEGIN { x = 69
if (x == 0) print 0
else if (x == 1) print 1
else if (x == 2) print 2
else if (x == 3) print 3
else if (x == 4) print 4
else if (x == 5) print 5
else if (x == 6) print 6
else if (x == 7) print 7
else if (x == 8) print 8
else if (x == 9) print 9
else if (x == 10) print 10
else if (x == 11) print 11
else if (x == 12) print 12
else if (x == 13) print 13
else if (x == 14) print 14
else if (x == 15) print 15
else if (x == 16) print 16
else if (x == 17) print 17
else if (x == 18) print 18
else if (x == 19) print 19
else if (x == 20) print 20
else if (x == 21) print 21
else if (x == 22) print 22
else if (x == 23) print 23
else if (x == 24) print 24
else if (x == 25) print 25
else if (x == 26) print 26
else if (x == 27) print 27
else if (x == 28) print 28
else if (x == 29) print 29
else if (x == 30) print 30
else if (x == 31) print 31
else if (x == 32) print 32
else if (x == 33) print 33
else if (x == 34) print 34
else if (x == 35) print 35
else if (x == 36) print 36
else if (x == 37) print 37
else if (x == 38) print 38
else if (x == 39) print 39
else if (x == 40) print 40
else if (x == 41) print 41
else if (x == 42) print 42
else if (x == 43) print 43
else if (x == 44) print 44
else if (x == 45) print 45
else if (x == 46) print 46
else if (x == 47) print 47
else if (x == 48) print 48
else if (x == 49) print 49
else if (x == 50) print 50
else if (x == 51) print 51
else if (x == 52) print 52
else if (x == 53) print 53
else if (x == 54) print 54
else if (x == 55) print 55
else if (x == 56) print 56
else if (x == 57) print 57
else if (x == 58) print 58
else if (x == 59) print 59
else if (x == 60) print 60
else if (x == 61) print 61
else if (x == 62) print 62
else if (x == 63) print 63
else if (x == 64) print 64
else if (x == 65) print 65
else if (x == 66) print 66
else if (x == 67) print 67
else if (x == 68) print 68
else if (x == 69) print 69
else print "none"
}
=== stderr
vole: prog.awk: line 65: syntax error at or near end of line
=== status
1

### constants in loop conditions, steps and range patterns translated after an error are released
=== args
-f prog.awk
=== env
ASAN_OPTIONS=exitcode=86:detect_leaks=1
=== file prog.awk
BEGIN { A[1] = 1; A = 2 }
x == "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq", y == "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq" { z = 1 }
BEGIN { while ("qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq" x) y = 1; for (; x "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq"; x = "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq") y = 1; do y = 1; while (x "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq") }
=== stderr
vole: prog.awk: line 1: illegal reference to array A
=== status
1

### so are those of conditions and steps moved aside before an error in the loop body
=== args
-f prog.awk
=== env
ASAN_OPTIONS=exitcode=86:detect_leaks=1
=== file prog.awk
BEGIN { A[1] = 1; while ("qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq" x) for (; "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq" y; z = "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq") A = 2 }
=== stderr
vole: prog.awk: line 1: illegal reference to array A
=== status
1

### a "(" thrown away with a whole program item is not counted as open afterwards
=== args
-f prog.awk
=== file prog.awk
(1 { print 1 }
BEGIN { x = }
1 = ( (
{ print 1 }
BEGIN { y = }
=== stderr
vole: prog.awk: line 1: syntax error at or near {
vole: prog.awk: line 2: syntax error at or near }
vole: prog.awk: line 3: syntax error at or near =
vole: prog.awk: line 5: syntax error at or near }
=== status
1

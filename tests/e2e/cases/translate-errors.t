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
BEGIN { x = length }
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
BEGIN { x = ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1)))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))) }
=== stderr
vole: prog.awk: line 1: syntax error at or near (
=== status
1

### nesting well below the stack's depth is accepted
=== args
-f prog.awk
=== file prog.awk
BEGIN { x = ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1)))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))); print x }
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

Limits of the code blocks.

### main code of exactly 4096 words with its two last words fits
=== args
-f prog.awk
=== stdin
a
=== file prog.awk
=== repeat 682
{ x = 1 }
{ next }
END { print x }
=== stdout
1

### one word more is over the MAIN code limit
=== args
-f prog.awk
=== stdin
a
=== file prog.awk
=== repeat 682
{ x = 1 }
{ next }
{ next }
END { print x }
=== stderr
vole: program limit exceeded: MAIN code size=4096
=== status
1

### BEGIN code of 4096 words fits, counted over all BEGIN sections
=== args
-f prog.awk
=== file prog.awk
BEGIN {
=== repeat 682
x = 1
x
}
END { print "end" }
BEGIN { exit }
=== stdout
end

### one word more is over the BEGIN code limit
=== args
-f prog.awk
=== file prog.awk
BEGIN {
=== repeat 682
x = 1
x
}
BEGIN { exit; exit }
=== stderr
vole: program limit exceeded: BEGIN code size=4096
=== status
1

### END code over 4096 words
=== args
-f prog.awk
=== file prog.awk
END {
=== repeat 683
x = 1
}
=== stderr
vole: program limit exceeded: END code size=4096
=== status
1

### a function body of 4095 words with its ret0 fits
=== args
-f prog.awk
=== file prog.awk
function f() {
=== repeat 682
x = 1
return; return
}
BEGIN { f(); print "ran" }
=== stdout
ran

### one word more is over the function code size
=== args
-f prog.awk
=== file prog.awk
function f() {
=== repeat 682
x = 1
return; return; return
}
=== stderr
vole: program limit exceeded: function code size size=4096
=== status
1

### a function may have 255 parameters
=== args
-f prog.awk
=== file prog.awk
=== repeat 255 p{i} joined ", " as PARAMS
function f(PARAMS) { p254[1] = 1; return p0 + 1 }
BEGIN { print f(1) }
=== stdout
2

### a 256th parameter is over the limit: a parameter's slot number has 8 bits
=== args
-f prog.awk
=== file prog.awk
=== repeat 256 p{i} joined ", " as PARAMS
function f(PARAMS) { return p255 }
=== stderr
vole: program limit exceeded: function parameters size=255
=== status
1

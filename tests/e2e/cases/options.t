Command-line options, usage errors and the version report.

### version banner and compiled limits
=== args
-W version
=== stdout
vole 1.1.1LMDOS Feb 1992, a pattern-scanning language interpreter

=== stdout.small
vole 1.1.1SMDOS Feb 1992, a pattern-scanning language interpreter

=== status
0
=== stderr
compiled limits:
largest field      32767
sprintf buffer      1020
=== stderr.small
compiled limits:
largest field       1023
sprintf buffer       400

### version attached and lower case, later arguments not examined
=== args
-Wv -q
=== stderr-has
compiled limits:
=== stdout
vole 1.1.1LMDOS Feb 1992, a pattern-scanning language interpreter

=== stdout.small
vole 1.1.1SMDOS Feb 1992, a pattern-scanning language interpreter

=== status
0

### -f without a value
=== args
-f
=== stderr
vole: option -f lacks argument
=== status
1

### -W, -F and -v without a value
=== args
-v
=== stderr
vole: option -v lacks argument
=== status
1

### unknown letter alone
=== args
-q
=== stderr
vole: not an option: -q
=== status
1

### unknown letter with a value
=== args
-q 'BEGIN { }'
=== stderr
vole: not an option: -q
=== status
1

### long option
=== args
--help 'BEGIN { }'
=== stderr
vole: not an option: --help
=== status
1

### no program at all
=== args
=== stderr
vole: no program
=== status
1

### lone dash before any -f
=== args
- data
=== stderr
vole: no program
=== status
1

### only -- and nothing after
=== args
--
=== stderr
vole: no program
=== status
1

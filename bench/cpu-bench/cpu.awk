# CPU-bound interpreter benchmark: no input, everything in BEGIN.
# Two million passes of arithmetic, comparisons, string concatenation and array updates with
# integer and text subscripts, then a for-in walk over the arrays.
BEGIN {
    for (i = 0; i < 2000000; i++) {
        x = (i * 7 + 3) % 1000
        sum += x / 2 - (i % 3)
        a[x] += i % 13
        key = "k" (i % 5000)
        b[key]++
        if (i % 100 == 0) {
            s = s "x" x
            if (length(s) > 60) s = ""
        }
    }
    n = 0
    for (k in b) n += b[k]
    m = 0
    for (k in a) m += a[k]
    printf "%.0f %.0f %.0f %s\n", sum, n, m, s
}

# One piece of the input, lines of "key value", gives for each key that it holds its count and
# the sum of its values: key TAB count TAB sum. Run on the whole input it gives the totals.
{ n[$1]++; s[$1] += $2 }
END { for (k in n) print k "\t" n[k] "\t" s[k] }

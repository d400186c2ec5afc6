# Adds up the partial counts and sums that map.awk printed for the pieces, key by key.
BEGIN { FS = "\t" }
{ n[$1] += $2; s[$1] += $3 }
END { for (k in n) print k "\t" n[k] "\t" s[k] }

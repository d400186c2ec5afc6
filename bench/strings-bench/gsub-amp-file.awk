# gsub with an "&" replacement and an anchored expression on every record of fields.txt,
# printed to a file with ">" (the name comes from -v out=...).
{
    gsub(/[0-9]+\.[0-9]+/, "<&>")
    gsub(/^[a-z]/, "#")
    print > out
}

# toupper of every record of words.txt, printed.
{ print toupper($0) }

# fish completion for rectangle
complete -c rectangle -f
complete -c rectangle -o s1 -l s1 -x -d 'first side length (default 3)'
complete -c rectangle -o s2 -l s2 -x -d 'second side length (default 2)'
complete -c rectangle -s h -l help -d 'print the help listing'

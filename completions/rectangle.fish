# fish completion for rectangle

# Where the cursor stands for the command's parse: "options" while it still
# reads options, "value" on the side length after -s1 and the like, and
# "stopped" after the first argument that is not an option, a lone "-" or
# "--". After that the command ignores its arguments, and file names are
# offered as for any command.
function __rectangle_state
    set -l words (commandline -opc)
    set -e words[1]
    while set -q words[1]
        switch $words[1]
            case -s1 -s2 --s1 --s2
                if not set -q words[2]
                    echo value
                    return
                end
                set -e words[1..2]
            case - --
                echo stopped
                return
            case '-*'
                set -e words[1]
            case '*'
                echo stopped
                return
        end
    end
    echo options
end

# No file names for a side length, nor where an option may come: an empty
# word or one that begins with "-". A word that does not is the first
# argument the command ignores.
function __rectangle_no_files
    switch (__rectangle_state)
        case value
            return 0
        case options
            string match -q -r -- '^(-.*)?$' (commandline -ct)
        case '*'
            return 1
    end
end

# No file names unless a condition asks for them: fish tests no condition
# while it makes an autosuggestion, so a file name there would come from
# an unconditional default.
complete -c rectangle -f
complete -c rectangle -n 'not __rectangle_no_files' -F
complete -c rectangle -n 'test (__rectangle_state) = options' -o s1 -l s1 -x -d 'first side length (default 3)'
complete -c rectangle -n 'test (__rectangle_state) = options' -o s2 -l s2 -x -d 'second side length (default 2)'
complete -c rectangle -n 'test (__rectangle_state) = options' -s h -l help -d 'print the help listing'

# An empty word where options are read offers them too, as in bash and zsh:
# fish by itself offers options only for a word that begins with "-".
function __rectangle_empty_option_word
    test (__rectangle_state) = options; and test -z (commandline -ct)
end
complete -c rectangle -n __rectangle_empty_option_word -a '-s1 --s1' -d 'first side length (default 3)'
complete -c rectangle -n __rectangle_empty_option_word -a '-s2 --s2' -d 'second side length (default 2)'
complete -c rectangle -n __rectangle_empty_option_word -a '-h --help' -d 'print the help listing'

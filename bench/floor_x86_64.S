# The physical floor of a report run on x86-64 Linux: the two lines of
# `rectangle -s1 4 -s2 5`, one write call each, then exit. No C library, no
# relocation, no reading of the arguments: nothing any program could leave
# out.
        .section .rodata
area:
        .ascii "pinta-ala 20\n"
perimeter:
        .ascii "piiri 18\n"

        .text
        .globl _start
_start:
        mov     $1, %eax                # write(1, area, 13)
        mov     $1, %edi
        lea     area(%rip), %rsi
        mov     $13, %edx
        syscall
        mov     $1, %eax                # write(1, perimeter, 9)
        mov     $1, %edi
        lea     perimeter(%rip), %rsi
        mov     $9, %edx
        syscall
        mov     $231, %eax              # exit_group(0)
        xor     %edi, %edi
        syscall

        .section .note.GNU-stack, "", @progbits

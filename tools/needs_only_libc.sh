# Sourced by the check scripts: what a binary linked to the C library
# dynamically may need. The C library and, where the stack protector's
# guard lives in the loader, the loader (ld-linux*.so.N; ld.so.1 on MIPS,
# ld64.so.N on s390x and ppc64el): no other shared library.
# shellcheck shell=bash
needs_only_libc() {  # binary
  ! readelf -dW "$1" | awk '/NEEDED/ { print $NF }' |
    grep -qvE '^\[(libc\.so\.6|(ld-linux[-a-z0-9_.]*|ld|ld64)\.so\.[0-9]+)\]$'
}

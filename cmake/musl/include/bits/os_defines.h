// Operating-system settings of the C++ library's headers, for a build on
// musl. The system's copy, written for the GNU C library, tests that
// library's version macros, which musl does not define. The command uses
// only header-only parts of the C++ library and needs no setting here.
#ifndef RECTANGLE_MUSL_OS_DEFINES_H
#define RECTANGLE_MUSL_OS_DEFINES_H
#endif

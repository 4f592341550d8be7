/* The yardstick for start-up cost: the least a C program can do to read the
 * two sides with strtoll and print the same two lines. No diagnostics, no
 * help, wrapping arithmetic. Built with the command's flags and link mode
 * (bench/CMakeLists.txt). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv) {
  long long s1 = 3, s2 = 2;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "-s1") == 0) s1 = strtoll(argv[i + 1], NULL, 0);
    else if (strcmp(argv[i], "-s2") == 0) s2 = strtoll(argv[i + 1], NULL, 0);
    else break;
  }
  printf("pinta-ala %lld\n", s1 * s2);
  printf("piiri %lld\n", s1 * 2 + s2 * 2);
  return 0;
}

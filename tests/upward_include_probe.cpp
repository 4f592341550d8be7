// Built only by the includes_follow_the_flow test, once for each stage of
// the command's code, with what that stage is built with: the header named
// belongs to the stage above it, out of its reach, so this include must not
// compile.
#include RECTANGLE_UPWARD_HEADER

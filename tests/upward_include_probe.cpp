// Built only by the includes_follow_the_flow test, with what the command's
// main routine is built with: the platform's headers are out of its reach,
// so this include must not compile.
#include "platform/write_fully.hpp"

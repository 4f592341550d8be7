// Built only by the cxx_runtime_is_not_linked test: one call into the C++
// runtime that no optimizer can remove, linked exactly as the command is.
// The link must fail.
#include <new>

int main() { return std::get_new_handler() == nullptr ? 0 : 1; }

// Replaces the global allocation functions of the unit test program, so that
// a test can tell whether the code it calls allocates. The other forms of
// operator new and delete in the C++ library forward to these.
#include "tests/support/allocation_counter.hpp"

#include <cstdlib>
#include <new>

namespace {

bool g_counting = false;
std::size_t g_count = 0;

void* allocate(std::size_t size) {
  if (g_counting) ++g_count;
  if (void* pointer = std::malloc(size == 0 ? 1 : size)) return pointer;
  std::abort();  // the tests are built without exceptions: out of memory, a test program ends
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* pointer) noexcept { std::free(pointer); }
void operator delete[](void* pointer) noexcept { std::free(pointer); }
void operator delete(void* pointer, std::size_t /*size*/) noexcept { std::free(pointer); }
void operator delete[](void* pointer, std::size_t /*size*/) noexcept { std::free(pointer); }

namespace rectangle::testing_support {

AllocationCounter::AllocationCounter() {
  g_count = 0;
  g_counting = true;
}

AllocationCounter::~AllocationCounter() { g_counting = false; }

std::size_t AllocationCounter::count() const { return g_count; }

}  // namespace rectangle::testing_support

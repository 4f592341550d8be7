#pragma once

#include <cstddef>

namespace rectangle::testing_support {

// Counts the calls to operator new made while an instance is alive. The
// test program replaces the global allocation functions to do so.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::size_t count() const;
};

}  // namespace rectangle::testing_support

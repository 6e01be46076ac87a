#pragma once

#include <cstring>

#include "tests/support/Test.h"

// A virtual operation's position in its table. GCC keeps the offset, plus one, in the first word
// of the member pointer.
template <class Operation>
int SlotOf(Operation operation) {
  UINT_PTR offsetPlusOne = 0;
  std::memcpy(&offsetPlusOne, &operation, sizeof offsetPlusOne);
  return static_cast<int>(offsetPlusOne / sizeof(void*));
}

struct SlotRow {
  const char* name;
  int actual;
  int expected;
};

#define SLOT(operation, position)            \
  SlotRow {                                  \
#operation, SlotOf(&operation), position \
  }

// For an interface that starts with a virtual destructor, to which GCC gives two entries.
#define SLOT_AFTER_DESTRUCTOR(operation, position) \
  SlotRow {                                        \
#operation, SlotOf(&operation) - 1, position   \
  }

inline void ExpectSlots(std::initializer_list<SlotRow> rows) {
  for (const SlotRow& row : rows) {
    EXPECT_EQ(row.actual, row.expected) << row.name;
  }
}

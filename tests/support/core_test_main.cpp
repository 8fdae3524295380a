#include <gtest/gtest.h>

#include "common/number_format.h"

// Every test sees Italian separators, whatever the machine's locale.
int main(int argc, char** argv) {
  quarvel::SetNumberSeparators(quarvel::ItalianSeparators());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

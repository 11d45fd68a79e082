// The main of every Windows test program. Standard output is switched to binary first: in text
// mode the run time writes "\r\n", and the test lists that CTest reads back through Wine would
// carry a "\r" in every name.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

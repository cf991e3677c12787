// The one test main: every test runs offscreen inside the program's own Qt
// application (with its error boundary), so widget and painting code can be
// exercised without a display.
#include "app/frontera.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  AplicacionQt app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The test main of the rules' tests: a Qt application without widgets,
// offscreen, as the rules need no more (fonts and painting for the reports).
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

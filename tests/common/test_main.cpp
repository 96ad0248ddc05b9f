#include <gtest/gtest.h>

#include <QApplication>

// Every test executable gets a QApplication on the offscreen platform, so widget tests
// and tests of non-widget code share one main and run without a display.
int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

#pragma once
// The one check that a widget test left no window of its own open. Call it from TearDown, so it
// runs even when an assertion ended the test early.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

inline void ExpectNoWindowLeftOpen() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible())
      ADD_FAILURE() << "window left open: " << w->metaObject()->className() << " \""
                    << w->objectName().toStdString() << "\"";
}

// A widget test that ends with that check.
class WidgetTest : public ::testing::Test {
protected:
  void TearDown() override { ExpectNoWindowLeftOpen(); }
};

#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

// Widget tests end with no window of theirs still open.
class WidgetTest : public ::testing::Test {
protected:
  void TearDown() override {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->isVisible())
        ADD_FAILURE() << "window left open: " << w->metaObject()->className() << " \""
                      << w->objectName().toStdString() << "\"";
  }
};

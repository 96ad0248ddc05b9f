#pragma once
// A small demo database in a fresh program directory, the shared connection object pointed at
// it, and scripted dialogs.
#include <gtest/gtest.h>

#include <QFile>

#include "db_dll.h"
#include "demo_database.h"
#include "qt_gtest.h"
#include "scoped_end_program.h"
#include "scripted_dialogs.h"
#include "temp_program_dir.h"

// Scripted dialogs that run an action when a message containing a text appears (the operator
// doing something before answering).
class ActingDialogs : public ui::testing::ScriptedDialogs {
public:
  std::function<void(const QString &)> onMessage;
  int MsgBox(const QString &prompt, int style, const QString &title) override {
    if (onMessage) onMessage(prompt);
    return ScriptedDialogs::MsgBox(prompt, style, title);
  }
};

class DbTest : public ::testing::Test {
protected:
  void SetUp() override {
    demo::Options options;
    options.documentos = 20;
    options.hoy = QDate(2026, 3, 15);
    demo::CreateDemoDatabase(dir.file(QStringLiteral("DEMO.db")), options);
  }
  void TearDown() override { db::ReleaseSharedConnection(); }

  // Fills the shared connection object for the demo database as the start-up would.
  db::DB_Dll &shared(const QString &user = QStringLiteral("ADMIN")) {
    db::DB_Dll &cn = db::SharedConnection();
    cn.gServidor = QStringLiteral("SQLITE");
    cn.gDBName = QStringLiteral("DEMO");
    cn.gUsuario = user;
    cn.gUserPassWord = QString();
    return cn;
  }
  db::DB_Dll &opened(const QString &user = QStringLiteral("ADMIN")) {
    db::DB_Dll &cn = shared(user);
    cn.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_TRUE(cn.gOpenFlag);
    return cn;
  }

  TempProgramDir dir;
  ActingDialogs dialogs;
};

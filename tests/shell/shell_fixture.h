#pragma once
// A fresh program directory with a small demo database, every process-wide value at its start
// value and scripted dialogs (an unexpected dialog fails the test).
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "db_dll.h"
#include "demo_database.h"
#include "qt_gtest.h"
#include "scripted_dialogs.h"
#include "settings.h"
#include "startup.h"
#include "temp_program_dir.h"

inline const QString kDemoParams = QStringLiteral(
    "@Server=SQLITE; @DbName=DEMO; @Usuario=ADMIN; @Password=; @UsuarioLogeado=ADMIN; @Caja=1;");

class ShellTest : public ::testing::Test {
protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    db::ReleaseSharedConnection();
    shell::ReleaseEstadisticasConnection();
    shell::ResetGlobals();
    shell::ResetSettings();
    db::SetConfidencialidad(false);
  }

  void MakeDemo() {
    demo::Options options;
    options.documentos = 5;
    options.semilla = 7;
    options.hoy = QDate(2024, 5, 31);
    demo::CreateDemoDatabase(dir.file(QStringLiteral("DEMO.db")), options);
  }

  void WriteIni(const QByteArray &contents) {
    QFile f(dir.file(QStringLiteral("CN000pr.INI")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
  }

  void Start(const QString &params = kDemoParams) {
    QString cadena;
    shell::IniciarAplicacion(false, params, cadena, 3);
  }

  // Runs a statement on the open shared connection.
  static void Exec(QString sql) { db::SharedConnection().EjecutaConsultaSQL(sql); }

  TempProgramDir dir;
  ui::testing::ScriptedDialogs dialogs;
};

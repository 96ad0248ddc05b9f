#pragma once
// FrmCEC on a small demo database in a fresh program directory, with scripted dialogs. Every test
// ends with no window left open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <memory>

#include "connection.h"
#include "db_dll.h"
#include "demo_database.h"
#include "frm_cec.h"
#include "list_view.h"
#include "no_window_left.h"
#include "qt_gtest.h"
#include "recordset.h"
#include "regional_settings.h"
#include "scoped_end_program.h"
#include "scripted_dialogs.h"
#include "settings.h"
#include "startup.h"
#include "temp_program_dir.h"
#include "variant_util.h"

inline const QString kDemoParams = QStringLiteral(
    "@Server=SQLITE; @DbName=DEMO; @Usuario=ADMIN; @Password=; @UsuarioLogeado=ADMIN; @Caja=1;");

class FrmCecTest : public ::testing::Test {
protected:
  void SetUp() override {
    maker::SetRegionalLocale(QLocale::c());
    shell::ResetGlobals();
    shell::ResetSettings();
    demo::Options options;
    options.documentos = 80;
    options.hoy = QDate(2026, 3, 15);
    demo::CreateDemoDatabase(dir.file(QStringLiteral("DEMO.db")), options);
  }

  void TearDown() override {
    if (form) {
      // Ticks left by a test are not the close's question to ask here.
      form->ListView1->items()->setAllChecked(false);
      form->ListView2->items()->setAllChecked(true);
      form->close();
    }
    form.reset();
    db::ReleaseSharedConnection();
    shell::ReleaseEstadisticasConnection();
    maker::UseSystemLocale();
    ExpectNoWindowLeftOpen();
  }

  FrmCEC &loaded() {
    form = std::make_unique<FrmCEC>();
    form->Parametros = kDemoParams;
    form->Form_Load();
    return *form;
  }

  // Rows of a statement run on the program's connection, as texts.
  static QList<QStringList> Query(const QString &sql) {
    QList<QStringList> rows;
    db::RecordsetPtr rs = db::SharedConnection().gCnn()->Execute(sql);
    if (!rs || rs->State() == 0) return rows;
    while (!rs->Eof()) {
      QStringList row;
      for (int i = 0; i < rs->Fields().Count(); ++i) row << runtime::TextOf(rs->Fields().Item(i).Value());
      rows << row;
      rs->MoveNext();
    }
    return rows;
  }
  static void Execute(const QString &sql) { db::SharedConnection().gCnn()->Execute(sql); }
  // Closing the window releases the connection object: a test that looks at the database
  // afterwards opens it again.
  static void Reconnect() {
    QString cadena;
    shell::IniciarAplicacion(false, kDemoParams, cadena, 3);
  }

  TempProgramDir dir;
  ui::testing::ScriptedDialogs dialogs;
  ui::testing::ScopedEndProgram end;
  std::unique_ptr<FrmCEC> form;
};

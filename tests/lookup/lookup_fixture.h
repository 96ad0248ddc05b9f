#pragma once
// The pickers on a small demo database in a fresh program directory, with scripted dialogs and
// scripted picks: a test queues what the operator does once the picker is up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "connection.h"
#include "db_dll.h"
#include "demo_database.h"
#include "lib_cls_cons3.h"
#include "lib_frm_cons3.h"
#include "list_view.h"
#include "qt_gtest.h"
#include "recordset.h"
#include "regional_settings.h"
#include "scripted_dialogs.h"
#include "settings.h"
#include "startup.h"
#include "temp_program_dir.h"
#include "variant_util.h"

inline const QString kDemoParams = QStringLiteral(
    "@Server=SQLITE; @DbName=DEMO; @Usuario=ADMIN; @Password=; @UsuarioLogeado=ADMIN; @Caja=1;");

class LookupTest : public ::testing::Test {
protected:
  void SetUp() override {
    maker::SetRegionalLocale(QLocale::c());
    ResetAll();
  }

  void TearDown() override {
    ResetAll();
    maker::UseSystemLocale();
    for (QWidget *w : QApplication::topLevelWidgets())
      EXPECT_FALSE(w->isVisible()) << "window left open: " << w->objectName().toStdString();
  }

  static void ResetAll() {
    lookup::ReleaseConsultas();
    db::ReleaseSharedConnection();
    shell::ReleaseEstadisticasConnection();
    shell::ResetGlobals();
    shell::ResetSettings();
  }

  // The demo database, opened as the program opens it.
  void Open() {
    demo::Options options;
    options.documentos = 5;
    options.semilla = 7;
    options.hoy = QDate(2026, 3, 15);
    demo::CreateDemoDatabase(dir.file(QStringLiteral("DEMO.db")), options);
    QString cadena;
    shell::IniciarAplicacion(false, kDemoParams, cadena, 3);
    ASSERT_TRUE(db::SharedConnection().gOpenFlag);
  }

  static void Exec(QString sql) { db::SharedConnection().EjecutaConsultaSQL(sql); }
  static QList<QStringList> Query(const QString &sql) {
    QList<QStringList> rows;
    db::RecordsetPtr rs = db::SharedConnection().gCnn()->Execute(sql);
    while (rs && rs->State() != 0 && !rs->Eof()) {
      QStringList row;
      for (int i = 0; i < rs->Fields().Count(); ++i) row << runtime::TextOf(rs->Fields().Item(i).Value());
      rows << row;
      rs->MoveNext();
    }
    return rows;
  }

  // What the operator does in the next picker shown; a picker still open afterwards is cancelled
  // (and the test fails), so a test never hangs.
  static void OnPicker(std::function<void(lookup::Lib_FrmCons3 &)> action) {
    QTimer::singleShot(0, [action] {
      auto *d = qobject_cast<lookup::Lib_FrmCons3 *>(QApplication::activeModalWidget());
      if (!d) {
        ADD_FAILURE() << "no picker shown";
        return;
      }
      action(*d);
      if (d->isVisible()) {
        ADD_FAILURE() << "the picker was left open";
        d->reject();
      }
    });
  }

  // The row whose text is `text`, -1 when none.
  static int RowOf(const ui::ListView &lv, const QString &text, int column = 0) {
    for (int r = 0; r < lv.Count(); ++r)
      if (lv.items()->text(r, column) == text) return r;
    return -1;
  }

  TempProgramDir dir;
  ui::testing::ScriptedDialogs dialogs;
};

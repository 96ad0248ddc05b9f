/*
 * Checks the Control_Acceso row that startup writes for this run and the EGRESO stamp written at
 * exit. Each test works on the database opened by Start() from the error-log fixture. The checks
 * cover how machine, user, program and task are filled in, apostrophe stripping, and the warnings
 * shown when the table is missing or cannot be stamped. The first test needs a release of both
 * connections before a second Start(), so that startup runs again and writes a new row.
 */
#include "access_log.h"

#include <QDateTime>

#include "dialogs.h"
#include "error_log_fixture.h"
#include "error_records.h"
#include "workstation_info.h"

namespace {

class AccessLog : public ErrorLogTest {
protected:
  // The expected machine and program values are the trimmed, upper-cased computer name and the
  // upper-cased executable name.
  static QString Maquina() { return maker::ComputerName().trimmed().toUpper(); }
  static QString Programa() { return shell::NombreEjecutable().toUpper(); }
  static QString Field(qint32 id, const char *field) {
    return Scalar(
        QStringLiteral("SELECT %1 FROM Control_Acceso WHERE Id = %2").arg(QLatin1String(field)).arg(id));
  }
  // An open row of another run, older than this one, as the first row of the table.
  static void OtherOpenRow() {
    // This row has no Egreso, and the exit must leave it that way because it belongs to another
    // run.
    Exec(QStringLiteral(
        "INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario) "
        "VALUES ('OTRA', 'OPERADOR', 'ZDLVCPTE', '', '01/05/2024 08:00', 'OPERADOR')"));
  }
};

TEST_F(AccessLog, StartUpWritesThisRunsRowAndTheExitStampsOnlyIt) {
  MakeDemo();
  // The program's menu entry, so that the task is found.
  const QString programa = shell::NombreEjecutable();
  {
    // The first Start() only prepares the data. Releasing both connections afterwards lets the
    // next Start() run startup again against the prepared table.
    Start();  // opens the connection; its own row is taken away below
    Exec(QStringLiteral("DELETE FROM Control_Acceso"));
    OtherOpenRow();
    Exec(
        QStringLiteral("INSERT INTO TA_MENU (Clave, Nombre, Proceso, Padre, Orden) VALUES ('ZZ1', 'Prueba de "
                       "acceso', 'SHELL:%1', 'VTA', 9)")
            .arg(programa));
    Exec(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ADMIN', 'ZZ1')"));
    db::ReleaseSharedConnection();
    shell::ReleaseEstadisticasConnection();
  }
  // The lower bound is set a minute back so that small clock differences do not fail the check.
  const QDateTime antes = QDateTime::currentDateTime().addSecs(-60);
  Start();
  const qint32 id = shell::gIdAcceso();
  ASSERT_GT(id, 0);
  // The table holds two rows: the other run's open row and the one this run just wrote.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), QStringLiteral("2"));
  EXPECT_EQ(Field(id, "Maquina"), Maquina());
  EXPECT_EQ(Field(id, "Usuario"), QStringLiteral("ADMIN"));
  EXPECT_EQ(Field(id, "Formulario"), Programa());
  // The task is the menu entry's name in upper case, found through the entry whose process is
  // SHELL: followed by this program's name.
  EXPECT_EQ(Field(id, "Tarea"), QStringLiteral("PRUEBA DE ACCESO"));
  EXPECT_EQ(Field(id, "NombreUsuario"), QStringLiteral("ADMIN"));
  const QDateTime ingreso =
      db::SharedConnection()
          .gCnn()
          ->Execute(QStringLiteral("SELECT Ingreso FROM Control_Acceso WHERE Id = %1").arg(id))
          ->Fields()
          .Item(0)
          .Value()
          .toDateTime();
  EXPECT_GE(ingreso, antes);
  EXPECT_LE(ingreso, QDateTime::currentDateTime());
  // EGRESO stays empty until the program exits.
  EXPECT_EQ(Field(id, "EGRESO"), QString());

  // The base name is kept so the check after restarting can confirm the same database was opened
  // again.
  const QString base = db::SharedConnection().gDBName;
  // FinalizarAplicacion stamps this run's row, closes the connection, and sets the access id back
  // to 0.
  shell::FinalizarAplicacion();
  EXPECT_FALSE(db::SharedConnection().gOpenFlag) << "the connection object was released";
  EXPECT_EQ(shell::gIdAcceso(), 0);

  Start();
  ASSERT_EQ(db::SharedConnection().gDBName, base);
  EXPECT_NE(Field(id, "EGRESO"), QString()) << "this run's row is stamped";
  EXPECT_EQ(
      Scalar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE Maquina = 'OTRA' AND EGRESO IS NULL")),
      QStringLiteral("1"))
      << "another run's open row stays open";
  EXPECT_NE(shell::gIdAcceso(), id) << "the new run has its own row";
  EXPECT_EQ(dialogs.shown().size(), 0);
}

// The results depend on the executable, user and base. CN000PR gives "Menu Principal" in any
// letter case. ZDLVcpte gives its own name for the demo user and the supervisor, and an empty task
// for OPERADOR.
TEST_F(AccessLog, TaskWithoutMenuEntry) {
  const struct {
    const char *ejecutable;
    const char *usuario;
    const char *base;
    const char *tarea;
  } cases[] = {
      {"CN000PR", "OPERADOR", "DEMO", "Menu Principal"},
      {"cn000pr", "DEMO", "DEMO", "Menu Principal"},
      {"ZDLVcpte", "demo", "DEMO", "ZDLVcpte"},
      {"ZDLVcpte", "Supervisor Quorvel MC", "DEMO", "ZDLVcpte"},
      {"ZDLVcpte", "OPERADOR", "DEMO", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(shell::TareaSinMenu(QString::fromUtf8(c.ejecutable), QString::fromUtf8(c.usuario),
                                  QString::fromUtf8(c.base)),
              QString::fromUtf8(c.tarea))
        << c.ejecutable << " " << c.usuario;
  // This program's name is its own key.
  EXPECT_EQ(shell::ClavePrograma(QStringLiteral("ZDLVcpte")), QStringLiteral("ZDLVcpte"));
}

TEST_F(AccessLog, NamesAreLoggedWithoutApostrophesAndAUserWithoutTaskGetsNone) {
  MakeDemo();
  Start();
  // A user name with an apostrophe shows how each field handles it.
  db::SharedConnection().gUsuario = QStringLiteral("O'Brien");
  shell::RegistrarAcceso(QStringLiteral("Z'Prueba"));
  const qint32 id = shell::gIdAcceso();
  ASSERT_GT(id, 0);
  // Usuario loses the apostrophe and is upper-cased. NombreUsuario loses it but keeps its case,
  // and the logged-in name keeps the apostrophe.
  EXPECT_EQ(Field(id, "Usuario"), QStringLiteral("OBRIEN"));
  EXPECT_EQ(Field(id, "NombreUsuario"), QStringLiteral("OBrien"));
  EXPECT_EQ(Field(id, "Formulario"), QStringLiteral("ZPRUEBA"));
  EXPECT_EQ(Field(id, "Tarea"), QString());
  EXPECT_EQ(shell::G().gUsuarioLogeado, QStringLiteral("O'Brien"));
  shell::RegistrarSalida();
  EXPECT_NE(Field(id, "EGRESO"), QString());
}

// With the table dropped, the access record fails with error 208. A warning is shown, one row is
// added to AUX_ERR, and the id stays 0.
TEST_F(AccessLog, AMissingAccessTableIsReportedAndTheProgramGoesOn) {
  MakeDemo();
  Start();
  Exec(QStringLiteral("DROP TABLE Control_Acceso"));
  const int errores = Scalar(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt();
  dialogs.expect(QStringLiteral("208 : ")).title(QStringLiteral("Aviso al Operador!"));
  shell::RegistrarAcceso();
  EXPECT_EQ(shell::gIdAcceso(), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt(), errores + 1);
  // Nothing to stamp, nothing asked.
  shell::FinalizarAplicacion();
  EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(AccessLog, AFailingExitStampShowsTheDescription) {
  MakeDemo();
  Start();
  ASSERT_GT(shell::gIdAcceso(), 0);
  // Renaming the table makes the exit stamp fail. The dialog must name the table, offer only OK,
  // and carry the application title.
  Exec(QStringLiteral("ALTER TABLE Control_Acceso RENAME TO Control_Acceso_Viejo"));
  dialogs.expect(QStringLiteral("CONTROL_ACCESO")).style(ui::vbOKOnly).title(ui::AppTitle());
  shell::RegistrarSalida();
  EXPECT_EQ(dialogs.pending(), 0);
}

}  // namespace

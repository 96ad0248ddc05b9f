/*
 * Tests for building the shell's status bar. The fixture builds the demo database, names a
 * QStatusBar and creates its panels, and each test then calls Start before ArmarBarraEstado fills
 * the panels from the session. Panel and Tip read a panel's text and tooltip by key, and Registers
 * lists the register table so a test can tell whether a call inserted a row. Together the tests
 * show that the first call fills every panel and creates a missing register. A later call changes
 * only the message.
 */
#include "status_bar.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QStatusBar>

#include "connection.h"
#include "recordset.h"
#include "shell_fixture.h"
#include "variant_util.h"

namespace {

class StatusBar : public ShellTest {
protected:
  // The panels are created here, before any test calls Start, so every ArmarBarraEstado call in
  // the tests finds them on the fixture's bar.
  void SetUp() override {
    ShellTest::SetUp();
    MakeDemo();
    bar.setObjectName(QStringLiteral("sbStatusBar"));
    shell::CrearPanelesBarraEstado(&bar);
  }

  // Panel and Tip dereference the lookup without a null check, so they may only be used with keys
  // that CrearPanelesBarraEstado created.
  QString Panel(const char *key) const { return shell::PanelBarraEstado(&bar, QLatin1String(key))->text(); }
  QString Tip(const char *key) const { return shell::PanelBarraEstado(&bar, QLatin1String(key))->toolTip(); }

  // Each row comes back as "id|description" in id order, with the id exactly as stored, so a
  // padded id such as "   9" keeps its spaces.
  static QStringList Registers() {
    QStringList rows;
    auto rs = db::SharedConnection().gCnn()->Execute(
        QStringLiteral("SELECT IDCAJAS || '|' || DESCRIPCION FROM TA_CAJAS ORDER BY IDCAJAS"));
    for (; !rs->Eof(); rs->MoveNext()) rows << runtime::TextOf(rs->Fields().Item(0).Value());
    return rows;
  }

  QStatusBar bar;
};

TEST_F(StatusBar, TheFirstCallFillsEveryPanelWithItsTooltip) {
  Start();
  const QString descripcion = db::SharedConnection()
                                  .DatosTabla(QStringLiteral("V_TA_Cajas"), QStringLiteral("1"),
                                              QStringLiteral("Descripcion"), QStringLiteral("IdCajas"))
                                  .toString();
  ASSERT_FALSE(descripcion.isEmpty());
  // The snapshot taken before the call is compared at the end to prove that an existing register
  // is looked up, not inserted again.
  const QStringList before = Registers();
  shell::ArmarBarraEstado(&bar, QStringLiteral("Listo"));
  EXPECT_EQ(Panel("MENSAJE"), QStringLiteral("Listo"));
  EXPECT_EQ(Panel("SERVER"), QStringLiteral("Srv: SQLITE"));
  EXPECT_EQ(Panel("USUARIO"), QStringLiteral("Uid: ADMIN"));
  EXPECT_EQ(Panel("BASEDEDATOS"), QStringLiteral("Db: DEMO"));
  EXPECT_EQ(Panel("CAJA"), QStringLiteral("1 ") + descripcion);
  EXPECT_TRUE(Panel("VERSION").startsWith(QStringLiteral("V.")));
  EXPECT_EQ(Panel("FECHA"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  // The tooltip is checked only for these four panels, and each must equal the panel's text;
  // MENSAJE, VERSION and FECHA have no tooltip check.
  for (const char *key : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"}) EXPECT_EQ(Tip(key), Panel(key)) << key;
  EXPECT_EQ(Registers(), before);  // an existing register is not created again
}

TEST_F(StatusBar, AMissingRegisterIsCreatedFilledToFourCharacters) {
  Start(QStringLiteral(
      "@Server=SQLITE; @DbName=DEMO; @Usuario=ADMIN; @Password=; @UsuarioLogeado=ADMIN; @Caja=9;"));
  // Register 9 is absent, so the call must insert it with its id right-aligned to four characters
  // ("9" becomes "   9"), while the panel shows the unpadded "9 CAJA 9".
  ASSERT_FALSE(Registers().contains(QStringLiteral("   9|CAJA 9")));
  shell::ArmarBarraEstado(&bar, QString());
  EXPECT_TRUE(Registers().contains(QStringLiteral("   9|CAJA 9")));
  EXPECT_EQ(Panel("CAJA"), QStringLiteral("9 CAJA 9"));
}

TEST_F(StatusBar, AnEmptyRegisterBecomesOne) {
  Start();
  // With the global register empty, the call writes "1" back into it, not only into the panel.
  shell::G().gCaja.clear();
  shell::ArmarBarraEstado(&bar, QString());
  EXPECT_EQ(shell::G().gCaja, QStringLiteral("1"));
  EXPECT_TRUE(Panel("CAJA").startsWith(QStringLiteral("1 ")));
}

TEST_F(StatusBar, ASecondCallOnlyChangesTheMessage) {
  Start();
  shell::ArmarBarraEstado(&bar, QStringLiteral("uno"));
  const QString caja = Panel("CAJA");
  // The register changes between the calls, yet the CAJA panel keeps its first text and register 8
  // is never created, so the register is read only on the first call.
  shell::G().gCaja = QStringLiteral("8");
  shell::ArmarBarraEstado(&bar, QStringLiteral("dos"));
  EXPECT_EQ(Panel("MENSAJE"), QStringLiteral("dos"));
  EXPECT_EQ(Panel("CAJA"), caja);
  EXPECT_FALSE(Registers().contains(QStringLiteral("   8|CAJA 8")));
}

TEST_F(StatusBar, TheVersionPanelShowsMajorMinorAndRevision) {
  const QString previous = QCoreApplication::applicationVersion();
  // A version with two parts gets a revision of 0, so "3.1" shows as "V.3.1.0".
  const struct { const char *version, *shown; } cases[] = {{"2.0.15", "V.2.0.15"}, {"3.1", "V.3.1.0"}};
  for (const auto &c : cases) {
    QCoreApplication::setApplicationVersion(QLatin1String(c.version));
    EXPECT_EQ(shell::VersionPrograma(), QLatin1String(c.shown));
  }
  // The application version is process-wide, so it is put back for the tests that run after this
  // one.
  QCoreApplication::setApplicationVersion(previous);
}

TEST_F(StatusBar, ABarWithoutPanelsIsLeftAlone) {
  Start();
  // A bar that never had its panels created: the call must neither fail nor add a MENSAJE panel.
  QStatusBar empty;
  shell::ArmarBarraEstado(&empty, QStringLiteral("nada"));
  EXPECT_EQ(shell::PanelBarraEstado(&empty, QStringLiteral("MENSAJE")), nullptr);
}

}  // namespace

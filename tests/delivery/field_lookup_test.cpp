/*
 * Tests FrmCEC's field lookup: which window ConsultarCampo or the CONSULTAR command opens for the
 * remembered field, what a pick or a cancel leaves in that field, and how table names map to
 * lookup columns. OnModal must be called before the call that opens the modal window, because its
 * zero-delay timer runs the scripted action inside that window's event loop. Focused shows and
 * activates the loaded form, then sets both the keyboard focus and CampoActual on one field.
 * TearDown releases the lookup state before the base fixture closes the form and its connections.
 */
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "frm_cec_fixture.h"
#include "lib_cls_cons3.h"
#include "lib_frm_cons3.h"
#include "list_view.h"
#include "lookup_table_map.h"
#include "pick_date.h"

namespace {

using delivery::ColumnasConsulta;

// What the operator does in the next modal window; one left open is closed and fails the test.
template <typename Dialog>
void OnModal(std::function<void(Dialog &)> action) {
  // A zero timeout fires at the next event loop turn, which is the modal window's own loop started
  // by the call under test.
  QTimer::singleShot(0, [action] {
    // The cast gives null when no modal window is shown or when it is of another type, so the
    // action never runs on the wrong window.
    auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
    if (!d) {
      ADD_FAILURE() << "no such window shown";
      return;
    }
    action(*d);
    // An action that neither accepts nor cancels would leave the modal loop running and block the
    // test, so the window is rejected here.
    if (d->isVisible()) {
      ADD_FAILURE() << "window left open";
      d->reject();
    }
  });
}

class FieldLookupTest : public FrmCecTest {
protected:
  void TearDown() override {
    lookup::ReleaseConsultas();
    FrmCecTest::TearDown();
  }
  // The form shown, with the remembered field at `index`.
  FrmCEC &Focused(int index) {
    FrmCEC &f = loaded();
    f.show();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    // CampoActual is set directly, as focusing the field would set it, so the lookup takes this
    // field even if the focus later moves.
    f.txtFields[index]->setFocus();
    f.CampoActual = index;
    return f;
  }
  // Compares trimmed texts, so padding in either the cell or the wanted text does not matter.
  // Returns -1 when no row matches.
  static int RowOf(const ui::ListView &lv, const QString &text, int column) {
    for (int r = 0; r < lv.Count(); ++r)
      if (lv.items()->text(r, column).trimmed() == text.trimmed()) return r;
    return -1;
  }
};

TEST(LookupTableMap, NamesGiveTheirColumns) {
  struct Case {
    const char *nombre;
    ColumnasConsulta esperado;
  };
  const Case cases[] = {
      {"v_ta_bancos", {"DESCRIPCION", "IDBanco", ""}},
      {"V_TA_Unidad", {"DESCRIPCION", "IDUnidad", ""}},
      {"V_TA_Tecnicos", {"NOMBRE", "IDTecnico", ""}},
      {"V_TA_CPRA_VTA", {"DESCRIPCION", "IDCOND_CPRA_VTA", ""}},
      {"V_TA_TipoArticulo", {"DESCRIPCION", "IDTIPO", ""}},
      {"V_TA_RETENCIONES", {"Descripcion", "IdRetencion", ""}},
      {"v_ta_cpte", {"Descripcion", "v_ta_cpte", ""}},
      {"P_TA_Areas", {"Descripcion", "IDAreas", ""}},
      {"P_MA_Empresas", {"NombreEmpresa", "IDEmpresa", ""}},
      {"P_TA_TITULOs", {"Descripcion", "IDTITULO", ""}},
      {"P_TA_Funciones", {"DESCRIPCION", "IDFunciones", ""}},
      {"TA_Rubros", {"DESCRIPCION", "IDRubro", ""}},
      {"TA_TipoArticulo", {"DESCRIPCION", "IDTIPO", ""}},
      {"TA_Cpte", {"DESCRIPCION", "CODIGO", "DESCRIPCION"}},
      {"V_MA_ARTICULOS", {"DESCRIPCION", "IDARTICULO", "DESCRIPCION"}},
      {"MA_CHOFERES", {"APELLIDO", "CODIGO", "NOMBRES"}},
      {"TA_USUARIOS", {"NOMBRE", "NOMBRE", ""}},
      {"TA_Zonas", {"DESCRIPCION", "CODIGO", "DESCRIPCION"}},
      {"MA_PROVEEDORES", {"Razon_Social", "Codigo", "Razon_Social"}},
      {"MA_CLIENTES", {"Razon_Social", "Codigo", "Codigo_sucursal"}},
      {"MA_XYZ", {"Descripcion", "Codigo", "Descripcion"}},
      {"[MA_CAMIONES]", {"nombre", "Codigo", "nombre"}},
      {"MV_PROYECTOS", {"ASUNTO", "ID", "ASUNTO"}},
      {"v_ta_vendedores", {"NOMBRE", "IDVENDEDOR", ""}},
      {"MV_OTRA", {"a", "b", "c"}},
  };
  // Every name is mapped with the defaults {"a","b","c"}. Known names match in any letter case and
  // replace all three columns; MV_OTRA is unknown and keeps the defaults.
  for (const Case &c : cases)
    EXPECT_EQ(delivery::MapaTablaConsulta(QLatin1String(c.nombre), {"a", "b", "c"}), c.esperado) << c.nombre;
  // With the third column empty, only the first two columns appear in the select list, and the
  // statement ends in a space.
  EXPECT_EQ(
      delivery::SentenciaConsultaTabla(QStringLiteral("v_ta_vendedores"),
                                       delivery::MapaTablaConsulta(QStringLiteral("v_ta_vendedores")), {}),
      QStringLiteral("select NOMBRE,IDVENDEDOR from v_ta_vendedores "));
}

TEST_F(FieldLookupTest, CustomerPickLandsInTheFieldAndMovesOn) {
  FrmCEC &f = Focused(4);
  // Takes the fourth active customer by name (OFFSET 3), so the pick is not simply the first row.
  const QString codigo = Query(QStringLiteral(
      "SELECT CODIGO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL LIMIT 1 OFFSET 3"))[0][0];
  OnModal<lookup::Lib_FrmCons3>([&](lookup::Lib_FrmCons3 &d) {
    // Column 1 of the picker holds the customer code.
    d.ListView1->SetSelectedItem(RowOf(*d.ListView1, codigo, 1));
    d.CmdAceptar->click();
  });
  f.ConsultarCampo();
  EXPECT_EQ(f.txtFields[4]->text(), codigo);
  EXPECT_FALSE(f.txtFields[4]->hasFocus());
  // After the value reaches the field, the shared lookup state keeps no returned field.
  EXPECT_TRUE(lookup::Consultas().CampoDevuelto.isEmpty());
}

TEST_F(FieldLookupTest, ConsultarOpensTheLookupOfTheFieldLastFocused) {
  FrmCEC &f = Focused(0);
  // Which window each field opens: the calendar, or a picker whose first column says which one.
  const struct {
    int field;
    const char *firstColumn;  // nullptr: the calendar
  } cases[] = {{2, "NOMBRE"}, {4, "RAZON_SOCIAL"}, {1, nullptr}, {5, "RAZON_SOCIAL"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.field);
    // The previous case's window took activation, so setFocus would not take effect until the form
    // is active again.
    f.activateWindow();  // back from the last picker
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtFields[c.field]->setFocus();
    ASSERT_TRUE(f.txtFields[c.field]->hasFocus());
    f.CmdGenerar->setFocus();  // the focus moves on; the field stays the last one focused
    ASSERT_FALSE(f.txtFields[c.field]->hasFocus());
    // shown proves the expected window appeared during this case's command, not some earlier one.
    bool shown = false;
    if (c.firstColumn) {
      OnModal<lookup::Lib_FrmCons3>([&](lookup::Lib_FrmCons3 &d) {
        shown = true;
        EXPECT_EQ(d.ListView1->items()->columnText(0), QLatin1String(c.firstColumn));
        d.CmdCancelar->click();
      });
    } else {
      OnModal<maker::PickDateDialog>([&](maker::PickDateDialog &d) {
        shown = true;
        d.reject();
      });
    }
    f.Ribbex1_Comando(QStringLiteral("CONSULTAR"));
    EXPECT_TRUE(shown);
  }
}

TEST_F(FieldLookupTest, CancelledCustomerLookupEmptiesTheField) {
  FrmCEC &f = Focused(5);
  // The prior text checks that a cancel clears the field rather than keeping what was there.
  f.txtFields[5]->setText(QStringLiteral("10001"));
  OnModal<lookup::Lib_FrmCons3>([](lookup::Lib_FrmCons3 &d) { d.CmdCancelar->click(); });
  f.ConsultarCampo();
  EXPECT_EQ(f.txtFields[5]->text(), QString());
}

TEST_F(FieldLookupTest, SellerPickUsesTheCataloguesColumns) {
  FrmCEC &f = Focused(2);
  // Gives one row, [IDVENDEDOR, NOMBRE], for the last seller by name.
  const QList<QStringList> vendedor =
      Query(QStringLiteral("SELECT IDVENDEDOR, NOMBRE FROM V_TA_VENDEDORES ORDER BY NOMBRE DESC LIMIT 1"));
  OnModal<lookup::Lib_FrmCons3>([&](lookup::Lib_FrmCons3 &d) {
    EXPECT_EQ(d.ListView1->items()->columnText(0), QStringLiteral("NOMBRE"));
    // The seller is picked by name in column 0, yet the field must receive the IDVENDEDOR code.
    d.ListView1->SetSelectedItem(RowOf(*d.ListView1, vendedor[0][1], 0));
    d.CmdAceptar->click();
  });
  f.ConsultarCampo();
  // Trimmed on both sides because seller codes such as "   1" carry leading spaces.
  EXPECT_EQ(f.txtFields[2]->text().trimmed(), vendedor[0][0].trimmed());
  EXPECT_FALSE(f.txtFields[2]->hasFocus());
}

TEST_F(FieldLookupTest, DateFieldTakesThePickedDayUnchanged) {
  FrmCEC &f = Focused(0);
  OnModal<maker::PickDateDialog>([](maker::PickDateDialog &d) {
    // 3 February 2026 must arrive as "03/02/2026": dd/MM/yyyy, with no further change.
    d.setDate(QDate(2026, 2, 3));
    d.accept();
  });
  f.ConsultarCampo();
  EXPECT_EQ(f.txtFields[0]->text(), QStringLiteral("03/02/2026"));
  EXPECT_FALSE(f.txtFields[0]->hasFocus());
}

TEST_F(FieldLookupTest, FieldWithoutTagDoesNothing) {
  FrmCEC &f = Focused(6);
  f.txtFields[6]->setText(QStringLiteral("N"));
  // A window shown here would be closed by this timer and fail the test.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget *w = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "unexpected window";
      w->close();
    }
  });
  // The timeout can only fire while an event loop turns before the guard is destroyed, and a modal
  // window opened by ConsultarCampo is such a loop.
  guard.start(0);
  f.ConsultarCampo();
  EXPECT_EQ(f.txtFields[6]->text(), QStringLiteral("N"));
  EXPECT_TRUE(f.txtFields[6]->hasFocus());
}

}  // namespace

/*
 * Tests for saving a window's control state to TA_CONFIG_FORM and restoring it. TestWindow builds
 * a form holding one control of each kind the state keeps, plus a combo without a data field. Each
 * test changes a window, calls GuardarEstadoFormulario, reads the rows back with SavedRows and
 * then calls RestaurarEstadoFormulario on a fresh TestWindow. Rows are keyed by the form name plus
 * an optional suffix and by the logged-in user. The tests cover which controls are skipped or not
 * put back, resaving, one-control saves, shared suffixes, placement on the screen, fixed-size
 * windows and a write that fails half way.
 */
#include "window_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

#include "connection.h"
#include "control_kinds.h"
#include "list_view.h"
#include "recordset.h"
#include "shell_fixture.h"
#include "twips.h"
#include "variant_util.h"

namespace {

// A window with one control of every kind the state keeps, plus the ones it must leave alone.
struct TestWindow {
  // The form owns every child through its layout; the pointer fields below do not own anything and
  // stay valid only while form lives.
  std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
  QLineEdit *codigo, *nombre;
  QCheckBox *activo, *opcion1;
  QRadioButton *orden0, *orden2;
  QComboBox *tipo, *plantilla, *moneda;
  QListWidget *lista;
  ui::ListView *lv;

  TestWindow() {
    form->setObjectName(QStringLiteral("FrmPrueba"));
    auto *layout = new QVBoxLayout(form.get());
    auto add = [&](auto *w, const char *name) {
      w->setObjectName(QLatin1String(name));
      layout->addWidget(w);
      return w;
    };
    // A name ending in "_n" together with SetIndex makes a control array: its rows are saved under
    // the name before the underscore ("txtFields"), and for check box and option arrays the index
    // goes in the DATAFIELD column.
    codigo = add(new QLineEdit, "txtFields_0");
    ui::SetIndex(codigo, 0);
    ui::SetDataField(codigo, QStringLiteral("Codigo"));
    nombre = add(new QLineEdit, "txtFields_1");
    ui::SetIndex(nombre, 1);
    ui::SetDataField(nombre, QStringLiteral("Nombre"));
    activo = add(new QCheckBox, "chkActivo");
    ui::SetDataField(activo, QStringLiteral("Activo"));
    auto *opcion0 = add(new QCheckBox, "chkOpcion_0");
    ui::SetIndex(opcion0, 0);
    opcion1 = add(new QCheckBox, "chkOpcion_1");
    ui::SetIndex(opcion1, 1);
    // Tristate so that the partial state, saved as value 2, can be written and read back.
    opcion1->setTristate(true);
    orden0 = add(new QRadioButton, "OptOrden_0");
    ui::SetIndex(orden0, 0);
    auto *orden1 = add(new QRadioButton, "OptOrden_1");
    ui::SetIndex(orden1, 1);
    orden2 = add(new QRadioButton, "OptOrden_2");
    ui::SetIndex(orden2, 2);
    // orden0 starts checked, so restoring orden2 must also leave orden0 unchecked, since sibling
    // radio buttons are exclusive.
    orden0->setChecked(true);
    const QStringList items = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    tipo = add(new QComboBox, "CboTipo");
    ui::SetDataField(tipo, QStringLiteral("Tipo"));
    // plantilla has no data field, and the tests expect its index never to be restored.
    plantilla = add(new QComboBox, "CboPlantilla");
    moneda = add(new QComboBox, "CboMoneda");
    ui::SetDataField(moneda, QStringLiteral("Moneda"));
    for (QComboBox *c : {tipo, plantilla, moneda}) c->addItems(items);
    lista = add(new QListWidget, "lstItems");
    ui::SetDataField(lista, QStringLiteral("Items"));
    lista->addItems(items);
    lista->setSelectionMode(QAbstractItemView::MultiSelection);
    lv = add(new ui::ListView, "ListView1");
    // Widths are given in twips: 600, 2400 and 1200.
    lv->AddColumnHeader(QStringLiteral("TC"), 600);
    lv->AddColumnHeader(QStringLiteral("Razon Social"), 2400);
    lv->AddColumnHeader(QStringLiteral("Importe"), 1200);
  }
};

class WindowState : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    MakeDemo();
    Start();
    // Every test reads and writes TA_CONFIG_FORM, so a closed connection stops the test at once.
    ASSERT_TRUE(db::SharedConnection().gOpenFlag);
  }

  // The saved rows as "TIPOOBJETO|NOMBRE|PROPIEDAD|DATAFIELD|VALOR", in id order.
  static QStringList SavedRows(const QString &formulario, const QString &usuario) {
    QStringList rows;
    auto rs = db::SharedConnection().gCnn()->Execute(
        QStringLiteral("SELECT TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR FROM TA_CONFIG_FORM "
                       "WHERE FORMULARIO = '%1' AND USUARIO = '%2' ORDER BY id")
            .arg(formulario, usuario));
    while (!rs->Eof()) {
      QStringList cells;
      // Five cells, matching the SELECT list; an empty DATAFIELD shows as two bars together, as in
      // the form's own "Top||" row.
      for (int i = 0; i < 5; ++i) cells << runtime::TextOf(rs->Fields().Item(i).Value());
      rows << cells.join(QLatin1Char('|'));
      rs->MoveNext();
    }
    return rows;
  }
};

TEST_F(WindowState, EveryKindOfControlComesBackIncludingApostrophes) {
  TestWindow saved;
  saved.codigo->setText(QStringLiteral("C001"));
  saved.nombre->setText(QStringLiteral("D'Angelo y O'Brien"));
  saved.activo->setChecked(true);
  saved.opcion1->setCheckState(Qt::PartiallyChecked);
  saved.orden2->setChecked(true);
  saved.tipo->setCurrentIndex(2);
  saved.plantilla->setCurrentIndex(2);
  saved.moneda->setCurrentIndex(0);
  saved.lista->item(1)->setSelected(true);
  saved.lv->SetColumnWidth(1, 3000);
  saved.lv->header()->moveSection(2, 0);
  // The two empty strings are the suffix and the single control to save; true also asks for list
  // boxes, which the defaults leave out.
  shell::GuardarEstadoFormulario(saved.form.get(), QString(), QString(), true);

  const QStringList rows = SavedRows(QStringLiteral("FrmPrueba"), QStringLiteral("ADMIN"));
  // The key field of the field array is left out; the others are kept under their array name.
  EXPECT_FALSE(rows.contains(QStringLiteral("TextBox|txtFields|Text|Codigo|C001")));
  EXPECT_TRUE(rows.contains(QStringLiteral("TextBox|txtFields|Text|Nombre|D'Angelo y O'Brien")));
  // The partial state is stored as 2, and the array index 1 goes in the DATAFIELD column.
  EXPECT_TRUE(rows.contains(QStringLiteral("CheckBox|chkOpcion|Value|1|2")));
  EXPECT_TRUE(rows.contains(QStringLiteral("OptionButton|OptOrden|Value|2|True")));
  EXPECT_TRUE(rows.contains(QStringLiteral("ListBox|lstItems|Selected|Items|True")));
  // ListView rows use the column header as DATAFIELD: the width of "Razon Social" is 3000 twips,
  // and moving section 2 to the front saves "Importe" at position 0.
  EXPECT_TRUE(rows.contains(QStringLiteral("ListView|ListView1|ColWidth|Razon Social|3000")));
  EXPECT_TRUE(rows.contains(QStringLiteral("ListView|ListView1|ColPosition|Importe|0")));
  // The window's own rows use the form name as both type and name, with no data field, and the
  // position is converted from pixels to twips.
  EXPECT_TRUE(
      rows.contains(QStringLiteral("FrmPrueba|FrmPrueba|Top||%1").arg(ui::PixelsToTwips(saved.form->y()))));

  TestWindow restored;
  // A marker text proves that the array's key field is not overwritten, since it was never saved.
  restored.codigo->setText(QStringLiteral("sin tocar"));
  restored.plantilla->setCurrentIndex(1);
  // moneda is set to 1 before the restore; its saved 0 must not override that choice.
  restored.moneda->setCurrentIndex(1);
  shell::RestaurarEstadoFormulario(restored.form.get());
  EXPECT_EQ(restored.codigo->text(), QStringLiteral("sin tocar"));
  EXPECT_EQ(restored.nombre->text(), QStringLiteral("D'Angelo y O'Brien"));
  EXPECT_TRUE(restored.activo->isChecked());
  EXPECT_EQ(restored.opcion1->checkState(), Qt::PartiallyChecked);
  EXPECT_TRUE(restored.orden2->isChecked());
  EXPECT_FALSE(restored.orden0->isChecked());
  EXPECT_EQ(restored.tipo->currentIndex(), 2);
  EXPECT_EQ(restored.plantilla->currentIndex(), 1);  // never restored
  EXPECT_EQ(restored.moneda->currentIndex(), 1);     // a saved 0 keeps the load's choice
  EXPECT_EQ(restored.lv->ColumnWidth(1), 3000);
  EXPECT_EQ(restored.lv->ColumnWidth(0), 600);
  // The visual order is saved as ColPosition but not applied, so section 2 stays in place.
  EXPECT_EQ(restored.lv->header()->visualIndex(2), 2);  // positions are kept, not put back
  // A saved "Selected" row for the list box leaves the restored list with no selection.
  EXPECT_TRUE(restored.lista->selectedItems().isEmpty());

  // A second save replaces the rows instead of adding to them.
  shell::GuardarEstadoFormulario(saved.form.get(), QString(), QString(), true);
  // A second save yields the same rows in the same order, so old rows are deleted before the new
  // ones are written.
  EXPECT_EQ(SavedRows(QStringLiteral("FrmPrueba"), QStringLiteral("ADMIN")), rows);
}

TEST_F(WindowState, ListBoxesAreSavedOnlyWhenAskedAndOneControlCanBeSavedAlone) {
  TestWindow w;
  w.nombre->setText(QStringLiteral("uno"));
  // With the default arguments, list boxes are not saved.
  shell::GuardarEstadoFormulario(w.form.get());
  QStringList rows = SavedRows(QStringLiteral("FrmPrueba"), QStringLiteral("ADMIN"));
  EXPECT_TRUE(rows.filter(QStringLiteral("ListBox|")).isEmpty());
  EXPECT_TRUE(rows.contains(QStringLiteral("TextBox|txtFields|Text|Nombre|uno")));

  // Only the combo: its old rows are replaced, the text box keeps its row.
  w.nombre->setText(QStringLiteral("dos"));
  w.tipo->setCurrentIndex(1);
  // Saving only "CboTipo" replaces that control's rows alone: the text box row still says "uno"
  // although its text is now "dos".
  shell::GuardarEstadoFormulario(w.form.get(), QString(), QStringLiteral("CboTipo"));
  rows = SavedRows(QStringLiteral("FrmPrueba"), QStringLiteral("ADMIN"));
  EXPECT_TRUE(rows.contains(QStringLiteral("TextBox|txtFields|Text|Nombre|uno")));
  EXPECT_TRUE(rows.contains(QStringLiteral("ComboBox|CboTipo|ListIndex|Tipo|1")));
  EXPECT_FALSE(rows.contains(QStringLiteral("ComboBox|CboTipo|ListIndex|Tipo|0")));
}

TEST_F(WindowState, ASuffixWithAtIsSharedByAllUsersAndKeepsNoPosition) {
  TestWindow saved;
  saved.nombre->setText(QStringLiteral("compartido"));
  // A suffix starting with "@" stores rows under "FrmPrueba@Lista" with an empty user and writes
  // none of the window's position rows.
  shell::GuardarEstadoFormulario(saved.form.get(), QStringLiteral("@Lista"));
  const QStringList rows = SavedRows(QStringLiteral("FrmPrueba@Lista"), QString());
  EXPECT_TRUE(rows.contains(QStringLiteral("TextBox|txtFields|Text|Nombre|compartido")));
  EXPECT_TRUE(rows.filter(QStringLiteral("FrmPrueba|")).isEmpty());
  EXPECT_TRUE(SavedRows(QStringLiteral("FrmPrueba@Lista"), QStringLiteral("ADMIN")).isEmpty());

  // Another user still gets the shared rows, and the window stays at the position it had before
  // the restore.
  shell::G().gUsuarioLogeado = QStringLiteral("OTRO");
  TestWindow restored;
  restored.form->move(40, 30);
  shell::RestaurarEstadoFormulario(restored.form.get(), QStringLiteral("@Lista"));
  EXPECT_EQ(restored.nombre->text(), QStringLiteral("compartido"));
  EXPECT_EQ(restored.form->pos(), QPoint(40, 30));
}

TEST_F(WindowState, AWindowSavedOffTheScreenComesBackOnIt) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TestWindow saved;
  // The window is saved to the right of the screen, above its top edge and wider than it, so the
  // restore must move it and narrow it.
  saved.form->move(area.right() + 500, -200);
  saved.form->resize(area.width() + 300, 200);
  shell::GuardarEstadoFormulario(saved.form.get());

  TestWindow restored;
  shell::RestaurarEstadoFormulario(restored.form.get());
  // Its frame included: the window is whole on the screen.
  const QMargins marco = shell::MarcoVentana(restored.form.get());
  EXPECT_EQ(restored.form->pos(), area.topLeft());
  // The frame margins count toward the width, so the window plus its frame spans exactly the
  // available width; the height of 200 fits and is kept.
  EXPECT_EQ(restored.form->width() + marco.left() + marco.right(), area.width());
  EXPECT_EQ(restored.form->height(), 200);
}

TEST_F(WindowState, AFixedSizeWindowGetsItsPositionBackButNotItsSize) {
  TestWindow saved;
  saved.form->move(30, 20);
  saved.form->resize(400, 300);
  shell::GuardarEstadoFormulario(saved.form.get());

  TestWindow fixed;
  // A fixed-size window takes its saved position but keeps its own size, while a sizable one takes
  // both.
  fixed.form->setFixedSize(350, 250);
  shell::RestaurarEstadoFormulario(fixed.form.get());
  EXPECT_EQ(fixed.form->pos(), QPoint(30, 20));
  EXPECT_EQ(fixed.form->size(), QSize(350, 250));

  TestWindow sizable;
  shell::RestaurarEstadoFormulario(sizable.form.get());
  EXPECT_EQ(sizable.form->pos(), QPoint(30, 20));
  EXPECT_EQ(sizable.form->size(), QSize(400, 300));
}

TEST_F(WindowState, AWriteThatFailsHalfWayKeepsThePreviousStateWhole) {
  TestWindow w;
  w.nombre->setText(QStringLiteral("uno"));
  w.tipo->setCurrentIndex(1);
  shell::GuardarEstadoFormulario(w.form.get());
  const QStringList before = SavedRows(QStringLiteral("FrmPrueba"), QStringLiteral("ADMIN"));
  ASSERT_TRUE(before.contains(QStringLiteral("TextBox|txtFields|Text|Nombre|uno")));

  // The combo's row is refused after the old rows were deleted and the text box's row written.
  db::SharedConnection().gCnn()->Execute(
      QStringLiteral("CREATE TRIGGER falla_combo BEFORE INSERT ON TA_CONFIG_FORM "
                     "WHEN NEW.NOMBRE = 'CboTipo' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
  w.nombre->setText(QStringLiteral("dos"));
  w.tipo->setCurrentIndex(2);
  shell::GuardarEstadoFormulario(w.form.get());
  EXPECT_EQ(SavedRows(QStringLiteral("FrmPrueba"), QStringLiteral("ADMIN")), before);

  db::SharedConnection().gCnn()->Execute(QStringLiteral("DROP TRIGGER falla_combo"));
  // With the trigger gone, the same save writes both new values.
  shell::GuardarEstadoFormulario(w.form.get());
  const QStringList after = SavedRows(QStringLiteral("FrmPrueba"), QStringLiteral("ADMIN"));
  EXPECT_TRUE(after.contains(QStringLiteral("TextBox|txtFields|Text|Nombre|dos")));
  EXPECT_TRUE(after.contains(QStringLiteral("ComboBox|CboTipo|ListIndex|Tipo|2")));
}

TEST_F(WindowState, WithoutSavedRowsNothingChanges) {
  TestWindow w;
  w.nombre->setText(QStringLiteral("propio"));
  w.tipo->setCurrentIndex(2);
  w.form->move(12, 34);
  // With no rows saved for the form, the text, the index and the position all stay as they were
  // set.
  shell::RestaurarEstadoFormulario(w.form.get());
  EXPECT_EQ(w.nombre->text(), QStringLiteral("propio"));
  EXPECT_EQ(w.tipo->currentIndex(), 2);
  EXPECT_EQ(w.form->pos(), QPoint(12, 34));
}

}  // namespace

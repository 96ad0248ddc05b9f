// The picker's buttons: accept, cancel, new search, the maintenance program of the table, tick
// inversion, column sort, and the unload that saves the widths.
#include <QComboBox>
#include <QPushButton>

#include "dialogs.h"
#include "error_dialog.h"
#include "lib_frm_cons3.h"
#include "list_view.h"
#include "sibling_programs.h"
#include "step_runner.h"
#include "utility.h"

namespace lookup {

namespace {

// Maps table names, matched with IsOneOf, to the program and parameter given to MenuExes.
struct ProgramaTabla {
  QStringList tablas;
  const char *programa;
  const char *parametro;  // nullptr: the table's own name
};

}  // namespace

// posicion counts from 1: 1 is the item's text, 2 its first subitem; 0 or less gives an empty
// text.
QString Lib_FrmCons3::valorDeFila(int row, int posicion) const {
  if (posicion == 1) return ListView1->Text(row);
  if (posicion > 1) return ListView1->SubItems(row, posicion - 1);
  return {};
}

void Lib_FrmCons3::CmdAceptar_Click() {
  QString v;
  const std::vector<runtime::Step> steps = {
      [&] {
        if (CheckBoxes) {
          // Without a named column the first header's text is used.
          if (CampoDevuelto.isEmpty() && ListView1->ColumnHeaderCount() > 0)
            CampoDevuelto = ListView1->items()->columnText(0);
          const int c = IndiceColumna(CampoDevuelto);
          if (!Valores) Valores = QVariantList();
          for (int row = 0; row < ListView1->Count(); ++row) {
            if (!ListView1->Checked(row)) continue;
            // A column that is not found appends an empty value for each ticked row.
            if (c >= 1) v = valorDeFila(row, c);
            Valores->append(v);
          }
          return;
        }
        const int row = ListView1->SelectedItem();
        // No selection returns nothing, yet the dialog is still accepted.
        if (row < 0) return;
        if (CmpsDevueltos) {
          if (!Valores) Valores = QVariantList();
          // Values are appended in the order of CmpsDevueltos.
          for (const QString &nombre : *CmpsDevueltos) {
            const int c = IndiceColumna(nombre);
            if (c >= 1) v = valorDeFila(row, c);
            Valores->append(v);
          }
        }
        if (!CampoDevuelto.trimmed().isEmpty()) {
          const int c = IndiceColumna(CampoDevuelto);
          if (c >= 1) v = valorDeFila(row, c);
        }
        ValorDevuelto = v;
      },
  };
  // An error is reported, but the dialog is accepted all the same.
  runtime::RunSteps(steps, [](const runtime::RuntimeError &e) {
    return shell::MostrarError(e, std::nullopt, QStringLiteral("HScroll1_Change"));
  });
  done(QDialog::Accepted);
}

void Lib_FrmCons3::CmdCancelar_Click() {
  ValorDevuelto = QString();
  CmpsDevueltos.reset();
  Valores.reset();
  done(QDialog::Rejected);
}

void Lib_FrmCons3::CmdNueva_Click() {
  // Restores the first statement and reloads; errors are skipped without a message.
  runtime::RunSteps({[&] { SQL = sqlInicial_; }, [&] { Form_Load(); }, [&] { CmbSearch.at(0)->setFocus(); }},
                    runtime::SkipSilently);
}

void Lib_FrmCons3::CmdNuevo_Click() {
  static const QList<ProgramaTabla> kProgramas = {
      {{"V_TA_RUBROS", "V_TA_UNIDAD"}, "SHELL:V_TA_TABLAS", nullptr},
      {{"VT_CLIENTES"}, "SHELL:V_MA_CLIENTES", "1"},
      {{"VT_PROVEEDORES"}, "SHELL:V_MA_CLIENTES", "0"},
      {{"V_TA_Tecnicos"}, "SHELL:V_TA_Tecnicos", ""},
      {{"V_TA_VENDEDORES"}, "SHELL:V_TA_VENDEDORES", ""},
      {{"V_MA_ARTICULOS", "VT_MA_ARTICULOS"}, "SHELL:V_MA_ARTICULOS", ""},
  };
  runtime::RunSteps({[&] {
                      const QString tabla = tablaActual_.trimmed();
                      QString programa = QStringLiteral("SHELL:V_TA_TABLAS");
                      QString parametro = tabla;
                      // The first entry that lists the table wins; an unlisted table opens
                      // V_TA_TABLAS with its own name. A nullptr parameter passes the table name,
                      // while "" passes an empty one.
                      for (const ProgramaTabla &p : kProgramas) {
                        if (!maker::IsOneOf(tabla, p.tablas)) continue;
                        programa = QLatin1String(p.programa);
                        parametro = p.parametro ? QLatin1String(p.parametro) : tabla;
                        break;
                      }
                      qint64 id = 0;
                      shell::MenuExes(programa, parametro, id);
                    }},
                    runtime::SkipSilently);
}

void Lib_FrmCons3::CmdTodos_Click() {
  // Inverts each tick rather than ticking every row.
  for (int row = 0; row < ListView1->Count(); ++row) ListView1->SetChecked(row, !ListView1->Checked(row));
}

void Lib_FrmCons3::ListView1_ColumnClick(int column) {
  runtime::RunSteps({[&] {
                      ListView1->SetSortKey(column);
                      // The order flips on every click, even on a different column.
                      ListView1->SetSortOrder(ListView1->SortOrder() == ui::lvwAscending ? ui::lvwDescending
                                                                                         : ui::lvwAscending);
                      ListView1->SetSorted(true);
                    }},
                    runtime::SkipSilently);
}

void Lib_FrmCons3::Form_Unload() {
  // Guards against a second unload saving or clearing again.
  if (descargado_) return;
  descargado_ = true;
  runtime::RunSteps({[&] { UsarUDBC = false; }, [&] { GrabarAnchos(); }, [&] { ListView1->Clear(); }},
                    [](const runtime::RuntimeError &e) {
                      ui::MsgBox(e.description, ui::vbCritical, QStringLiteral("Aviso al Operador"));
                      return runtime::AnswerLeave;
                    });
}

}  // namespace lookup

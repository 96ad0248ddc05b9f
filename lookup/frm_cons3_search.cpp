// The picker's keyboard: incremental find over the rows as the operator types in a search box, F5
// new searches that narrow the statement, the list's keys (accept, typing, quantities) and the
// stock-shortage report of F12.
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>

#include "consulta_sql.h"
#include "dialogs.h"
#include "error_dialog.h"
#include "lib_frm_cons3.h"
#include "list_view.h"
#include "regional_settings.h"
#include "step_runner.h"
#include "utility.h"
#include "vb_keys.h"

namespace lookup {

namespace {

// The header of the quantity column, which IndiceColumna finds by name.
const QString kColumnaCantidad = QStringLiteral("**Cantidad**");

// The number value of a quantity text: its leading number with "." as decimal point.
double Numero(const QString &texto) {
  // For example, in a locale with ',' as decimal point, " 2,5" becomes "2.5".
  QString t = texto.trimmed();
  t.replace(maker::RegionalLocale().decimalPoint(), QStringLiteral("."));
  return maker::TextToAmount(t).toDouble();
}

// Formats in the regional locale and strips group separators. For example, 1234.5 with one decimal
// in a locale that groups with '.' gives "1234,5".
QString Cantidad(double valor, int decimales) {
  return maker::RegionalLocale()
      .toString(valor, 'f', decimales)
      .remove(maker::RegionalLocale().groupSeparator());
}

}  // namespace

// Returns a 1-based column number, or 0 when no header matches, so callers subtract 1.
qint16 Lib_FrmCons3::IndiceColumna(const QString &Columna) const {
  const QString buscada = Columna.trimmed();
  for (int i = 0; i < ListView1->ColumnHeaderCount(); ++i)
    if (ListView1->items()->columnText(i).trimmed().compare(buscada, Qt::CaseInsensitive) == 0)
      return static_cast<qint16>(i + 1);
  return 0;
}

// Returns the 1-based row of the first row whose cell starts with the text, ignoring case, or 0.
// Box i searches column i; a Clave below 1 means column 0. Empty text matches row 1, and a column
// past the last gives 0.
long Lib_FrmCons3::Busqueda(long Clave, const QString &QueValor) const {
  const QString valor = QueValor.trimmed();
  const int columna = Clave < 1 ? 0 : static_cast<int>(Clave);
  const ui::ListModel *m = ListView1->items();
  if (columna >= std::max(m->columnCount(), 1)) return 0;
  for (int row = 0; row < m->count(); ++row)
    if (m->cell(row, columna).trimmed().startsWith(valor, Qt::CaseInsensitive)) return row + 1;
  return 0;
}

void Lib_FrmCons3::CmbSearch_GotFocus(int Index) {
  // The box that last had focus is the one ListView1_KeyDown types into.
  indiceBusqueda_ = Index;
  CmbSearch.at(Index)->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(0, 255, 255); }"));
}

void Lib_FrmCons3::CmbSearch_LostFocus(int Index) {
  CmbSearch.at(Index)->setStyleSheet(QStringLiteral("QComboBox { background-color: white; }"));
}

void Lib_FrmCons3::CmbSearch_Change(int Index) {
  runtime::RunSteps({[&] {
                      // Errors are skipped silently, so a failed find leaves the selection
                      // unchanged.
                      const long row = Busqueda(Index, CmbSearch.at(Index)->currentText().trimmed());
                      if (row == 0) return;
                      ListView1->SetSelectedItem(static_cast<int>(row - 1));
                      ListView1->EnsureVisible(static_cast<int>(row - 1));
                    }},
                    runtime::SkipSilently);
}

void Lib_FrmCons3::CmbSearch_KeyDown(int Index, int KeyCode, int) {
  runtime::RunSteps({[&] {
                      switch (KeyCode) {
                        case ui::vbKeyF5:
                          NuevaBusquedaF5(Index);
                          break;
                        case ui::vbKeyDown:
                        case ui::vbKeyUp:
                        case ui::vbKeyPageDown:
                        case ui::vbKeyPageUp:
                          // The arrow is replayed on the list as an unshifted key, then focus
                          // moves there.
                          ListView1_KeyDown(KeyCode, 0);
                          ListView1->setFocus();
                          break;
                        default:
                          break;
                      }
                    }},
                    runtime::SkipSilently);
}

void Lib_FrmCons3::NuevaBusquedaF5(int Index) {
  QComboBox *caja = CmbSearch.at(Index);
  // The narrowed statement comes from the box's field tag and its text. The box is emptied before
  // the reload, which rebuilds the columns and rows.
  const NuevaBusqueda n = SentenciaNuevaBusqueda(SQL, sqlActual_, caja->property("tag").toString(),
                                                 caja->currentText(), CfgUsaConsultaLIKE);
  colaSQL_ = n.colaSQL;
  caja->setEditText(n.textoCaja);
  SQL = n.sql;
  caja->setEditText(QString());
  sqlActual_ = SQL;
  Form_Load();
}

// A sequence of steps: Return accepts; Insert and Delete change the quantity column when
// UsaCantidades is on; other keys type into a search box.
void Lib_FrmCons3::ListView1_KeyDown(int KeyCode, int Shift) {
  if (KeyCode == ui::vbKeySpace && CheckBoxes) return;
  int c = -1;
  int row = -1;
  const std::vector<runtime::Step> steps = {
      [&] {
        if (KeyCode == ui::vbKeyReturn) {
          CmdAceptar_Click();
          throw runtime::ExitRoutine();
        }
      },
      [&] {
        const bool cantidades = UsaCantidades && (KeyCode == ui::vbKeyInsert || KeyCode == ui::vbKeyDelete);
        if (!cantidades) return;
        // c is 0-based and is -1 when there is no quantity column. The check calls validate the
        // row and the column before they are used.
        c = IndiceColumna(kColumnaCantidad) - 1;
        row = ListView1->SelectedItem();
        ListView1->items()->checkRow(row);
        ListView1->items()->checkColumn(c);
      },
      [&] {
        if (!UsaCantidades || row < 0) return;
        if (KeyCode == ui::vbKeyInsert && Shift == ui::vbShiftMask) {
          bool cancelado = false;
          const QString respuesta =
              ui::InputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                           QStringLiteral("Carga de Datos"), ListView1->items()->text(row, c), &cancelado);
          // Zero, empty text or cancel change nothing.
          const double valor = Numero(respuesta);
          if (cancelado || valor == 0) return;
          ListView1->items()->setText(row, c, Cantidad(valor, 2));
          ListView1->SetChecked(row, true);
        } else if (KeyCode == ui::vbKeyInsert && Shift == 0) {
          // Insert adds 1 and ticks the row. Delete takes 1 away; at zero or below, for example 1
          // - 1 = 0, the row is unticked and shown as 0 with two decimals.
          ListView1->items()->setText(row, c, Cantidad(Numero(ListView1->items()->text(row, c)) + 1, 1));
          ListView1->SetChecked(row, true);
        } else if (KeyCode == ui::vbKeyDelete && Shift == 0) {
          const double valor = Numero(ListView1->items()->text(row, c)) - 1;
          ListView1->items()->setText(row, c, Cantidad(valor, 1));
          if (valor <= 0) {
            ListView1->SetChecked(row, false);
            ListView1->items()->setText(row, c, Cantidad(0, 2));
          }
        }
      },
      [&] {
        if (KeyCode == ui::vbKeyReturn || KeyCode == ui::vbKeyInsert || KeyCode == ui::vbKeyDelete) return;
        QString caracter;
        // Codes in these ranges, and Space, are added to the search box text as characters.
        // Backspace edits it, and any other key is ignored.
        if ((KeyCode >= 47 && KeyCode <= 93) || (KeyCode >= 97 && KeyCode <= 125) ||
            KeyCode == ui::vbKeySpace)
          caracter = QChar(KeyCode);
        else if (KeyCode != ui::vbKeyBack)
          return;
        // An index out of range falls back to box 0. Setting the text runs the find, and focus
        // then stays in the box.
        QComboBox *caja = CmbSearch.value(indiceBusqueda_, CmbSearch.at(0));
        QString texto = caja->currentText();
        // Backspace takes the last character back.
        if (KeyCode == ui::vbKeyBack)
          texto.chop(1);
        else
          texto += caracter;
        caja->setEditText(texto);
        caja->setFocus();
      },
  };
  runtime::RunSteps(steps, [](const runtime::RuntimeError &e) {
    return shell::MostrarError(e, std::nullopt, QStringLiteral("ListView1_KeyDown"));
  });
}

void Lib_FrmCons3::Form_KeyDown(int &KeyCode, int) {
  // Acts only on F12 in an article list with a row selected. Zeroing KeyCode, even when the answer
  // is No, makes keyPressEvent accept the key.
  if (KeyCode != ui::vbKeyF12 || !esArticulos_) return;
  const int row = ListView1->SelectedItem();
  if (row < 0) return;
  KeyCode = 0;
  const QString id = valorDeFila(row, IndiceColumna(QStringLiteral("idarticulo")));
  const QString descripcion = valorDeFila(row, IndiceColumna(QStringLiteral("Descripcion")));
  const int respuesta =
      ui::MsgBox(QStringLiteral("Desea informar el articulo ") + id.trimmed() + QLatin1Char(' ') +
                     descripcion.trimmed() + QStringLiteral("\r\ncomo un faltante de stock?"),
                 ui::vbQuestion + ui::vbYesNo, QStringLiteral("Atención!"));
  if (respuesta != ui::vbYes) return;
  db::DB_Dll &cnn = db::SharedConnection();
  // The row is recorded with the current time, the row's id and description, and the connection's
  // user.
  QString sql =
      SentenciaFaltante(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), id,
                        descripcion, cnn.gUsuario);
  cnn.EjecutaConsultaSQL(sql);
}

}  // namespace lookup

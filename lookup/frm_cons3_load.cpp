// The picker's load: run the statement, one column and search box per field, one row per record,
// article rows coloured by stock level.
#include <QComboBox>
#include <QFontMetrics>

#include "config_store.h"
#include "consulta_sql.h"
#include "dialogs.h"
#include "error_dialog.h"
#include "field.h"
#include "lib_frm_cons3.h"
#include "list_view.h"
#include "recordset.h"
#include "step_runner.h"
#include "twips.h"
#include "utility.h"
#include "variant_util.h"

namespace lookup {

namespace {

// kAdCurrency is ADO's currency field type. kControlYaCargado is the error number that
// Encolumnar's handler lets through to its next step.
constexpr int kAdCurrency = 6;
constexpr long kControlYaCargado = 360;

// A case-insensitive substring test, used on the SQL text.
bool ContieneTexto(const QString &texto, const char *parte) {
  return texto.contains(QLatin1String(parte), Qt::CaseInsensitive);
}

}  // namespace

// Text that is not an integer, or is negative, gives an invalid QColor, which Leer leaves
// uncoloured. For example, 255 gives (255,0,0) and 65280 gives (0,255,0).
QColor ColorDesdeNumero(const QVariant &valor) {
  bool ok = false;
  const qlonglong n = runtime::TextOf(valor).trimmed().toLongLong(&ok);
  if (!ok || n < 0) return {};
  // Stored as VB stores colours: red in the low byte.
  return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// Picks one of four levels by comparing r and s. r zero with s positive gives nivel1; r positive
// with s above it gives nivel2; r positive with s below it gives nivel3. Anything else, such as r
// = s = 10 or both zero, gives nivel4.
QVariant ColorStock(const runtime::Currency &r, const runtime::Currency &s, const QVariant &nivel1,
                    const QVariant &nivel2, const QVariant &nivel3, const QVariant &nivel4) {
  const runtime::Currency cero;
  if (r == cero && s > cero) return nivel1;
  if (r > cero && s > r) return nivel2;
  if (r > cero && s < r) return nivel3;
  return nivel4;
}

int Lib_FrmCons3::handleLoadError(const runtime::RuntimeError &e) {
  return shell::MostrarError(e, std::nullopt, QStringLiteral("FORM_LOAD"));
}

// The steps run in order under RunSteps, and any error goes to handleLoadError, whose answer
// decides how the run continues. NuevaBusquedaF5 calls Form_Load again, and on that call
// sqlInicial_ keeps the first statement while sqlActual_ follows the new one.
void Lib_FrmCons3::Form_Load() {
  cargado_ = true;
  const std::vector<runtime::Step> steps = {
      [&] { esArticulos_ = ContieneTexto(SQL, "articulos"); },
      [&] {
        Valores = QVariantList();
        Cantidades = QVariantList();
      },
      // The rows go; a sort chosen by a column click stays for the reload.
      [&] { ListView1->Clear(); },
      [&] {
        // With no statement the list is already cleared, and ExitRoutine ends the load before a
        // recordset is opened.
        if (SQL.trimmed().isEmpty()) throw runtime::ExitRoutine();
      },
      [&] { SQL += QLatin1Char(' '); },
      [&] { tablaActual_ = TablaDeSentencia(SQL); },
      [&] {
        if (sqlInicial_.isEmpty()) sqlInicial_ = SQL;
        sqlActual_ = SQL;
      },
      [&] {
        QString sentencia = SQL;
        // The old recordset is dropped first, so a failed open leaves it null, and Encolumnar and
        // Leer then see no data.
        rsConsulta_.reset();
        db::SharedConnection().AbrirRecordset(sentencia, rsConsulta_, nullptr, 0, 1, -1, true);
      },
      [&] { ListView1->SetCheckboxes(CheckBoxes); },
      [&] { Encolumnar(); },
      [&] { Leer(0, 0); },
      [&] {
        if (OrdenarPorLwv) ListView1->SetSorted(true);
      },
      [&] {
        // Setting the text fires editTextChanged, so CmbSearch_Change selects the first row whose
        // column 0 starts with the filter.
        if (!FiltroInicial.trimmed().isEmpty()) CmbSearch.at(0)->setEditText(FiltroInicial);
      },
      [&] {
        // The rows are already copied into the list as text, so the recordset is closed here.
        if (rsConsulta_ && rsConsulta_->State() != 0) db::SharedConnection().CierraRecordset(rsConsulta_);
        rsConsulta_.reset();
      },
      [&] { LeerAnchos(); },
      [&] { CalcularAncho(); },
  };
  runtime::RunSteps(steps, [this](const runtime::RuntimeError &e) { return handleLoadError(e); });
}

// One header per field, plus a search box per field tagged with the field name. The width is
// DefinedSize characters capped at 60, currency and type 131 fields get 12, and the width is
// measured as that many 'X' in the list font. With "@10" a non-article statement adds 10 after the
// cap, so a width reaches at most 70.
void Lib_FrmCons3::Encolumnar() {
  // A statement the server rejected was reported by the connection; the list stays empty.
  if (!rsConsulta_ || rsConsulta_->State() == 0) {
    ListView1->ClearColumnHeaders();
    return;
  }
  ado::Fields &campos = rsConsulta_->Fields();
  const bool articulos = ContieneTexto(SQL, "V_MA_ARTICULOS") || ContieneTexto(SQL, "STK_MA_ARTICULOS");
  const bool masDiez = ValoresDefault.compare(QStringLiteral("@10"), Qt::CaseInsensitive) == 0;
  const QFontMetrics fm(ListView1->font());
  int g = 0;
  const std::vector<runtime::Step> steps = {
      [&] { ListView1->ClearColumnHeaders(); },
      [&] {
        for (; g < campos.Count(); ++g) {
          const ado::Field &f = campos.Item(g);
          long x = f.DefinedSize();
          if (f.Type() == kAdCurrency || f.Type() == 131) x = 12;
          QComboBox *caja = cajaDeBusqueda(g);
          caja->setProperty("tag", f.Name());
          caja->show();
          if (x >= 60) x = 60;
          QString titulo = f.Name();
          if (articulos) {
            const QString n = f.Name().trimmed().toUpper();
            // The article price fields PRECIO1 to PRECIO8 take their titles from the NOM_PCLASE
            // setting with the same digit.
            if (n.size() == 7 && n.startsWith(QLatin1String("PRECIO")) && n.at(6) >= QLatin1Char('1') &&
                n.at(6) <= QLatin1Char('8'))
              titulo = shell::Cfg(QStringLiteral("NOM_PCLASE") + n.at(6)).trimmed();
          } else if (masDiez) {
            x += 10;
          }
          const int pixeles = fm.horizontalAdvance(QString(int(std::max<long>(x, 0)), QLatin1Char('X')));
          ListView1->AddColumnHeader(titulo, ui::PixelsToTwips(pixeles, logicalDpiX()));
        }
      },
      [&] {
        // g is left at the field count, so boxes kept from a wider earlier statement are hidden.
        for (int i = g; i < CmbSearch.size(); ++i) CmbSearch.at(i)->hide();
      },
  };
  runtime::RunSteps(steps, [](const runtime::RuntimeError &e) {
    if (e.number == kControlYaCargado) return runtime::AnswerNext;
    ui::MsgBox(e.description);
    return runtime::AnswerLeave;
  });
}

// Both arguments are ignored; every remaining record is read. cantFilas_ ends as the number of
// rows added, and stays 0 when there is no recordset or it is empty.
void Lib_FrmCons3::Leer(long, long) {
  cantFilas_ = 0;
  if (!rsConsulta_ || rsConsulta_->State() == 0) return;
  ado::Recordset &rs = *rsConsulta_;
  if (rs.Bof() && rs.Eof()) return;
  ado::Fields &campos = rs.Fields();
  const long n = campos.Count();
  const bool colorear = esArticulos_ && MuestraStock.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
  const bool marcarDefault = CheckBoxes && !ValoresDefault.isEmpty();
  int columnaDevuelta = -1;
  ado::Field *pp = nullptr;
  ado::Field *stock = nullptr;
  const std::vector<runtime::Step> buscar = {
      [&] {
        // There is no break, so if several fields match CampoDevuelto the last one wins. With no
        // match the column stays -1 and no row is ticked by default.
        for (int i = 0; i < n; ++i)
          if (campos.Item(i).Name().trimmed().compare(CampoDevuelto.trimmed(), Qt::CaseInsensitive) == 0)
            columnaDevuelta = i;
      },
      [&] { pp = &campos.Item(QStringLiteral("PUNTOPEDIDO")); },
      [&] { stock = &campos.Item(QStringLiteral("Stock")); },
  };
  // A missing field leaves the rows without stock data.
  runtime::RunSteps(buscar, runtime::SkipSilently);

  ui::RowBatch filas;
  QList<int> marcadas;
  QList<QPair<int, QColor>> colores;
  const std::vector<runtime::Step> steps = {
      [&] {
        while (!rs.Eof()) {
          QStringList celdas;
          celdas.reserve(n);
          celdas << runtime::TextOf(maker::FieldValue(campos.Item(0))).trimmed();
          for (int i = 1; i < n; ++i)
            celdas << maker::FillToWidth(runtime::TextOf(maker::FieldValue(campos.Item(i))));
          if (marcarDefault && columnaDevuelta >= 0) {
            const QString valor = runtime::TextOf(maker::FieldValue(campos.Item(columnaDevuelta))).trimmed();
            // A row is ticked when its non-empty trimmed value occurs inside the ValoresDefault
            // text, ignoring case.
            if (ValoresDefault.contains(valor, Qt::CaseInsensitive) && !valor.isEmpty())
              marcadas << static_cast<int>(filas.size());
          }
          if (esArticulos_ && colorear && pp && stock) {
            const QVariant color = ColorStock(maker::TextToAmount(runtime::TextOf(maker::FieldValue(*pp))),
                                              maker::TextToAmount(runtime::TextOf(maker::FieldValue(*stock))),
                                              StkNivel1, StkNivel2, StkNivel3, StkNivel4);
            // A row with a non-empty level text turns bold even if that text does not parse to a
            // valid colour.
            if (!runtime::TextOf(color).trimmed().isEmpty())
              colores << qMakePair(static_cast<int>(filas.size()), ColorDesdeNumero(color));
          }
          filas.add(celdas);
          ++cantFilas_;
          rs.MoveNext();
        }
      },
  };
  runtime::RunSteps(steps, [this](const runtime::RuntimeError &e) { return handleLoadError(e); });

  // Ticks and colours go by the order read: a sorted list sorts once they are set.
  const bool ordenada = ListView1->Sorted();
  if (ordenada) ListView1->SetSorted(false);
  ListView1->AppendItems(std::move(filas));
  for (int fila : marcadas) ListView1->SetChecked(fila, true);
  for (const auto &[fila, color] : colores) {
    ListView1->SetItemBold(fila, true);
    if (color.isValid()) ListView1->SetItemForeColor(fila, color);
  }
  if (ordenada) ListView1->SetSorted(true);
}

}  // namespace lookup

/*
 * Turns a table name, a catalogue entry or a complete SELECT into the statement to show, then
 * hands it to the list or tree picker through one shared sequence that copies the picks back into
 * Valores, Cantidades and ValorDevuelto. opciones drives the list picker with no statement, as a
 * menu or tick list, for MenuOpciones, CheckOpciones and ConsultaDesdeArchivo. Almost every
 * sequence runs as separate steps under RunSteps with SkipSilently, so a failing step is passed
 * over without a message. Consultas creates the single instance on first use and ReleaseConsultas
 * drops it.
 */
#include "lib_cls_cons3.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <functional>

#include "config_store.h"
#include "consulta_sql.h"
#include "db_dll.h"
#include "dialogs.h"
#include "field.h"
#include "lib_frm_cons3.h"
#include "lib_frm_cons3_tree.h"
#include "list_view.h"
#include "lookup_catalogue.h"
#include "recordset.h"
#include "sibling_programs.h"
#include "step_runner.h"
#include "twips.h"
#include "utility.h"

namespace lookup {

namespace {

// An unset colour becomes 0; otherwise the stored text is passed on as it is.
QVariant Color(const QString &clave) {
  const QString v = shell::Cfg(clave);
  return v.isEmpty() ? QVariant(0) : QVariant(v);
}

// A function-local static, empty until Consultas fills it and reset by ReleaseConsultas.
std::unique_ptr<Lib_ClsCons3> &Instancia() {
  static std::unique_ptr<Lib_ClsCons3> instancia;
  return instancia;
}

// What only the list picker takes: its settings, and what follows its load.
struct SoloLista {
  std::function<void()> ajustes;
  std::function<void()> trasCargar;
};

// One sequence for both pickers, list and tree: hand over the statement and the settings, load,
// show modally, take the results back and clean up. Each step on its own: a failing one is
// skipped and the next runs.
template <class Selector>
void MostrarSelector(Lib_ClsCons3 &c, Selector &dlg, const QString &sql, ArgumentosConsulta &args,
                     const SoloLista &soloLista) {
  // Settings go into the dialog before Form_Load, results are copied only after exec returns, and
  // the caller's Checks and CampoDevuelto are cleared afterwards, so tick mode and the returned
  // column must be set again for every lookup.
  const std::vector<runtime::Step> steps = {
      [&] {
        if (soloLista.ajustes) soloLista.ajustes();
      },
      [&] { dlg.OrdenarPorLwv = !sql.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive); },
      [&] {
        dlg.FiltroInicial = args.Clave;
        dlg.CampoBusqueda = args.CampoBusqueda;
      },
      [&] {
        // Without a connection text of its own, the controller takes the shared connection's and
        // keeps it for later lookups.
        if (c.gConnString.isEmpty()) c.gConnString = db::SharedConnection().gConnString;
      },
      [&] {
        dlg.SQL = sql;
        dlg.gConnString = c.gConnString;
        dlg.CampoDevuelto = c.CampoDevuelto;
        dlg.CheckBoxes = c.Checks;
        dlg.UsaCantidades = c.UsaCantidades;
      },
      [&] {
        // The old results are dropped before the dialog loads, so a lookup that fails before exec
        // leaves them reset rather than stale.
        c.Valores.reset();
        c.Cantidades.reset();
        dlg.CmpsDevueltos = args.CmpsDevueltos;
        dlg.Valores.reset();
        dlg.Cantidades.reset();
      },
      [&] {
        dlg.Form_Load();
        if (soloLista.trasCargar) soloLista.trasCargar();
      },
      [&] { dlg.exec(); },
      [&] {
        c.Checks = false;
        c.Valores = dlg.Valores;
        c.Cantidades = dlg.Cantidades;
        c.ValorDevuelto = dlg.ValorDevuelto;
        dlg.CampoDevuelto.clear();
      },
      [&] { c.CampoDevuelto.clear(); },
      [&] { args.CmpsDevueltos.reset(); },
      [&] { dlg.Form_Unload(); },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}

}  // namespace

Lib_ClsCons3::Lib_ClsCons3() {
  // Each setting is read in its own step, so one that fails keeps its member's default and the
  // rest are still read.
  runtime::RunSteps({[&] { MuestraStock = shell::Cfg(QStringLiteral("MostrarStockenConsultas")); },
                     [&] { StkNivel1 = Color(QStringLiteral("Stk_Nivel1")); },
                     [&] { StkNivel2 = Color(QStringLiteral("Stk_Nivel2")); },
                     [&] { StkNivel3 = Color(QStringLiteral("Stk_Nivel3")); },
                     [&] { StkNivel4 = Color(QStringLiteral("Stk_Nivel4")); },
                     [&] {
                       // Only the text "SI", in any case, turns LIKE searching on; "S" or "1"
                       // leave it off.
                       usaConsultaLike_ = shell::Cfg(QStringLiteral("UsaConsultaLike"))
                                              .compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
                     }},
                    runtime::SkipSilently);
}

Lib_ClsCons3::~Lib_ClsCons3() = default;

// The column names come from a "select top 1 *" on the name as given. A failed open or a closed
// recordset (state 0) yields an empty list.
QStringList Lib_ClsCons3::columnasDeTabla(const QString &tabla) {
  QStringList nombres;
  db::DB_Dll &cnn = db::SharedConnection();
  db::RecordsetPtr rs;
  QString sql = QStringLiteral("select top 1 * from ") + tabla;
  runtime::RunSteps({[&] { cnn.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true); },
                     [&] {
                       for (int i = 0; rs && rs->State() != 0 && i < rs->Fields().Count(); ++i)
                         nombres << rs->Fields().Item(i).Name();
                     },
                     [&] { cnn.CierraRecordset(rs); }},
                    runtime::SkipSilently);
  return nombres;
}

std::optional<QString> Lib_ClsCons3::ArmarSentencia(const QString &SQL, ArgumentosConsulta &args) {
  QString sql = SQL;
  // The limit is 1000 unless the TopConsArt setting replaces it in the next step.
  int limite = 1000;
  bool configurar = false;
  auto desdeColumnas = [&] {
    // For V_TA_DEPOSITO, or when the caller supplies SentenciaOpcional, the column read is skipped
    // and an empty column list is passed.
    const bool deposito = sql.trimmed().compare(QStringLiteral("V_TA_DEPOSITO"), Qt::CaseInsensitive) == 0;
    const QStringList campos =
        args.SentenciaOpcional.isEmpty() && !deposito ? columnasDeTabla(sql) : QStringList();
    const Armado a =
        SentenciaDesdeColumnas(sql, campos, limite, args.CampoBusqueda, args.Where, args.SentenciaOpcional);
    args.CampoBusqueda = a.campoBusqueda;
    sql = a.sql;
  };
  const std::vector<runtime::Step> steps = {
      [&] { args.Where = EncerrarWhere(args.Where); },
      [&] { limite = LimiteFilas(shell::Cfg(QStringLiteral("TopConsArt"))); },
      [&] {
        // The test is a case-insensitive substring match: any text containing SELECT is taken as a
        // full statement and only gets the Where folded in.
        if (sql.contains(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
          sql = SentenciaDesdeSelect(sql, args.Where);
          return;
        }
        std::optional<shell::MascaraConsulta> entrada;
        // The catalogue is consulted only when enabled and the file exists. Quotes are stripped
        // from the path before opening, and an unreadable file or a missing entry falls through to
        // the column-based statement.
        if (gUsarMascarasConsultas && shell::ExisteArchivo(gRutaMascaraConsultas)) {
          QFile f(QString(gRutaMascaraConsultas).remove(QLatin1Char('"')));
          if (f.open(QIODevice::ReadOnly)) entrada = BuscarEnCatalogo(f.readAll(), sql);
        }
        if (!entrada) {
          desdeColumnas();
          return;
        }
        const Armado a = SentenciaDesdeCatalogo(*entrada, limite, args.CampoBusqueda, args.Where);
        // RunSteps swallows the ExitRoutine, so the configurar flag is what makes the method
        // return nullopt instead of the text.
        if (a.faltaConfigurar) {
          configurar = true;
          ui::MsgBox(QStringLiteral("Debe configurar la consulta para esta tabla"), ui::vbInformation,
                     QStringLiteral("Aviso al operador"));
          throw runtime::ExitRoutine();
        }
        args.CampoBusqueda = a.campoBusqueda;
        sql = a.sql;
      },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
  // Any other failing step still returns the statement as far as it was built.
  if (configurar) return std::nullopt;
  return sql;
}

void Lib_ClsCons3::ConsultaSearch(const QString &SQL) {
  ArgumentosConsulta args;
  args.CmpsDevueltos.reset();
  ConsultaSearch(SQL, args);
}

void Lib_ClsCons3::ConsultaSearch(const QString &SQL, ArgumentosConsulta &args) {
  const std::optional<QString> sentencia = ArmarSentencia(SQL, args);
  if (!sentencia) return;
  // The tree picker gets none of the stock or LIKE settings; its SoloLista is empty, so both hooks
  // are skipped.
  if (args.TreeView) {
    // The dialog is parented to the active window and deleted on return; its destructor runs
    // Form_Unload once more after the sequence's own call.
    auto dlg = std::make_unique<Lib_FrmCons3Tree>(QApplication::activeWindow());
    MostrarSelector(*this, *dlg, *sentencia, args, {});
    return;
  }
  auto dlg = std::make_unique<Lib_FrmCons3>(QApplication::activeWindow());
  const SoloLista soloLista = {
      [&] {
        dlg->StkNivel1 = StkNivel1;
        dlg->StkNivel2 = StkNivel2;
        dlg->StkNivel3 = StkNivel3;
        dlg->StkNivel4 = StkNivel4;
        dlg->MuestraStock = MuestraStock;
        dlg->CfgUsaConsultaLIKE = usaConsultaLike_;
        dlg->ValoresDefault = args.ValoresDefault;
      },
      [&] {
        // Ticks from ValoresDefault count for later searches only.
        if (Checks) dlg->ListView1->items()->setAllChecked(false);
      },
  };
  MostrarSelector(*this, *dlg, *sentencia, args, soloLista);
}

QString Lib_ClsCons3::opciones(const QString &Titulo, const QStringList &Opc, bool tildes,
                               const QStringList *lineas) {
  QString resultado;
  auto dlg = std::make_unique<Lib_FrmCons3>(QApplication::activeWindow());
  // The width starts from the title's length and grows to the longest caption, at 120 twips per
  // character capped at the screen width. Example: a 30-character caption asks for 3600 twips.
  int largo = static_cast<int>(Titulo.size());
  const std::vector<runtime::Step> steps = {
      [&] { dlg->Form_Load(); },
      [&] {
        dlg->setWindowTitle(Titulo);
        dlg->CmdNueva->hide();
        dlg->OrdenarPorLwv = true;
        // With no statement or connection text, the list holds only the captions added below.
        dlg->SQL.clear();
        dlg->gConnString.clear();
        dlg->CampoDevuelto = Titulo;
        dlg->CheckBoxes = tildes;
        dlg->ListView1->SetCheckboxes(tildes);
      },
      [&] {
        dlg->ListView1->ClearColumnHeaders();
        dlg->ListView1->AddColumnHeader(Titulo, ui::PixelsToTwips(dlg->ListView1->width()));
        dlg->CmbSearch.at(0)->resize(dlg->ListView1->width(), dlg->CmbSearch.at(0)->height());
      },
      [&] {
        if (lineas) {
          for (const QString &l : *lineas) {
            dlg->ListView1->AddItem(l);
            largo = std::max(largo, static_cast<int>(l.size()));
          }
          return;
        }
        // The suite fills the list only from two options on.
        if (Opc.size() < 2) return;
        for (const QString &o : Opc) {
          // In tick mode the first character is a flag and is dropped from the caption: "1Norte"
          // is listed ticked as "Norte", "0Sur" unticked as "Sur".
          const QString texto = tildes ? o.mid(1) : o;
          const int fila = dlg->ListView1->AddItem(texto);
          if (tildes && o.startsWith(QLatin1Char('1'))) dlg->ListView1->SetChecked(fila, true);
          largo = std::max(largo, static_cast<int>(texto.size()));
        }
      },
      [&] {
        // Falls back to 1024 pixels when the dialog has no screen.
        const int pantalla = dlg->screen() ? dlg->screen()->geometry().width() : 1024;
        const int ancho = ui::TwipsToPixels(120.0 * largo);
        dlg->resize(ancho < pantalla ? ancho : pantalla, dlg->height());
      },
      [&] { dlg->exec(); },
      [&] {
        // Tick mode returns its picks only through Valores and leaves the result empty; otherwise
        // the picked value is returned as text.
        if (tildes)
          Valores = dlg->Valores;
        else
          resultado = dlg->ValorDevuelto.toString();
      },
      [&] { dlg->Form_Unload(); },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
  return resultado;
}

QString Lib_ClsCons3::CheckOpciones(const QString &Titulo, const QStringList &Opc) {
  // The tick list's picks arrive in Valores; the returned text is always empty.
  opciones(Titulo, Opc, true, nullptr);
  return {};
}

QString Lib_ClsCons3::MenuOpciones(const QString &Titulo, const QStringList &Opc) {
  return opciones(Titulo, Opc, false, nullptr);
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString &Titulo, const QString &QueArchivo,
                                           const QString &) {
  if (!shell::ExisteArchivo(QueArchivo)) {
    ui::MsgBox(QStringLiteral("No existe el archivo ") + QueArchivo +
               QStringLiteral(" que desea consultar consulta "));
    return {};
  }
  QStringList lineas;
  QFile f(QString(QueArchivo).remove(QLatin1Char('"')));
  if (f.open(QIODevice::ReadOnly)) {
    // Lines are split on LF with a trailing CR removed and decoded as Latin-1. The empty line
    // after a final newline is dropped, and the lines skip the two-option minimum, so a one-line
    // file is still listed.
    for (QByteArray l : f.readAll().split('\n')) {
      if (l.endsWith('\r')) l.chop(1);
      lineas << QString::fromLatin1(l);
    }
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
  }
  return opciones(Titulo, {}, false, &lineas);
}

// Only the first call configures the instance: the shared connection's text, catalogue use
// switched on and its path.
Lib_ClsCons3 &Consultas() {
  auto &i = Instancia();
  if (!i) {
    i = std::make_unique<Lib_ClsCons3>();
    i->gConnString = db::SharedConnection().gConnString;
    i->gUsarMascarasConsultas = true;
    i->gRutaMascaraConsultas = shell::RutaCatalogoConsultas();
  }
  return *i;
}

void ReleaseConsultas() {
  Instancia().reset();
}

}  // namespace lookup

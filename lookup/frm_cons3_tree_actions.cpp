// The tree picker's actions: the search box (find as you type, F5 narrowing by description), ticks
// that pass down the branch, accept with the check of the picked code against its table, cancel,
// the new search and the unload.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "dialogs.h"
#include "error_dialog.h"
#include "field.h"
#include "lib_frm_cons3_tree.h"
#include "recordset.h"
#include "sql_literals.h"
#include "step_runner.h"
#include "utility.h"
#include "variant_util.h"
#include "vb_keys.h"

namespace lookup {

namespace {

// A tick passes this many levels below the node ticked.
constexpr int kNivelesDeTilde = 6;
// The field the F5 condition filters on, also stored as the box's tag.
const QString kCampoF5 = QStringLiteral("Descripcion");

// Each call sets the children's state and goes one level deeper: with niveles 1 only direct
// children change, and with 6 the state reaches six levels down.
void TildarHijos(QTreeWidgetItem *nodo, Qt::CheckState estado, int niveles) {
  if (niveles <= 0) return;
  for (int i = 0; i < nodo->childCount(); ++i) {
    QTreeWidgetItem *hijo = nodo->child(i);
    hijo->setCheckState(0, estado);
    TildarHijos(hijo, estado, niveles - 1);
  }
}

}  // namespace

// Splits at the first "order by", then joins with " and " if "where" appears anywhere in the
// statement, or with " where " otherwise. For example, "select * from t order by x" with
// Descripcion and "ab" becomes base + " where Descripcion like " + the quoted %ab% + " order by
// x".
NuevaSentencia SentenciaF5(const QString &sql, const QString &campo, const QString &texto) {
  NuevaSentencia r;
  QString base = sql;
  const qsizetype orden = sql.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
  if (orden >= 0) {
    r.cola = sql.mid(orden);
    base = sql.left(orden);
  }
  const QString conector = sql.contains(QLatin1String("where"), Qt::CaseInsensitive)
                               ? QStringLiteral(" and ")
                               : QStringLiteral(" where ");
  r.sql = base + conector + campo + QStringLiteral(" like ") +
          db::QuoteSql(QLatin1Char('%') + texto + QLatin1Char('%')) + QLatin1Char(' ') + r.cola;
  return r;
}

bool Lib_FrmCons3Tree::eventFilter(QObject *watched, QEvent *event) {
  // Keys from the box or its line edit are handled the same way, and these five keys are consumed.
  if ((watched == CmbSearch || watched == CmbSearch->lineEdit()) && event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    const int code = ui::VbKeyCode(k->key(), k->modifiers());
    if (code == ui::vbKeyF5 || code == ui::vbKeyDown || code == ui::vbKeyUp || code == ui::vbKeyPageDown ||
        code == ui::vbKeyPageUp) {
      CmbSearch_KeyDown(code, ui::VbShift(k->modifiers()));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Nodes are tried in nodos_ order. A node matches on its whole text or on either trimmed side of
// its first '-'; "10 - Bebidas" matches both "10" and "beb". Empty text matches the first node.
void Lib_FrmCons3Tree::CmbSearch_Change() {
  const QString buscado = CmbSearch->currentText();
  runtime::RunSteps(
      {[&] {
        for (QTreeWidgetItem *n : std::as_const(nodos_)) {
          const QString texto = n->text(0);
          const qsizetype guion = texto.indexOf(QLatin1Char('-'));
          bool coincide = false;
          if (guion < 0) {
            coincide = texto.startsWith(buscado, Qt::CaseInsensitive);
          } else {
            coincide = QStringView(texto).left(guion).trimmed().startsWith(buscado, Qt::CaseInsensitive) ||
                       QStringView(texto).mid(guion + 1).trimmed().startsWith(buscado, Qt::CaseInsensitive);
          }
          if (!coincide) continue;
          TreeV->setCurrentItem(n);
          TreeV->scrollToItem(n);
          return;
        }
      }},
      runtime::SkipSilently);
}

void Lib_FrmCons3Tree::CmbSearch_KeyDown(int KeyCode, int) {
  switch (KeyCode) {
    case ui::vbKeyDown:
    case ui::vbKeyUp:
    case ui::vbKeyPageDown:
    case ui::vbKeyPageUp:
      TreeV->setFocus();
      break;
    case ui::vbKeyF5:
      NuevaBusquedaF5();
      break;
    default:
      break;
  }
}

void Lib_FrmCons3Tree::NuevaBusquedaF5() {
  const std::vector<runtime::Step> steps = {
      [&] {
        colaSQL_.clear();
        CmbSearch->setProperty("tag", kCampoF5);
      },
      [&] {
        // The statement gains a Descripcion condition on the typed text, and sqlBase_ then holds
        // the narrowed statement for the reload.
        const NuevaSentencia n = SentenciaF5(SQL, kCampoF5, CmbSearch->currentText());
        colaSQL_ = n.cola;
        SQL = n.sql;
      },
      [&] { CmbSearch->setEditText(QString()); },
      [&] { sqlBase_ = SQL; },
      [&] { Form_Load(); },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}

void Lib_FrmCons3Tree::TreeV_NodeCheck(QTreeWidgetItem *Node) {
  if (!Node || !CheckBoxes) return;
  // The flag is raised only while the children are being ticked.
  propagando_ = true;
  TildarHijos(Node, Node->checkState(0), kNivelesDeTilde);
  propagando_ = false;
}

// With checkboxes, the codes of ticked nodes are collected, which is each Key without its first
// character. IDFAMILIA and CODIGO codes go in as they are; IDPOSICION adds the CampoDevuelto value
// only for codes found in MA_POSICIONES. Without checkboxes, a selected current node is required,
// otherwise error 91 is raised. The code is looked up for its field, and a CODIGO not found in
// TA_CCOSTO is tried in MA_CUENTAS. A field not listed leaves ValorDevuelto unchanged, though the
// dialog is still accepted.
void Lib_FrmCons3Tree::CmdAceptar_Click() {
  db::DB_Dll &cnn = db::SharedConnection();
  const QString campo = CampoDevuelto.trimmed().toUpper();
  // The field of the matched row named after CampoDevuelto.
  auto valorDeFila = [&] { return maker::FieldValue(rsAceptar_->Fields().Item(CampoDevuelto)); };
  auto existe = [&](const QString &tabla, const QString &codigo, const QString &columna) {
    // One recordset of the handler's own, kept so that the matched row can be read.
    if (!rsAceptar_) rsAceptar_ = std::make_shared<ado::Recordset>();
    return cnn.ExisteEnTabla(tabla, codigo, columna, &rsAceptar_, 8, QString(), true);
  };
  const std::vector<runtime::Step> steps = {
      [&] {
        if (CheckBoxes) {
          // An existing list is appended to, not replaced.
          if (!Valores) Valores = QVariantList();
          for (const QTreeWidgetItem *n : std::as_const(nodos_)) {
            if (n->checkState(0) != Qt::Checked) continue;
            const QString codigo = Key(n).mid(1);
            if (campo == QLatin1String("IDFAMILIA") || campo == QLatin1String("CODIGO")) {
              Valores->append(codigo.trimmed());
            } else if (campo == QLatin1String("IDPOSICION")) {
              if (existe(QStringLiteral("MA_POSICIONES"), codigo, QStringLiteral("IDPOSICION")))
                Valores->append(valorDeFila());
            }
          }
          return;
        }
        QTreeWidgetItem *n = TreeV->currentItem();
        if (!n || !n->isSelected())
          throw runtime::RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        const QString codigo = Key(n).mid(1);
        bool hallado = false;
        if (campo == QLatin1String("IDFAMILIA")) {
          hallado = existe(QStringLiteral("@admin_V_TA_FAMILIAS"), codigo, QStringLiteral("IDFAMILIA"));
        } else if (campo == QLatin1String("IDPOSICION")) {
          hallado = existe(QStringLiteral("MA_POSICIONES"), codigo, QStringLiteral("IDPOSICION"));
        } else if (campo == QLatin1String("CODIGO")) {
          hallado = existe(QStringLiteral("TA_CCOSTO"), codigo, QStringLiteral("CODIGO")) ||
                    existe(QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("CODIGO"));
        } else {
          return;
        }
        // A code that is not found returns an empty text.
        ValorDevuelto = hallado ? valorDeFila() : QVariant(QString());
      },
      [&] { done(QDialog::Accepted); },
  };
  runtime::RunSteps(steps, [](const runtime::RuntimeError &e) {
    return shell::MostrarError(e, std::nullopt, QStringLiteral("HScroll1_Change"));
  });
}

// Cancelling clears all three outputs.
void Lib_FrmCons3Tree::CmdCancelar_Click() {
  ValorDevuelto = QString();
  CmpsDevueltos.reset();
  Valores.reset();
  done(QDialog::Rejected);
}

// Escape and closing the window both pass through here, so they clear the outputs the same way.
void Lib_FrmCons3Tree::reject() {
  CmdCancelar_Click();
}

void Lib_FrmCons3Tree::CmdNueva_Click() {
  // Back to the statement the dialog was opened with: the F5 conditions go, and the load picks
  // the family build again for a family statement.
  runtime::RunSteps({[&] { SQL = sqlInicial_; },
                     [&] {
                       sqlBase_.clear();
                       colaSQL_.clear();
                     },
                     [&] { Form_Load(); }, [&] { CmbSearch->setFocus(); }},
                    runtime::SkipSilently);
}

void Lib_FrmCons3Tree::Form_Unload() {
  // The flag makes Form_Unload run once, whether it is called directly or from the destructor.
  if (descargado_) return;
  descargado_ = true;
  runtime::RunSteps({[&] {
                      TreeV->clear();
                      nodos_.clear();
                      porClave_.clear();
                    }},
                    [](const runtime::RuntimeError &e) {
                      ui::MsgBox(e.description, ui::vbCritical, QStringLiteral("Aviso al Operador"));
                      return runtime::AnswerLeave;
                    });
}

}  // namespace lookup

// "CONSULTAR" on the filter field that last had the focus: the calendar for dates, the customer
// lookup, or the generic lookup of the table the field's Tag names. The picked value lands in the
// field and the field is left as after Enter.
#include <QLineEdit>

#include "control_kinds.h"
#include "file_lookup.h"
#include "frm_cec.h"
#include "lib_cls_cons3.h"
#include "lookup_table_map.h"
#include "pick_date.h"
#include "variant_util.h"
#include "vb_keys.h"

void FrmCEC::ConsultarCampo() {
  const int index = CampoActual;
  QLineEdit *campo = txtFields.value(index);
  if (!campo) return;
  const QString tag = ui::Tag(campo).trimmed();
  if (tag.isEmpty()) return;

  lookup::Lib_ClsCons3 &consultas = lookup::Consultas();
  consultas.gUsarMascarasConsultas = true;
  consultas.gRutaMascaraConsultas = maker::ProgramFileToRead(QStringLiteral("CONSULTAS.QVL"));

  const bool esFecha = tag.compare(QStringLiteral("FECHA"), Qt::CaseInsensitive) == 0;
  QString valor;
  if (esFecha) {
    valor = campo->text();
    maker::PickDate(valor, this);
  } else if (tag.compare(QStringLiteral("VT_CLIENTES"), Qt::CaseInsensitive) == 0) {
    consultas.CampoDevuelto = QStringLiteral("CODIGO");
    consultas.ConsultaSearch(tag);
    valor = runtime::TextOf(consultas.ValorDevuelto);
    campo->setText(valor);
    txtFields_KeyDown(index, ui::vbKeyReturn, 0);
  } else {
    valor = delivery::ConsultarTabla(tag);
  }
  campo->setText(esFecha ? valor : valor.trimmed());
  txtFields_KeyDown(index, ui::vbKeyReturn, 0);
}

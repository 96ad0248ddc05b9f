#include "secret_mask.h"

#include <QRegularExpression>

#include "db_dll.h"
#include "startup.h"

namespace shell {

namespace {

const QString kMascara = QStringLiteral("****");

QString MaskKnown(QString texto, const QString &clave) {
  if (!clave.isEmpty()) texto.replace(clave, kMascara);
  return texto;
}

}  // namespace

QString OcultarClaves(const QString &texto) {
  // "Pwd = x", "Password=x", "@Password=x": the value runs to the next ";" (connection strings and
  // the parameter string) or to the end of the text.
  static const QRegularExpression items(QStringLiteral(R"((\b(?:pwd|password)\s*=)[^;\r\n]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
  QString result = texto;
  result.replace(items, QStringLiteral("\\1") + kMascara);
  result = MaskKnown(result, db::SharedConnection().gUserPassWord);
  result = MaskKnown(result, EstadisticasConnection().gUserPassWord);
  return result;
}

}  // namespace shell

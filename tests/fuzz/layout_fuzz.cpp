// Fuzz target of the list picker's column layout file CONSULTASLEN.QVL: any file reads without
// crashing; every line read, written again as the picker writes it, reads back the same fields,
// and its widths are each a usable width, 0 (a hidden column) or none.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "column_layout.h"

namespace {

[[noreturn]] void Violated(const char *what, const lookup::LineaAnchos &l) {
  std::fprintf(stderr, "%s\n  table:  %s\n  widths: %s\n", what, qPrintable(l.tabla), qPrintable(l.anchos));
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("CONSULTASLEN.QVL"));
  auto write = [&](const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
      std::abort();
  };
  write(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
  const QList<lookup::LineaAnchos> lineas = lookup::LeerArchivoAnchos(path);

  QByteArray again;
  for (const lookup::LineaAnchos &l : lineas) {
    const auto back = lookup::LeerLineaAnchos(lookup::EscribirLineaAnchos(l));
    if (!back || back->tabla != l.tabla || back->anchos != l.anchos)
      Violated("a written line reads back other fields", l);
    for (const std::optional<double> &w : lookup::AnchosDeLinea(l.anchos))
      if (w && !(*w >= 0 && *w <= 1e6)) Violated("a width out of range", l);  // 0 hides the column
    again += lookup::EscribirLineaAnchos(l).toLatin1() + "\r\n";
  }
  // The file as the picker writes it back.
  write(again);
  const QList<lookup::LineaAnchos> reread = lookup::LeerArchivoAnchos(path);
  if (reread.size() != lineas.size()) Violated("the file written again has other lines", {});
  for (qsizetype i = 0; i < reread.size(); ++i)
    if (reread[i].tabla != lineas[i].tabla || reread[i].anchos != lineas[i].anchos)
      Violated("the file written again reads other fields", lineas[i]);
  return 0;
}

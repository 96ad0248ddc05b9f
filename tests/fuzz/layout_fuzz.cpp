// Fuzz target of the list picker's column layout file CONSULTASLEN.QVL: any file reads without
// crashing; every line read, written again as the picker writes it, reads back the same fields,
// and its widths are each a usable width, 0 (a hidden column) or none.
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
  // The file reader's own reading of the contents, without a file per input.
  const QList<lookup::LineaAnchos> lineas =
      lookup::LeerTextoAnchos(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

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
  const QList<lookup::LineaAnchos> reread = lookup::LeerTextoAnchos(again);
  if (reread.size() != lineas.size()) Violated("the file written again has other lines", {});
  for (qsizetype i = 0; i < reread.size(); ++i)
    if (reread[i].tabla != lineas[i].tabla || reread[i].anchos != lineas[i].anchos)
      Violated("the file written again reads other fields", lineas[i]);
  return 0;
}

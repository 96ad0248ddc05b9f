// Fuzz target of the launcher's parameter string: any text reads without crashing, and no value
// read from it holds the ";" that ends a value or the "=" that begins one.
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "parameter_string.h"

namespace {

// Aborts so that the fuzzer records the input, printing the field's name, the offending value and
// the whole parameter string.
void Check(const QString &parametros, const QString &what, const QString &value) {
  if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('='))) {
    std::fprintf(stderr, "%s holds \";\" or \"=\": \"%s\"\n  string: %s\n", qPrintable(what),
                 qPrintable(value), qPrintable(parametros));
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString parametros = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  const shell::ConnectionParameters p = shell::ReadParameterString(parametros);
  // Pairs each parsed field with the key it is printed under; the pointers refer to p, which
  // outlives the loop.
  const std::pair<const char *, const QString *> fields[] = {{"@ParametroAdicional", &p.parametroAdicional},
                                                             {"@Menu", &p.menu},
                                                             {"@Server", &p.server},
                                                             {"@DbName", &p.dbName},
                                                             {"@Usuario", &p.usuario},
                                                             {"@Password", &p.password},
                                                             {"@UsuarioLogeado", &p.usuarioLogeado},
                                                             {"@Caja", &p.caja}};
  for (const auto &[key, value] : fields) Check(parametros, QLatin1String(key), *value);
  // Any key the string itself names.
  for (const QString &piece : parametros.split(QLatin1Char(';')).mid(0, 16)) {
    const QString key = piece.section(QLatin1Char('='), 0, 0).trimmed();
    if (key.isEmpty()) continue;
    // Only keys for which ParameterValue returns a value are checked; keys it does not find are
    // skipped.
    if (const auto value = shell::ParameterValue(parametros, key)) Check(parametros, key, *value);
  }
  return 0;
}

// Fuzz target of the command line: arguments (NUL-separated in the input) are read without
// crashing, and an accepted call holds only checked filters; the same bytes as a key file give
// keys that are each one trimmed, non-blank line.
#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "cli.h"
#include "cli_args.h"
#include "scan_to_tick.h"

namespace {

[[noreturn]] void Violated(const char *what, const QStringList &args, const QString &detail) {
  std::fprintf(stderr, "%s: %s\n  arguments: %s\n", what, qPrintable(detail),
               qPrintable(args.join(QLatin1Char('|'))));
  std::abort();
}

void CheckFilters(const QStringList &args, const cli::Filters &f) {
  for (const QString *date : {&f.desde, &f.hasta})
    if (!date->isEmpty() && !QDate::fromString(*date, QStringLiteral("dd/MM/yyyy")).isValid())
      Violated("an accepted date is no date", args, *date);
  static const QRegularExpression code(QStringLiteral("^[A-Z0-9]{1,4}$"));
  for (const QString &t : f.tipos)
    if (!code.match(t).hasMatch()) Violated("an accepted type is no type code", args, t);
  static const QRegularExpression number(QStringLiteral("^[0-9]{1,4}$"));
  if (!f.caja.isEmpty() && !number.match(f.caja).hasMatch())
    Violated("an accepted register is no number", args, f.caja);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Relative file names land in a folder of their own; the fuzzer's corpus paths stay valid.
  static QTemporaryDir dir;
  const QString before = QDir::currentPath();
  QDir::setCurrent(dir.path());

  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  QStringList args;
  for (const QByteArray &a : bytes.split('\0')) args << QString::fromUtf8(a);
  cli::IsVerbCall(args);
  const cli::Invocation inv = cli::ParseArguments(args);
  // A verb's --help shows its help and reads nothing else.
  if (inv.error.isEmpty() && !inv.help) {
    if (inv.verb != cli::Verb::Marcar && inv.verb != cli::Verb::Desmarcar) CheckFilters(args, inv.filters);
    if ((inv.verb == cli::Verb::Marcar || inv.verb == cli::Verb::Desmarcar) && inv.archivo.isEmpty())
      Violated("marcar without its file", args, {});
  }
  cli::Usage(inv.verb);

  for (const QString &key : cli::KeysOfText(bytes)) {
    if (key.isEmpty() || key != key.trimmed() || key.contains(QLatin1Char('\n')) ||
        delivery::ScanKey(key).isEmpty())
      Violated("a key that is not one trimmed, non-blank line", {}, key);
  }
  QDir::setCurrent(before);
  return 0;
}

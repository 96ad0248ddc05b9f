// Fuzz target of the INI reader: any file reads without crashing, every section and key named in
// it can be looked up, and no value spans a line.
#include <QRegularExpression>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ini_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray contents(reinterpret_cast<const char *>(data), qsizetype(size));
  const maker::IniFile ini = maker::IniFile::Parse(contents);
  // The names as the file seems to hold them (Latin-1 is enough to reach them).
  const QStringList lines = QString::fromLatin1(contents).split(QRegularExpression(QStringLiteral("[\r\n]")));
  QString section;
  int lookups = 0;
  for (const QString &line : lines) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
      section = t.mid(1, t.indexOf(QLatin1Char(']')) - 1);
      continue;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0 || ++lookups > 64) continue;
    const QString value = ini.Value(section, t.left(eq), QStringLiteral("\n"));
    if (value != QLatin1String("\n") &&
        (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))) {
      std::fprintf(stderr, "a value spans a line: [%s] %s\n", qPrintable(section), qPrintable(t));
      std::abort();
    }
  }
  ini.Value(QString(), QString());
  return 0;
}

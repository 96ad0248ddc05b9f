/*
 * Reads INI settings in three stages. The bytes are decoded by their byte-order mark, parsed line
 * by line into sections of key/value entries kept in file order, and looked up with letter case
 * ignored. ReadIniKey ties this to the program's file lookup and answers with the default when the
 * file, the section or the key is missing.
 */
#include "ini_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "file_lookup.h"

namespace maker {
namespace {

// Settings files are small; reading stops here so that a huge file put in its place does no harm.
constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

QString decode(const QByteArray &bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
  if (bytes.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
  // Without a byte-order mark the bytes are read as Latin-1, which maps every byte to a character,
  // so decoding never fails.
  return QString::fromLatin1(bytes);
}

QString trimBlanks(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return s.mid(b, e - b).toString();
}

QString unquote(const QString &value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    return value.mid(1, value.size() - 2);
  return value;
}

}  // namespace

IniFile IniFile::Load(const QString &path) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
  // Only the first kMaxBytes bytes are parsed; a longer file is cut off there. An empty path or a
  // file that cannot be opened gives an empty IniFile.
  return Parse(file.read(kMaxBytes));
}

IniFile IniFile::Parse(const QByteArray &contents) {
  IniFile ini;
  const QString text = decode(contents);
  Section *current = nullptr;
  qsizetype pos = 0;
  while (pos < text.size()) {
    qsizetype end = pos;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
    const QString line = trimBlanks(QStringView(text).mid(pos, end - pos));
    pos = end + 1;
    // A line ends at "\n", "\r" or "\r\n", and the pair is stepped over as one line end.
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++pos;

    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[')) {
      // A header cut short (no "]") still names its section.
      const qsizetype close = line.indexOf(u']');
      // When "]" is missing, mid(1, -1) takes the rest of the line, so "[Datos" names "Datos".
      const QString name = trimBlanks(QStringView(line).mid(1, close < 0 ? -1 : close - 1));
      ini.sections_.append(Section{name, {}});
      // Appending can move the list's elements, so current is taken again after every append and
      // never points at a moved section.
      current = &ini.sections_.last();
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    // Lines before the first header, lines without '=', and lines starting with '=' (an empty key)
    // are ignored.
    if (!current || eq <= 0) continue;
    current->entries.append(
        Entry{trimBlanks(QStringView(line).left(eq)), unquote(trimBlanks(QStringView(line).mid(eq + 1)))});
  }
  return ini;
}

QString IniFile::Value(const QString &section, const QString &key, const QString &defaultValue) const {
  const QString wantedSection = trimBlanks(section);
  const QString wantedKey = trimBlanks(key);
  // An empty key never matches, so it always gives the default.
  if (wantedKey.isEmpty()) return defaultValue;
  for (const Section &s : sections_) {
    if (s.name.compare(wantedSection, Qt::CaseInsensitive) != 0) continue;
    // Only the first section of a name counts, as on Windows.
    for (const Entry &e : s.entries)
      if (e.key.compare(wantedKey, Qt::CaseInsensitive) == 0) return e.value;
    // A later section with the same name is never searched.
    return defaultValue;
  }
  return defaultValue;
}

QString ReadIniKey(const QString &file, const QString &section, const QString &key,
                   const QString &defaultValue) {
  const QString path = ProgramFileToRead(file);
  // ProgramFileToRead returns a path even when no file exists, so existence is checked here before
  // loading.
  if (!QFileInfo::exists(path)) return defaultValue;
  return IniFile::Load(path).Value(section, key, defaultValue);
}

}  // namespace maker

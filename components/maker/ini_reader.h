#pragma once
// The INI reader: Windows INI syntax ("[section]" lines, "key=value" lines, ";" comments), section
// and key names compared ignoring letter case. Files are single-byte (Latin-1) unless they begin with
// a UTF-8 or UTF-16 byte-order mark.
#include <QList>
#include <QString>

namespace maker {

class IniFile {
public:
  // Reads the file; a missing or unreadable file gives an empty one.
  static IniFile Load(const QString &path);
  static IniFile Parse(const QByteArray &contents);

  // The value of the first `key` line of the first section named `section`; `defaultValue` when
  // there is none. Values are trimmed and lose one pair of surrounding quotes.
  QString Value(const QString &section, const QString &key, const QString &defaultValue = {}) const;

private:
  struct Entry {
    QString key;
    QString value;
  };
  struct Section {
    QString name;
    QList<Entry> entries;
  };
  QList<Section> sections_;
};

// read INI key: `file` is a bare name (looked up in the program's directory) or a path; the file
// name is matched ignoring letter case. A missing file or key gives `defaultValue`.
QString ReadIniKey(const QString &file, const QString &section, const QString &key,
                   const QString &defaultValue = {});

}  // namespace maker

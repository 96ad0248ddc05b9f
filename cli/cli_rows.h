#pragma once
// The rows a verb writes, each as it is read: one writer per output format behind one interface, so
// a format plugs in without touching the verb. A writer holds one row at a time, never the list.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>

#include "cli_args.h"

namespace cli {

// A written column: its caption (CSV header) and its name (JSON key).
struct OutputColumn {
  QString caption;
  QString name;
};

class RowWriter {
public:
  virtual ~RowWriter() = default;
  // Each returns false once the output cannot be written (a full disk, a closed pipe).
  virtual bool begin(const QList<OutputColumn> &columns) = 0;
  virtual bool row(const QStringList &cells) = 0;  // one cell per column, in their order
  virtual bool end() = 0;
};

// The writer of `format` on `out`: CSV (UTF-8, ";" separated, a header row, a field holding ";", a
// quote or a line break between quotes with its quotes doubled) or JSON (an indented array of
// objects, keys in alphabetical order, as Qt's JSON writer sets them out).
// A book (Format::Xlsx) needs its path: nothing here, MakeBookWriter.
std::unique_ptr<RowWriter> MakeRowWriter(Format format, std::FILE *out);

// listar --formato xlsx: a book at inv.salida, each column typed by its caption, said on `out` where
// it went once whole; a failure is said on `err`.
std::unique_ptr<RowWriter> MakeBookWriter(const Invocation &inv, std::FILE *out, std::FILE *err);

// A CSV field as written.
QString CsvField(const QString &text);

}  // namespace cli

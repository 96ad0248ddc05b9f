/*
 * Writes listar's rows to a stdio stream as semicolon-separated CSV or as an indented JSON array,
 * one row at a time. Each writer takes begin once, row per document and end last. Both report
 * failure through whether fwrite accepted every byte, and end also checks fflush and ferror.
 */
#include "cli_rows.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

// True only when every byte was accepted; a short write counts as a failure.
bool Write(std::FILE *out, const QByteArray &bytes) {
  return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) == size_t(bytes.size());
}

class CsvWriter final : public RowWriter {
public:
  explicit CsvWriter(std::FILE *out) : out_(out) {}

  bool begin(const QList<OutputColumn> &columns) override {
    QStringList header;
    for (const OutputColumn &c : columns) header << c.caption;
    return line(header);
  }
  bool row(const QStringList &cells) override { return line(cells); }
  // Rows are not flushed one by one: a write error may show only here, through fflush or the
  // stream's error flag.
  bool end() override { return std::fflush(out_) == 0 && !std::ferror(out_); }

private:
  // Fields are joined with ";" after CsvField quoting, and each line ends with "\n", the header
  // included.
  bool line(const QStringList &cells) {
    text_.clear();
    for (qsizetype i = 0; i < cells.size(); ++i) {
      if (i > 0) text_ += QLatin1Char(';');
      text_ += CsvField(cells[i]);
    }
    text_ += QLatin1Char('\n');
    return Write(out_, text_.toUtf8());
  }

  std::FILE *out_;
  QString text_;  // reused: one line's text at a time
};

// Qt's indented array of objects, written one object at a time: "[", each object indented one level
// and followed by "," but the last, "]".
class JsonWriter final : public RowWriter {
public:
  explicit JsonWriter(std::FILE *out) : out_(out) {}

  bool begin(const QList<OutputColumn> &columns) override {
    columns_ = columns;
    return Write(out_, "[\n");
  }
  // A row shorter than the columns gets empty strings for the missing cells.
  bool row(const QStringList &cells) override {
    QJsonObject object;
    for (qsizetype i = 0; i < columns_.size(); ++i) object.insert(columns_[i].name, cells.value(i));
    QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    text.chop(1);  // its own closing line break
    // Every inner line is indented one level. Example: {"tc":"FA"} becomes "    {\n        \"tc\":
    // \"FA\"\n    }", with ",\n" before it unless it is the first row.
    text.replace("\n", "\n    ");
    text.prepend(first_ ? "    " : ",\n    ");
    first_ = false;
    return Write(out_, text);
  }
  bool end() override {
    // With no rows the output is "[\n]\n". Otherwise the last object's line is closed before "]".
    return Write(out_, first_ ? "]\n" : "\n]\n") && std::fflush(out_) == 0 && !std::ferror(out_);
  }

private:
  std::FILE *out_;
  QList<OutputColumn> columns_;
  bool first_ = true;
};

}  // namespace

// Quotes only when needed. Example: a;b gives "a;b", and say "hi" gives "say ""hi""".
QString CsvField(const QString &text) {
  if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
    return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Xlsx gets no writer here, so the caller must build it with MakeBookWriter. Csv, and any value
// the switch does not name, get CsvWriter.
std::unique_ptr<RowWriter> MakeRowWriter(Format format, std::FILE *out) {
  switch (format) {
    case Format::Json:
      return std::make_unique<JsonWriter>(out);
    case Format::Xlsx:
      return nullptr;
    case Format::Csv:
      break;
  }
  return std::make_unique<CsvWriter>(out);
}

}  // namespace cli

/*
 * Prepares SQL Server scripts to run piece by piece. NormaliseScript flattens line breaks, drops
 * SET NOCOUNT and GO, and rewrites transaction statements to SET TRANSACTION, COMMIT or ROLLBACK.
 * It must run first, since TakeScriptPiece cuts only at the keywords in kKeywords. DepuraSentencia
 * then empties pieces that must not be sent.
 */
#include "script_pieces.h"

#include <array>

namespace db {
namespace {

constexpr auto CI = Qt::CaseInsensitive;

// The trailing spaces keep "INSERT " from matching words such as "INSERTED".
constexpr std::array<const char *, 12> kKeywords{"INSERT ",  "DELETE ",      "UPDATE ",         "CREATE ",
                                                 "DROP ",    "ALTER ",       "SET TRANSACTION", "COMMIT",
                                                 "ROLLBACK", "IF NOT EXIST", "IF EXIST",        "GRANT "};

// Smallest position of any keyword at or after `from`, -1 when none.
int firstKeyword(const QString &text, int from) {
  int best = -1;
  for (const char *keyword : kKeywords) {
    const int at = text.indexOf(QLatin1String(keyword), from, CI);
    if (at >= 0 && (best < 0 || at < best)) best = at;
  }
  return best;
}

}  // namespace

QString NormaliseScript(const QString &script) {
  // Order matters: "BEGIN TRANSACTION" must come before "BEGIN TRANS", or it would become "SET
  // TRANSACTIONACTION". The GO forms must come before plain "\r\n" is flattened.
  static const std::array<std::pair<const char *, const char *>, 13> kReplacements{{
      {"SET NOCOUNT ON", ""},
      {"SET NOCOUNT OFF", ""},
      {" GO ", " "},
      {"\r\nGO ", " "},
      {"\r\nGO\r\n", " "},
      {"\r\n", " "},
      {"\r", " "},
      {"BEGIN TRANSACTION", "SET TRANSACTION"},
      {"BEGIN TRANS", "SET TRANSACTION"},
      {"COMMIT TRANSACTION", "COMMIT"},
      {"COMMIT TRANS", "COMMIT"},
      {"ROLLBACK TRANSACTION", "ROLLBACK"},
      {"ROLLBACK TRANS", "ROLLBACK"},
  }};
  QString out = script;
  for (const auto &[find, replacement] : kReplacements)
    out.replace(QLatin1String(find), QLatin1String(replacement), CI);
  return out;
}

bool TakeScriptPiece(QString &remaining, QString &piece) {
  const int start = firstKeyword(remaining, 0);
  if (start < 0) return false;
  // The search starts after the piece's own keyword. Text before the first keyword is dropped: "x
  // INSERT a DELETE b" gives the piece "INSERT a " and leaves "DELETE b".
  const int boundary = firstKeyword(remaining, start + 1);
  if (boundary < 0) {
    piece = remaining.mid(start);
    remaining.clear();
  } else {
    piece = remaining.mid(start, boundary - start);
    remaining = remaining.mid(boundary);
  }
  return true;
}

QString DepuraSentencia(QString &sentencia) {
  // The whole piece is emptied, not just the matching words.
  if (sentencia.contains(QLatin1String("SET NOCOUNT"), CI) ||
      sentencia.contains(QLatin1String("IF NOT EXIST"), CI))
    sentencia.clear();
  return sentencia;
}

QString TrimBlanks(const QString &text) {
  // Only spaces are stripped, unlike QString::trimmed, so tabs stay.
  int begin = 0, end = int(text.size());
  while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
  while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
  return text.mid(begin, end - begin);
}

}  // namespace db

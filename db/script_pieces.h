#pragma once
// Cutting a SQL Server script into the single statements an Oracle connection can take.
#include <QString>

namespace db {

// Drops "SET NOCOUNT", turns GO separators and line breaks into blanks and maps the
// transaction statements onto SET TRANSACTION / COMMIT / ROLLBACK.
QString NormaliseScript(const QString &script);

// Takes the next piece off the front of a normalised script. Returns false (and leaves the text
// alone) when no statement keyword occurs; otherwise `piece` gets the statement and `remaining`
// the text from the next keyword on (empty when there is none).
bool TakeScriptPiece(QString &remaining, QString &piece);

// Empty text (and an emptied argument) for statements Oracle cannot take.
QString DepuraSentencia(QString &sentencia);

// Leading and trailing space characters removed (only blanks, as VB's Trim).
QString TrimBlanks(const QString &text);

}  // namespace db

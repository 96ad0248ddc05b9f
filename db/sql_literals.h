#pragma once
// Classifying ADO field types and composing SQL literals and object names. No database access.
#include <QString>
#include <QVariant>

namespace db {

bool adodate(const QVariant &qtype);
bool ADOText(const QVariant &qtype);
bool ADONumeric(const QVariant &qtype);
bool ADOCurrency(const QVariant &qtype);
bool ADOBoolean(const QVariant &qtype);
QString ADOComilla(const QVariant &qtype);

// The value between apostrophes (tipo "'"), as a number with "." (tipo "@") or bare (anything else);
// Null gives NULL (or 0 for a number). Apostrophes inside a quoted value are doubled.
QVariant SQLValue(QVariant valor, const QString &tipo = QStringLiteral("'"));

// Text between apostrophes with its inner apostrophes doubled: the one way values enter SQL text.
QString QuoteSql(const QString &value);

QString stSTF(QString &rsName, int rnPart);
QString AddBrackets(const QString &rObjName);
QString StripBrackets(const QString &rsObjName);
QString StripOwner(QString &rsTblName);
QString StripConnect(const QString &rsTblName);
QString StripFileName(const QString &rsFileName);

}  // namespace db

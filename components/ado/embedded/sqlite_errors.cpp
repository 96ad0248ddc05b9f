/*
 * Builds the ADO error items of the embedded engine. ErrorOfSqlite tries three steps in order:
 * exact extended codes, then the primary code, then message prefixes. Anything unmatched becomes a
 * generic user error. The other builders give fixed texts for failures detected outside SQLite.
 * Every item goes through item(), which stamps the same source.
 */
#include "sqlite_errors.h"

#include <sqlite3.h>

#include "runtime_error.h"

namespace ado::embedded {
namespace {

using namespace runtime::err;

// The one place items are made, so each carries EmbeddedErrorSource; state is stored as Latin-1
// text.
ErrorItem item(long number, const QString &message, const char *state, long native) {
  return ErrorItem{number, message, EmbeddedErrorSource(), QString::fromLatin1(state), native};
}

// SQLite reports these as plain SQLITE_ERROR; the message tells them apart.
struct MessageRule {
  const char *prefix;
  long number;
  const char *state;
  long native;
};

// Checked top to bottom and the first match wins. Matching is a case-sensitive startsWith on
// SQLite's message, so the order matters only where prefixes overlap.
const MessageRule kMessageRules[] = {
    {"no such table", OperationCancelled, "42S02", 208},
    {"no such view", OperationCancelled, "42S02", 208},
    {"no such column", CommandFailed, "42S22", 207},
    {"near ", CommandFailed, "42000", 102},
    {"unrecognized token", CommandFailed, "42000", 102},
    {"incomplete input", CommandFailed, "42000", 102},
    {"no such function", CommandFailed, "42000", 195},
    {"Conversion failed when converting date", CommandFailed, "22007", 241},
    {"Conversion failed when converting the", CommandFailed, "22018", 245},
    {"Adding a value to a 'datetime' column caused an overflow", CommandFailed, "22008", 517},
    {"Arithmetic overflow error", CommandFailed, "22003", 8115},
    {"cannot commit - no transaction is active", CommandFailed, "25000", 3902},
    {"cannot rollback - no transaction is active", CommandFailed, "25000", 3903},
};

}  // namespace

QString EmbeddedErrorSource() {
  // The operator reads it in every error title: the engine that failed, not a server's product.
  return QStringLiteral("Motor SQLite embebido");
}

ErrorItem ErrorOfSqlite(int extendedCode, const QString &message) {
  // Exact extended codes come first, so primary keys, unique keys, NOT NULL and trigger RAISE get
  // their own native numbers before the generic constraint case below takes them.
  switch (extendedCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
      return item(IntegrityViolation, message, "23000", 2627);
    case SQLITE_CONSTRAINT_NOTNULL:
      return item(IntegrityViolation, message, "23000", 515);
    case SQLITE_CONSTRAINT_TRIGGER:  // RAISE() in a trigger: a user error, as RAISERROR gives
      return item(CommandFailed, message, "42000", 50000);
    default:
      break;
  }
  // The low byte of an extended code is its primary code. SQLITE_CONSTRAINT_FOREIGNKEY, for
  // example, reduces here to SQLITE_CONSTRAINT.
  switch (extendedCode & 0xff) {
    case SQLITE_CONSTRAINT:  // foreign key, check and the rest
      return item(IntegrityViolation, message, "23000", 547);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return item(CommandFailed, message, "HYT00", 1222);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      // SQLite's message is dropped; the item is the fixed network-error text.
      return LostConnectionError();
    case SQLITE_INTERRUPT:  // stopped at the command time-out
      // A fixed text and number replace SQLite's message for a statement stopped by interruption.
      return item(-2147217871, QStringLiteral("Query timeout expired"), "HYT00", 0);
    case SQLITE_READONLY:
      return item(CommandFailed, message, "25000", 3906);
    case SQLITE_MISMATCH:
      return item(CommandFailed, message, "22018", 245);
    default:
      break;
  }
  // Reached only for codes not mapped above, such as plain SQLITE_ERROR.
  for (const MessageRule &rule : kMessageRules)
    if (message.startsWith(QLatin1String(rule.prefix)))
      return item(rule.number, message, rule.state, rule.native);
  // Unrecognised failures keep SQLite's message with native 50000, the number used for user
  // errors.
  return item(CommandFailed, message, "42000", 50000);
}

// waitedSeconds is put in the message as given.
ErrorItem LockTimeoutError(int waitedSeconds) {
  return item(CommandFailed,
              QStringLiteral("La base de datos está bloqueada por otra estación de trabajo: se esperó %1 "
                             "segundos y no se liberó. Intente nuevamente más tarde.")
                  .arg(waitedSeconds),
              "HYT00", 1222);
}

ErrorItem LostConnectionError() {
  return item(Unspecified,
              QStringLiteral("[DBNETLIB][ConnectionRead (recv()).]General network error. Check your network "
                             "documentation."),
              "08S01", 11);
}

// reason is shown in brackets after the standard login-failure text.
ErrorItem CannotOpenError(const QString &database, const QString &reason) {
  return item(Unspecified,
              QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed. (%2)")
                  .arg(database, reason),
              "42000", 4060);
}

ErrorItem NulCharacterError() {
  return item(CommandFailed, QStringLiteral("Incorrect syntax near a NUL character."), "42000", 102);
}

ErrorItem MissingParameterError() {
  return item(-2147217904, QStringLiteral("No value given for one or more required parameters."), "07002", 0);
}

}  // namespace ado::embedded

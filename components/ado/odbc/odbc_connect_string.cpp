/*
 * Turns a parsed OLE DB connection string and the configured driver names into an ODBC connection
 * string, plus what the provider keeps about the target. Oracle targets send the data source as
 * DBQ. Other targets are SQL Server, or SQLite when the driver name says so, and send server,
 * database and optional application and workstation names. The driver name is always braced, and
 * every other value goes through OdbcValue's quoting.
 */
#include "odbc_connect_string.h"

#include <QStringList>

namespace ado::odbc {

namespace {

bool AllDigits(const QString &text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (!c.isDigit()) return false;
  return true;
}

struct HostPort {
  QString host;
  QString port;
};

// "host,port" or "host:port"; a text with several colons (an IPv6 address) or a
// non-numeric suffix stays whole.
HostPort SplitServer(const QString &server) {
  const QString text = server.trimmed();
  // The last comma is taken first; a colon counts only when it is the only one, so "::1" stays
  // whole while "db:1433" splits.
  int at = text.lastIndexOf(QLatin1Char(','));
  if (at < 0 && text.count(QLatin1Char(':')) == 1) at = text.indexOf(QLatin1Char(':'));
  if (at > 0) {
    const QString port = text.mid(at + 1).trimmed();
    // An empty or non-numeric suffix, as in "host," or "host,x", leaves the whole text as the
    // host.
    if (AllDigits(port)) return {text.left(at).trimmed(), port};
  }
  return {text, {}};
}

QString Braced(const QString &value) {
  QString escaped = value;
  // Doubling "}" keeps a value like "a}b" from ending early: it becomes {a}}b}.
  escaped.replace(QLatin1String("}"), QLatin1String("}}"));
  return QLatin1Char('{') + escaped + QLatin1Char('}');
}

void Add(QStringList &parts, const char *key, const QString &value) {
  parts.append(QLatin1String(key) + QLatin1Char('=') + OdbcValue(value));
}

}  // namespace

QString OdbcValue(const QString &value) {
  // Surrounding spaces force braces too: " x" becomes "{ x}".
  const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
                     !value.contains(QLatin1Char('}')) && value.trimmed() == value;
  return plain ? value : Braced(value);
}

bool IsFreeTdsDriver(const QString &driver) {
  return driver.contains(QLatin1String("tds"), Qt::CaseInsensitive);
}

bool IsSqliteDriver(const QString &driver) {
  return driver.contains(QLatin1String("sqlite"), Qt::CaseInsensitive);
}

OdbcTarget BuildOdbcTarget(const ConnectionString &cs, const QString &user, const QString &password,
                           const OdbcSettings &settings) {
  OdbcTarget target;
  // An empty argument falls back to the string's own value, so an empty password given here cannot
  // override a stored one.
  const QString uid = user.isEmpty() ? cs.user() : user;
  const QString pwd = password.isEmpty() ? cs.password() : password;
  QStringList parts;

  if (cs.isOracle()) {
    target.driver = settings.oracleDriver.trimmed();
    target.driverKey = QLatin1String(kOracleDriverKey);
    target.dialect = Dialect::Oracle;
    target.source = QStringLiteral("OraOLEDB");
    target.database = cs.value({QStringLiteral("Data Source"), QStringLiteral("Server")});
    parts.append(QStringLiteral("DRIVER=") + Braced(target.driver));
    // The SQLite driver (used to exercise this path without an Oracle server) names the file "Database".
    Add(parts, IsSqliteDriver(target.driver) ? "Database" : "DBQ", target.database);
  } else {
    target.driver = settings.sqlServerDriver.trimmed();
    target.driverKey = QLatin1String(kSqlServerDriverKey);
    // The SQL Server path also serves SQLite when the driver name contains "sqlite" in any case.
    target.dialect = IsSqliteDriver(target.driver) ? Dialect::Sqlite : Dialect::SqlServer;
    target.source = QStringLiteral("Microsoft OLE DB Provider for SQL Server");
    target.database = cs.database();
    parts.append(QStringLiteral("DRIVER=") + Braced(target.driver));
    const HostPort server = SplitServer(cs.server());
    if (IsFreeTdsDriver(target.driver)) {
      Add(parts, "SERVER", server.host);
      if (!server.port.isEmpty()) Add(parts, "PORT", server.port);
    } else {
      // Host "db" with port "1433" gives SERVER=db,1433.
      Add(parts, "SERVER",
          server.port.isEmpty() ? server.host : server.host + QLatin1Char(',') + server.port);
    }
    Add(parts, "DATABASE", target.database);
    if (IsFreeTdsDriver(target.driver)) {
      // A TDS_Version key in the connection string beats the setting even when it is empty, and an
      // empty version sends no key.
      const QString version = cs.has(QStringLiteral("TDS_Version")) ? cs.value(QStringLiteral("TDS_Version"))
                                                                    : settings.tdsVersion.trimmed();
      if (!version.isEmpty()) Add(parts, "TDS_Version", version);
    }
    const QString app = cs.value(QStringLiteral("Application Name"));
    if (!app.isEmpty()) Add(parts, "APP", app);
    const QString wsid = cs.value(QStringLiteral("Workstation ID"));
    if (!wsid.isEmpty()) Add(parts, "WSID", wsid);
  }
  Add(parts, "UID", uid);
  Add(parts, "PWD", pwd);
  // UID and PWD are always sent, even empty, and the result ends with ";", e.g.
  // "DRIVER={x};SERVER=db;DATABASE=d;UID=u;PWD=p;".
  target.connectString = parts.join(QLatin1Char(';')) + QLatin1Char(';');
  return target;
}

}  // namespace ado::odbc

#pragma once
#include <QList>
#include <QPair>
#include <QString>

namespace ado {

// An OLE DB connection string: "key=value;" items. Keys compare without regard to case or
// the blanks around them ("Database =demo" has the key "Database").
class ConnectionString {
public:
  ConnectionString() = default;
  explicit ConnectionString(const QString &text);

  const QString &text() const { return text_; }
  bool has(const QString &key) const;
  // First value of the first key present among the alternatives ("Server", "Data Source").
  QString value(const QStringList &keys) const;
  QString value(const QString &key) const { return value(QStringList{key}); }

  QString provider() const { return value(QStringLiteral("Provider")); }
  QString server() const {
    return value({QStringLiteral("Server"), QStringLiteral("Data Source"), QStringLiteral("Addr"),
                  QStringLiteral("Address")});
  }
  QString database() const { return value({QStringLiteral("Database"), QStringLiteral("Initial Catalog")}); }
  QString user() const {
    return value({QStringLiteral("UId"), QStringLiteral("User Id"), QStringLiteral("User")});
  }
  QString password() const { return value({QStringLiteral("Pwd"), QStringLiteral("Password")}); }

  // True for the embedded engine: the server is "SQLITE" in any case.
  bool isEmbedded() const;
  bool isOracle() const;
  bool isJet() const;

private:
  QString text_;
  QList<QPair<QString, QString>> items_;
};

}  // namespace ado

#pragma once
// A small SQL Server stand-in speaking just enough TDS 7.4 for the FreeTDS driver to log
// in and read scripted answers: the SQL Server path of the provider, tested without a
// server. Each SQL batch goes to a handler that decides the answer.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace tds {

// The answer to one batch.
struct Answer {
  enum Kind { Reply, Silent, Drop } kind = Reply;  // Silent: never answer; Drop: close the socket
  QByteArray tokens;
};

enum class ColumnKind { Int, NVarChar, Money, DateTime, Float };

struct ColumnDef {
  QString name;
  ColumnKind kind;
  int length = 0;  // characters, for NVarChar
};

enum DoneStatus : quint16 { DoneFinal = 0x00, DoneMore = 0x01, DoneError = 0x02, DoneCount = 0x10 };

QByteArray ColMetadata(const QList<ColumnDef> &columns);
QByteArray Row(const QList<ColumnDef> &columns, const QList<QVariant> &values);  // null: runtime::Null()
QByteArray Done(quint16 status, quint64 rowCount = 0);
QByteArray Error(qint32 number, quint8 severity, const QString &text);
QByteArray Info(qint32 number, const QString &text);
// A whole result set followed by its DONE; `more` when further results follow.
QByteArray ResultSet(const QList<ColumnDef> &columns, const QList<QList<QVariant>> &rows, bool more);

class FakeServer {
public:
  using Handler = std::function<Answer(const QString &sql)>;
  explicit FakeServer(Handler handler);
  ~FakeServer();
  FakeServer(const FakeServer &) = delete;
  FakeServer &operator=(const FakeServer &) = delete;

  int port() const { return port_; }
  QStringList batches() const;  // every SQL batch received, in order

private:
  void serve();
  void converse(int socket);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  QStringList batches_;
  std::thread thread_;
};

}  // namespace tds

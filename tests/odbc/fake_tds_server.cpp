/*
 * Serves a scripted TDS conversation on a loopback port for the driver tests. A background thread
 * accepts one client at a time, reads whole messages, answers pre-login and login with fixed
 * replies, and hands each SQL batch's text to the handler; the handler's token bytes go back as
 * tabular packets. The free functions build those token streams (column metadata, rows, DONE,
 * error and info messages) in the protocol's mostly little-endian layout, so tests can concatenate
 * them into one reply. The batch list is the only state shared between the server thread and the
 * test, and the mutex guards it. The stop flag is polled every 50 ms and ends the thread before
 * the destructor closes the listener.
 */
#include "fake_tds_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDateTime>
#include <QtEndian>
#include <cmath>

namespace tds {

namespace {

// Values of the first header byte. converse compares the received type with some of these, and
// SendMessage stamps every reply as Tabular.
enum PacketType : quint8 {
  SqlBatch = 0x01,
  Rpc = 0x03,
  Tabular = 0x04,
  Attention = 0x06,
  Login7 = 0x10,
  PreLogin = 0x12
};

void PutU8(QByteArray &out, quint8 v) {
  out.append(char(v));
}
// Multi-byte integers are written low byte first, so PutU32(0x12345678) appends 78 56 34 12.
void PutU16(QByteArray &out, quint16 v) {
  PutU8(out, quint8(v));
  PutU8(out, quint8(v >> 8));
}
void PutU32(QByteArray &out, quint32 v) {
  PutU16(out, quint16(v));
  PutU16(out, quint16(v >> 16));
}
void PutU64(QByteArray &out, quint64 v) {
  PutU32(out, quint32(v));
  PutU32(out, quint32(v >> 32));
}
// Appends each UTF-16 code unit as two little-endian bytes, so 'é' (U+00E9) becomes E9 00; no
// terminator is written.
void PutUtf16(QByteArray &out, const QString &text) {
  for (QChar c : text) PutU16(out, c.unicode());
}
// The one-byte length counts UTF-16 units, not bytes: "FAKESQL" is written as 07 followed by 14
// bytes.
void PutBVarchar(QByteArray &out, const QString &text) {
  PutU8(out, quint8(text.size()));
  PutUtf16(out, text);
}
// Same as PutBVarchar, but with a two-byte unit count.
void PutUsVarchar(QByteArray &out, const QString &text) {
  PutU16(out, quint16(text.size()));
  PutUtf16(out, text);
}
// Latin1_General_CI_AS
void PutCollation(QByteArray &out) {
  out.append("\x09\x04\xd0\x00\x34", 5);
}

QByteArray Message(quint8 token, qint32 number, quint8 state, quint8 severity, const QString &text) {
  QByteArray body;
  PutU32(body, quint32(number));
  PutU8(body, state);
  PutU8(body, severity);
  PutUsVarchar(body, text);
  PutBVarchar(body, QStringLiteral("FAKESQL"));
  PutBVarchar(body, QString());
  PutU32(body, 1);  // line
  QByteArray out;
  PutU8(out, token);
  PutU16(out, quint16(body.size()));
  return out + body;
}

// Loops because recv may return fewer bytes than asked for. A return of 0 (peer closed) or an
// error gives up with false and leaves the buffer partly filled.
bool ReadExact(int socket, char *data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::recv(socket, data, size, 0);
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// One whole message (possibly several packets) and its type.
bool ReadMessage(int socket, quint8 &type, QByteArray &payload) {
  // Packets are appended until one carries the end-of-message bit; type ends up as the last
  // packet's type.
  payload.clear();
  for (;;) {
    char header[8];
    if (!ReadExact(socket, header, 8)) return false;
    type = quint8(header[0]);
    const quint8 status = quint8(header[1]);
    // The length field is big-endian and includes the 8-byte header, so 00 10 means 8 payload
    // bytes; anything under 8 is rejected.
    const int length = (quint8(header[2]) << 8) | quint8(header[3]);
    if (length < 8) return false;
    QByteArray part(length - 8, Qt::Uninitialized);
    if (!ReadExact(socket, part.data(), size_t(part.size()))) return false;
    payload += part;
    // Bit 0 of the status byte marks the last packet of the message.
    if (status & 0x01) return true;
  }
}

void SendMessage(int socket, const QByteArray &payload) {
  // Each packet holds at most 4096 bytes including its 8-byte header. A 5000-byte payload goes out
  // as a 4088-byte body with status 0, then a 912-byte body with status 1 and length 920.
  constexpr int kMaxBody = 4096 - 8;
  int offset = 0;
  quint8 packet = 1;
  // Because this is a do-while, an empty payload still sends one 8-byte packet marked last.
  do {
    const int size = qMin(kMaxBody, int(payload.size()) - offset);
    const bool last = offset + size >= payload.size();
    QByteArray out;
    PutU8(out, Tabular);
    PutU8(out, last ? 0x01 : 0x00);
    PutU8(out, quint8((size + 8) >> 8));  // length is big-endian
    PutU8(out, quint8(size + 8));
    // The rest of the header is two zero bytes, the packet number counting up from 1, and a zero
    // byte.
    PutU16(out, 0);
    PutU8(out, packet++);
    PutU8(out, 0);
    out += payload.mid(offset, size);
    ::send(socket, out.constData(), size_t(out.size()), MSG_NOSIGNAL);
    offset += size;
  } while (offset < payload.size());
}

QByteArray PreLoginAnswer() {
  QByteArray out;
  // VERSION at 11 (6 bytes), ENCRYPTION at 17 (1 byte: not supported), terminator.
  out.append("\x00\x00\x0b\x00\x06", 5);
  out.append("\x01\x00\x11\x00\x01", 5);
  out.append('\xff');
  // The six VERSION bytes, at offset 11: after the two five-byte option entries and the
  // terminator.
  out.append("\x0f\x00\x07\xd0\x00\x00", 6);
  // The single ENCRYPTION byte, at offset 17 (11 + 6).
  out.append('\x02');
  return out;
}

// Answers LOGIN7 with an acknowledgement token whose length covers the interface byte, version,
// server name and build bytes, followed by a DONE with no flags.
QByteArray LoginAnswer() {
  QByteArray ack;
  PutU8(ack, 0x01);                   // interface: T-SQL
  ack.append("\x74\x00\x00\x04", 4);  // TDS 7.4
  PutBVarchar(ack, QStringLiteral("Microsoft SQL Server"));
  ack.append("\x0f\x00\x07\xd0", 4);
  QByteArray out;
  PutU8(out, 0xAD);
  PutU16(out, quint16(ack.size()));
  return out + ack + Done(DoneFinal);
}

}  // namespace

// For each column it writes the user type, the flags, a type byte with its size, and the name. The
// fixed-size kinds give 4 or 8; NVarChar gives its maximum in bytes and then a collation.
QByteArray ColMetadata(const QList<ColumnDef> &columns) {
  QByteArray out;
  PutU8(out, 0x81);
  PutU16(out, quint16(columns.size()));
  for (const ColumnDef &c : columns) {
    PutU32(out, 0);       // user type
    PutU16(out, 0x0009);  // nullable, updatable
    switch (c.kind) {
      case ColumnKind::Int:
        PutU8(out, 0x26);
        PutU8(out, 4);
        break;
      case ColumnKind::Money:
        PutU8(out, 0x6E);
        PutU8(out, 8);
        break;
      case ColumnKind::DateTime:
        PutU8(out, 0x6F);
        PutU8(out, 8);
        break;
      case ColumnKind::Float:
        PutU8(out, 0x6D);
        PutU8(out, 8);
        break;
      case ColumnKind::NVarChar:
        PutU8(out, 0xE7);
        // The declared size is in bytes, so a ColumnDef::length of 20 characters becomes 40.
        PutU16(out, quint16(c.length * 2));
        PutCollation(out);
        break;
    }
    PutBVarchar(out, c.name);
  }
  return out;
}

// Precondition: values has at least as many entries as columns, since values.at(i) is read for
// each column. Every value is written as a length prefix and then its bytes, so a NULL needs only
// the prefix.
QByteArray Row(const QList<ColumnDef> &columns, const QList<QVariant> &values) {
  QByteArray out;
  PutU8(out, 0xD1);
  for (qsizetype i = 0; i < columns.size(); ++i) {
    const QVariant &v = values.at(i);
    // An invalid QVariant and one holding nullptr both count as NULL.
    const bool null = v.typeId() == QMetaType::Nullptr || !v.isValid();
    switch (columns[i].kind) {
      case ColumnKind::Int:
        if (null) {
          // A zero length byte marks NULL for these nullable fixed-size kinds.
          PutU8(out, 0);
        } else {
          PutU8(out, 4);
          PutU32(out, quint32(v.toInt()));
        }
        break;
      case ColumnKind::Money:
        if (null) {
          PutU8(out, 0);
        } else {
          // Money is stored as value × 10000 rounded to an integer, in two 32-bit halves with the
          // high half first. 1234.5 becomes 12345000, so the high half is 0 and the low half is
          // 12345000.
          const qint64 raw = qint64(std::llround(v.toDouble() * 10000));
          PutU8(out, 8);
          PutU32(out, quint32(quint64(raw) >> 32));  // high half first
          PutU32(out, quint32(quint64(raw)));
        }
        break;
      case ColumnKind::Float:
        if (null) {
          PutU8(out, 0);
        } else {
          const double d = v.toDouble();
          quint64 bits;
          // Copies the bit pattern of the double rather than converting it, so the value
          // round-trips exactly.
          memcpy(&bits, &d, sizeof bits);
          PutU8(out, 8);
          PutU64(out, bits);
        }
        break;
      case ColumnKind::DateTime:
        if (null) {
          PutU8(out, 0);
        } else {
          const QDateTime when = v.toDateTime();
          PutU8(out, 8);
          // Days since 1900-01-01, negative for earlier dates: 2024-03-15 gives 45364.
          PutU32(out, quint32(qint32(QDate(1900, 1, 1).daysTo(when.date()))));
          // Time of day in ticks: 10:30 is 37,800,000 ms, and times 0.3 gives 11,340,000.
          PutU32(out, quint32(std::llround(when.time().msecsSinceStartOfDay() * 0.3)));  // 1/300 s
        }
        break;
      case ColumnKind::NVarChar:
        if (null) {
          // NVarChar marks NULL with an all-ones length, because a length of zero is an empty
          // string.
          PutU16(out, 0xFFFF);
        } else {
          const QString text = v.toString();
          // This length is in bytes, twice the UTF-16 unit count, unlike the unit counts written
          // by PutBVarchar.
          PutU16(out, quint16(text.size() * 2));
          PutUtf16(out, text);
        }
        break;
    }
  }
  return out;
}

// Status flags, a fixed two-byte field, and a 64-bit row count that is zero unless given.
QByteArray Done(quint16 status, quint64 rowCount) {
  QByteArray out;
  PutU8(out, 0xFD);
  PutU16(out, status);
  PutU16(out, 0xC1);
  PutU64(out, rowCount);
  return out;
}

QByteArray Error(qint32 number, quint8 severity, const QString &text) {
  return Message(0xAA, number, 1, severity, text);
}

// Severity is 0 here, while Error takes it from the caller; both use state 1.
QByteArray Info(qint32 number, const QString &text) {
  return Message(0xAB, number, 1, 0, text);
}

// Metadata, one ROW token per row, then a DONE carrying DoneCount and the row count. DoneMore is
// added when more is true, so several result sets can be concatenated in one reply.
QByteArray ResultSet(const QList<ColumnDef> &columns, const QList<QList<QVariant>> &rows, bool more) {
  QByteArray out = ColMetadata(columns);
  for (const auto &row : rows) out += Row(columns, row);
  return out + Done(quint16(DoneCount | (more ? DoneMore : 0)), quint64(rows.size()));
}

FakeServer::FakeServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // Port 0 in the zeroed address lets the kernel choose a free loopback port; getsockname then
  // reads it back into port_.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
  ::listen(listener_, 8);
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
  port_ = ntohs(address.sin_port);
  // The thread starts last, after listen and after port_ is known, so a test can connect right
  // after construction. Connections made before accept wait in the backlog of 8.
  thread_ = std::thread([this] { serve(); });
}

FakeServer::~FakeServer() {
  // Setting the flag ends serve within about 50 ms, since both poll loops wake at that interval.
  // The listener is closed only after join, so the thread never polls a closed descriptor.
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

QStringList FakeServer::batches() const {
  // The server thread appends to batches_ in converse, so reads take the same mutex and return the
  // list by value.
  std::lock_guard lock(mutex_);
  return batches_;
}

void FakeServer::serve() {
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    // A timeout or error just loops again, which lets the stop flag be seen.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int socket = ::accept(listener_, nullptr, nullptr);
    if (socket < 0) continue;
    // One client at a time: the next accept waits until this conversation returns, and then the
    // socket is closed.
    converse(socket);
    ::close(socket);
  }
}

void FakeServer::converse(int socket) {
  for (;;) {
    // Wake up now and then to notice the end of the test.
    pollfd waiting{socket, POLLIN, 0};
    // Checked after the poll, so a stop request ends the conversation even when data is waiting.
    const int ready = ::poll(&waiting, 1, 50);
    if (stop_) return;
    if (ready <= 0) continue;
    quint8 type = 0;
    QByteArray payload;
    // A failed read, including the client closing its end, ends the conversation.
    if (!ReadMessage(socket, type, payload)) return;
    switch (type) {
      case PreLogin:
        SendMessage(socket, PreLoginAnswer());
        break;
      case Login7:
        SendMessage(socket, LoginAnswer());
        break;
      case Attention:
        SendMessage(socket, Done(0x20));
        break;  // acknowledged
      case SqlBatch: {
        // ALL_HEADERS first: its total length, then the text in UTF-16.
        const quint32 headers = payload.size() >= 4 ? qFromLittleEndian<quint32>(payload.constData()) : 0;
        // Skipping the ALL_HEADERS length leaves the UTF-16 text. A length beyond the payload
        // yields an empty batch, and an odd trailing byte is dropped by the division by 2.
        const QByteArray text = payload.mid(headers);
        const QString sql =
            QString::fromUtf16(reinterpret_cast<const char16_t *>(text.constData()), text.size() / 2);
        {
          // Recorded before the handler runs, so batches() also lists batches answered with Drop
          // or Silent.
          std::lock_guard lock(mutex_);
          batches_.append(sql);
        }
        const Answer answer = handler_(sql);
        // Drop returns without replying, and serve then closes the socket while the client waits
        // for its answer.
        if (answer.kind == Answer::Drop) return;
        // Silent sends nothing and goes back to polling, so the client waits until its own
        // timeout.
        if (answer.kind == Answer::Reply) SendMessage(socket, answer.tokens);
        break;
      }
      default:
        // Any other message type, such as Rpc, gets a bare final DONE.
        SendMessage(socket, Done(DoneFinal));
        break;
    }
  }
}

}  // namespace tds

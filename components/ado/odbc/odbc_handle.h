#pragma once
// Owning wrappers for ODBC handles and the text conversions the W functions need.
#include <sql.h>
#include <sqlext.h>

#include <QString>
#include <utility>

namespace ado::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC must use 2-byte SQLWCHAR");

// NUL-terminated UTF-16 of a QString, for input arguments of the W functions.
inline SQLWCHAR *Wide(const QString &text) {
  return reinterpret_cast<SQLWCHAR *>(const_cast<QChar *>(text.constData()));
}

inline QString FromWide(const SQLWCHAR *text, qsizetype chars) {
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), chars);
}

// Frees its handle when it goes away. A connection handle is rolled back and
// disconnected first, so no error path leaves a session or a handle behind.
class Handle {
public:
  Handle() = default;
  ~Handle() { reset(); }
  Handle(const Handle &) = delete;
  Handle &operator=(const Handle &) = delete;
  Handle(Handle &&other) noexcept : type_(other.type_), handle_(std::exchange(other.handle_, nullptr)) {}
  Handle &operator=(Handle &&other) noexcept {
    if (this != &other) {
      reset();
      type_ = other.type_;
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }

  SQLRETURN allocate(SQLSMALLINT type, SQLHANDLE parent) {
    reset();
    type_ = type;
    return SQLAllocHandle(type, parent, &handle_);
  }

  SQLHANDLE get() const { return handle_; }
  SQLSMALLINT type() const { return type_; }
  explicit operator bool() const { return handle_ != SQL_NULL_HANDLE; }

  void reset() {
    if (handle_ == SQL_NULL_HANDLE) return;
    if (type_ == SQL_HANDLE_DBC) {
      // Both fail harmlessly on a handle that never connected.
      SQLEndTran(SQL_HANDLE_DBC, handle_, SQL_ROLLBACK);
      SQLDisconnect(handle_);
    }
    SQLFreeHandle(type_, handle_);
    handle_ = SQL_NULL_HANDLE;
  }

private:
  SQLSMALLINT type_ = 0;
  SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

}  // namespace ado::odbc

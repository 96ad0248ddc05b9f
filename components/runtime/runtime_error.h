#pragma once
#include <QString>
#include <exception>

namespace runtime {

// The VB-style run-time error: thrown as a C++ exception, caught by the step runner.
struct RuntimeError : std::exception {
  long number = 0;
  QString description;
  QString source;

  RuntimeError() = default;
  RuntimeError(long num, QString desc, QString src = {});
  const char *what() const noexcept override;

private:
  QByteArray what_;
};

// Numbers the program tests for.
namespace err {
inline constexpr long InvalidProcedureCall = 5;
inline constexpr long OutOfMemory = 7;
inline constexpr long TypeMismatch = 13;
inline constexpr long ObjectDoesntSupport = 438;
inline constexpr long NoCurrentRecord = 3021;
inline constexpr long OperationNotAllowed = 3219;
inline constexpr long ItemNotFound = 3265;
inline constexpr long WrongType = 3421;
inline constexpr long ObjectClosed = 3704;
inline constexpr long ObjectOpen = 3705;
inline constexpr long InvalidConnection = 3709;
inline constexpr long Unspecified = -2147467259;         // 80004005
inline constexpr long IntegrityViolation = -2147217873;  // 80040E2F
inline constexpr long OperationCancelled = -2147217865;  // 80040E37 (object not found)
inline constexpr long CommandFailed = -2147217900;       // 80040E14
inline constexpr long RowNotLocated = -2147217864;       // 80040E38
}  // namespace err

}  // namespace runtime

#pragma once
// What the connection class asks of the windows above it, as small interfaces that the window
// libraries implement and register at start-up, so that db/ needs no widget code.
#include <QString>
#include <functional>
#include <memory>

namespace db {

// The fields the login form exchanges with the connection class.
struct LoginFields {
  QString TxtDbName;
  QString TxtServidor;
  QString TxtUserId;
  QString TxtUserPassword;
  int CboPlataformaDB = 0;  // 0 "SQL Server", 1 "ORACLE"
  bool Aceptar = false;
};

// Shows the login form modally, filled from `fields`; writes back what the operator accepted.
using LoginPrompt = std::function<void(LoginFields &fields)>;
void SetLoginPrompt(LoginPrompt prompt);
// Raises a run-time error when no login form was registered.
void ShowLoginPrompt(LoginFields &fields);

// The file dialog of the connection class (picking an Access database).
class FileDialogPort {
public:
  virtual ~FileDialogPort() = default;
  virtual void setDialogTitle(const QString &title) = 0;
  virtual void setFilter(const QString &filter) = 0;
  virtual void showOpen() = 0;
  virtual QString fileName() const = 0;
  virtual bool cancelled() const = 0;
};
using FileDialogFactory = std::function<std::shared_ptr<FileDialogPort>()>;
void SetFileDialogFactory(FileDialogFactory factory);
std::shared_ptr<FileDialogPort> MakeFileDialog();

// Progress of a long operation (loading documents, saving the ticked ones): steps done, the total
// when known (-1 otherwise) and a short text. The answer is false when the operator asked to cancel.
// The windows register one (status bar, banner) for as long as a registration object lives; the
// latest registration alive is the one told. Without any nothing is shown and the work goes on.
using ProgressReporter = std::function<bool(long done, long total, const QString &text)>;
class ProgressRegistration {
public:
  explicit ProgressRegistration(ProgressReporter reporter);
  ~ProgressRegistration();
  ProgressRegistration(const ProgressRegistration &) = delete;
  ProgressRegistration &operator=(const ProgressRegistration &) = delete;

private:
  unsigned long long id_;
};
bool ReportProgress(long done, long total, const QString &text);

}  // namespace db

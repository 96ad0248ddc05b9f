#pragma once
// DB_Dll: the one class through which the program talks to its database. It holds the ADO
// connection gCnn with the parameters it was opened with, opens and re-opens it, runs statements
// with lost-connection recovery, adapts the dialect and answers small lookups.
#include <QString>
#include <QVariant>
#include <memory>

#include "provider.h"
#include "runtime_error.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace db {

class FileDialogPort;
using ConnectionPtr = std::shared_ptr<ado::Connection>;
using RecordsetPtr = std::shared_ptr<ado::Recordset>;

class DB_Dll {
public:
  DB_Dll();
  ~DB_Dll();
  DB_Dll(const DB_Dll &) = delete;
  DB_Dll &operator=(const DB_Dll &) = delete;

  // ---- Members, in the order of the class's interface.
  std::shared_ptr<FileDialogPort> &CmdDlg();  // created on first use
  bool gOpenFlag = false;
  QVariant gIgnoraPassWord;
  ConnectionPtr &gCnn();  // created on first use
  RecordsetPtr glrcs;
  QVariant gCursorLocation;
  QString gProveedor;
  QString gDsn;
  QString gServidor;
  QString gDBName;
  QString gUsuario;
  bool gEsAdmin = false;
  QString gUserPassWord;
  QString gConnString;
  QString gExtended;
  QString gLogErr;
  bool ParametrosSQL = false;
  qint16 gQVTimeOut = 0;

  // ---- Operations, in the order of the class's interface.
  QVariant BuscaMaximo(const QString &QueTabla, const QString &QueCampo, const QVariant &Tipo = {},
                       QVariant *Condicion = nullptr);
  QVariant BuscaMinimo(const QString &QueTabla, const QString &QueCampo, const QVariant &Tipo = {},
                       const QVariant *Condicion = nullptr);
  void OpenServerADODB(bool PideParametrosSQL = false, long lCursor = 3, const QString &ConnString = {},
                       bool ValidaAdmin = true, bool MuestraError = true);
  void ReintentaConectar();
  void OpenLocalADODB(const QString &ConnString = {}, const QString &CadenaID = QStringLiteral("User Id"),
                      const QString &CadenaPWD = QStringLiteral("Password"));
  bool ExisteEnTablaST(const QString &Tabla, const QString &ValorBuscado,
                       const QString &Campo = QStringLiteral("Codigo"), RecordsetPtr *Lrcs = nullptr,
                       const QVariant &Tipodato = 8, const QString &Condicion = {}, bool SoloLectura = false);
  bool ExisteEnTabla(const QString &Tabla, const QString &ValorBuscado,
                     const QString &Campo = QStringLiteral("Codigo"), RecordsetPtr *Lrcs = nullptr,
                     const QVariant &Tipodato = 8, const QString &Condicion = {}, bool SoloLectura = true);
  QVariant DatosTabla(const QString &Tabla, const QString &ValorBuscado, const QString &CampoDevuelto,
                      const QString &Campo = QStringLiteral("Codigo"), const QVariant &Tipodato = 8,
                      const QString &Condicion = {}, bool UsaTrim = true, bool IgnoraError = false);
  bool adodate(const QVariant &Qtype) const;
  QString ADOComilla(const QVariant &Qtype) const;
  bool ADOText(const QVariant &Qtype) const;
  bool ADONumeric(const QVariant &Qtype) const;
  bool ADOCurrency(const QVariant &Qtype) const;
  bool ADOBoolean(const QVariant &Qtype) const;
  void CierraRecordset(const RecordsetPtr &LrcsTemp);
  void QConsulta(const QString &TB, const QVariant &Rsp, const QString &Cl1, const QString &Cl2,
                 const QString &CmpDisplay = QStringLiteral("Codigo"), const QVariant &SQLWHERE = {});
  void QGridConsulta(const QString &Sentencia, const QString &CampoDevuelto1, const QString &gCnnString,
                     const QVariant &CampoDevuelto2 = {}, const QVariant &CampoDevuelto3 = {});
  QString stSTF(QString &rsName, qint16 rnPart) const;
  QString AddBrackets(const QString &rObjName) const;
  QString StripConnect(const QString &rsTblName) const;
  QString StripBrackets(const QString &rsObjName) const;
  QString StripOwner(QString &rsTblName) const;
  QString StripFileName(const QString &rsFileName) const;
  void EjecutaConsultaSQL(QString &SentenciaSQL, long *RecordsAffected = nullptr,
                          RecordsetPtr *Lrcs = nullptr);
  void EjecutaConsultaRSQL(QString &SentenciaSQL, long *RecordsAffected = nullptr,
                           RecordsetPtr *Lrcs = nullptr);
  void AbrirRecordset(QString &SentenciaSQL, RecordsetPtr &Lrcs,
                      const ConnectionPtr &Conexionactiva = nullptr, long CursorType = 0, long LockType = 1,
                      long Options = -1, bool ConvOracle = true);
  // AbrirRecordset read forward as it goes: each row is handed to `visit` as it is read, with the
  // result's columns, so a long list is never held whole. The statement is rewritten as
  // AbrirRecordset rewrites it; a lost link is recovered only before the first row was handed on.
  // False when the statement failed (reported as AbrirRecordset reports it).
  bool RecorrerConsulta(QString &SentenciaSQL, const ado::Provider::RowVisitor &visit);
  QString ORACLE_Dicc(const QString &Valor) const;
  QVariant BuscaUltimoCodigo(const QString &QueTabla, const QString &QueCampo, const QVariant &Tipo = 8,
                             const QString &Condicion = {});
  static QString pJETOLEDB40() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
  static QString pJETOLEDB35() { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
  static QString pSQLOLEDB() { return QStringLiteral("SQLOLEDB"); }
  QVariant SQLValue(QVariant Valor, const QString &Tipo = QStringLiteral("'")) const;
  void AddField(const QString &Tabla, const QString &Campo, const QString &Tipo, bool PermiteNulos,
                const QVariant &ValorDefault = {});
  bool ExisteTablaDB(const QString &Tabla);
  bool ExisteCampoDB(const QString &Tabla, const QString &Campo);
  bool VerCampoDB(const QString &Tabla, const QString &Campo, bool Agregar = true, const QString &Tipo = {},
                  bool PermiteNulos = false, const QVariant &ValorDefault = {});
  QString SS_TSinonimos(const QString &SQL) const;
  QVariant ArchivoErrores() const { return gLogErr; }
  void setArchivoErrores(QVariant vNewValue);
  // The error log: ArchivoErrores when set, otherwise QVERR.LOG in the program's directory (or the
  // user's data folder when that cannot be written).
  QString errorLogPath() const;
  qint16 TratamientoErrores(const runtime::RuntimeError &CodErr, const QVariant &Botones = {},
                            const QVariant &Rutina = {});

private:
  QString DepuraSentencia(QString &Sentencia) const;
  void EjecutaScriptSQL(QString &SentenciaSQL, long &RecordsAffected);

  // Helpers of the opening and the recovery (see db_dll.cpp and query_execution.cpp).
  void ArmarConexion();
  void PideParametros();
  QString ConnectionErrorMessage() const;
  bool isOracleConnection() const;
  enum class Recovery { Retry, GiveUp };
  Recovery RecuperarConexion(int &reintentos);
  Recovery RecuperarConexionBusqueda(int &reintentos);
  // Shows the lost-connection message; No ends the program, Yes returns.
  void askToKeepTrying() const;
  QString PrepararSentencia(const QString &sentencia) const;
  void ejecutar(QString &SentenciaSQL, long *RecordsAffected, RecordsetPtr *Lrcs, bool conRecuperacion);
  bool schemaHasName(int schema, const QVariantList &restrictions, const QString &column,
                     const QString &wanted);
  // The opening and answer shared by ExisteEnTablaST and ExisteEnTabla.
  bool existeEnTabla(const QString &sql, const ConnectionPtr &cnn, RecordsetPtr *Lrcs, bool SoloLectura,
                     bool traducirPropio);
  // The error handling shared by the existence tests and DatosTabla; `reintentos` lives for one call.
  int lookupErrorAnswer(const runtime::RuntimeError &e, int &reintentos, bool variante);

  std::shared_ptr<FileDialogPort> cmdDlg_;
  ConnectionPtr cnn_;
};

// The shared connection object: made on first use and kept for the life of the program.
DB_Dll &SharedConnection();
// Releases it (the program's end); the next use makes a new one.
void ReleaseSharedConnection();

// Raises the failure that the last statement run through EjecutaConsultaSQL only reported in the
// connection's Errors, for writes that must stop at the first failure.
void RaiseReportedError(ado::Connection &cn);

// The confidentiality setting the synonym rewriting reads ("SS_CONFIDENCIALIDAD" = "SI"),
// loaded with the other settings at start-up.
void SetConfidencialidad(bool on);
bool Confidencialidad();

}  // namespace db

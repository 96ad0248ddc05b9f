// TraducirErrorActualizacion: the errors of a failed save that the operator can mend get a
// message in the operator's terms instead of the error dialog.
#include "connection.h"
#include "db_dll.h"
#include "dialogs.h"
#include "error_dialog.h"
#include "secret_mask.h"

namespace shell {

namespace {

constexpr long kConversion = 1010;
constexpr long kNulo = 515;
constexpr long kDuplicado = 2627;
constexpr long kBloqueo = 1222;  // another workstation kept its lock past the command time-out
const QString kCrLf = QStringLiteral("\r\n");

// Used by both the WrongType case and the kConversion case, naming the field that was being saved.
QString TextoConversion(const QString &campo) {
  return QStringLiteral("Verifique las siguientes opciones: ") + kCrLf + kCrLf +
         QStringLiteral("1) Ha ingresado letras donde debe ingresar numeros") + kCrLf + kCrLf +
         QStringLiteral("2) Debe ingresar una fecha y el formato es incorrecto") + kCrLf + kCrLf +
         QStringLiteral("En el campo: ") + campo;
}

// Example: (2627, "x") gives "Descripcion del Error: 2627 - x"; passwords in the server's text are
// masked first.
QString Descripcion(long nativo, const QString &descripcion) {
  return QStringLiteral("Descripcion del Error: ") + QString::number(nativo) + QStringLiteral(" - ") +
         OcultarClaves(descripcion);
}

}  // namespace

// Returns 0 whenever one of the operator messages was shown. Otherwise it returns the error
// dialog's answer when that is retry, ignore or abort, and 0 for any other answer.
qint16 TraducirErrorActualizacion(const runtime::RuntimeError &objError, const QString &campo) {
  // A run-time type mismatch is handled before the connection's error list is looked at, and it
  // leaves that list untouched.
  if (objError.number == runtime::err::WrongType) {
    ui::MsgBox(TextoConversion(campo), ui::vbCritical, QStringLiteral("Error en conversion de datos"));
    return 0;
  }
  ado::Errors &errores = db::SharedConnection().gCnn()->Errors();
  if (errores.Count() > 0) {
    // Only the first error in the list decides the message.
    const ado::ErrorItem primero = errores.Item(0);
    switch (primero.nativeError) {
      case kConversion:
        ui::MsgBox(TextoConversion(campo), ui::vbCritical, QStringLiteral("Error en conversion de datos "));
        // Clearing the list keeps these errors from being found again by the next failed save.
        errores.Clear();
        return 0;
      case kNulo:
        ui::MsgBox(Descripcion(kNulo, primero.description), ui::vbCritical,
                   QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
        errores.Clear();
        return 0;
      case kDuplicado:
        ui::MsgBox(Descripcion(kDuplicado, primero.description) + kCrLf + kCrLf +
                       QStringLiteral("La grabacion se ha cancelado... Cambie el campo principal e intente "
                                      "grabar nuevamente"),
                   ui::vbCritical, QStringLiteral("Clave Duplicada"));
        errores.Clear();
        return 0;
      case kBloqueo:
        ui::MsgBox(Descripcion(kBloqueo, primero.description) + kCrLf + kCrLf +
                       QStringLiteral("La grabacion se ha cancelado... Intente grabar nuevamente cuando la "
                                      "otra estacion de trabajo termine"),
                   ui::vbCritical, QStringLiteral("Base de datos bloqueada"));
        errores.Clear();
        return 0;
      // Any other native error goes to the general error dialog without clearing the list; an
      // empty list also gets that dialog.
      default:
        break;
    }
  }
  const qint16 respuesta = MostrarError(objError, std::nullopt, QStringLiteral("Actualizar Datos"));
  return respuesta == ui::vbRetry || respuesta == ui::vbIgnore || respuesta == ui::vbAbort ? respuesta : 0;
}

}  // namespace shell

#pragma once
// The look every window of the program shares: the skin chosen per user and database (a Qt style
// sheet of our own in Styles/ beside the executable), the program's icon and the toolbars' style.
#include <QString>

class QWidget;

namespace shell {

// A skin: a style sheet file under Styles/, or a folder there whose settings file names its sheet.
struct Skin {
  QString path;          // relative to the program's directory
  QString settingsFile;  // empty for a plain style sheet
};

// The skin number of the logon user and the open database: CN000pr.INI, section
// "<USER>_<DATABASE>Styles", key "Styles"; 4 when there is no entry.
int NumeroEstilo();
// 1 Vista, 2 WinXP.Luna, 3 WinXP.Royale, 4 the iTunes folder, anything else Office2007.
Skin SkinDeNumero(int numero);
// The style sheet text of the skin; raises 53 (file not found) when it is missing.
QString LoadSkin(const QString &path, const QString &settingsFile);

// Loads the user's skin and applies it to the program's windows and dialogs; a missing skin leaves
// the standard look.
void AplicarEstilo(QWidget *formulario);

// The program's icon (embedded; "quorvel.ico" in the current directory when that fails) and the
// flat or raised style of the window's toolbars Ribbex1, TBarRep1 and Util0011 from gFlatToolbars.
void AsignarIcono(QWidget *formulario);

}  // namespace shell

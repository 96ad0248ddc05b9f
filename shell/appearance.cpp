/*
 * Chooses the user's skin and applies it, and sets the window icon and the toolbar style.
 * NumeroEstilo reads the skin number from the ini, SkinDeNumero maps it to a path, and LoadSkin
 * turns that into style sheet text. AplicarEstilo runs these as steps that are skipped silently,
 * so a missing file, raised as error 53 by Missing, leaves the current look.
 */
#include "appearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QWidget>

#include "db_dll.h"
#include "file_lookup.h"
#include "ini_reader.h"
#include "program_dir.h"
#include "runtime_error.h"
#include "startup.h"
#include "step_runner.h"
#include "utility.h"
#include "workstation_info.h"

namespace shell {

namespace {

constexpr long kFileNotFound = 53;
const QString kIni = QStringLiteral("cn000pr.ini");
const QString kStyles = QStringLiteral("Styles");
// The folder skin's settings file names its style sheet under this key.
const QString kSkinSection = QStringLiteral("Skin");
const QString kSheetKey = QStringLiteral("HojaDeEstilo");

// Every missing-file error carries the same number and routine text, whichever function raised it.
[[noreturn]] void Missing(const QString &what) {
  throw runtime::RuntimeError(kFileNotFound, QStringLiteral("No se encontró el archivo: ") + what,
                              QStringLiteral("AplicarEstilo"));
}

QString ReadText(const QString &path) {
  QFile f(path);
  // An empty path is refused before opening, so a FindFile that found nothing raises instead of
  // yielding empty text; content is decoded as UTF-8.
  if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) Missing(path);
  return QString::fromUtf8(f.readAll());
}

}  // namespace

// The section joins user and database upper-cased, e.g. user ana on database ventas gives
// "ANA_VENTASStyles"; the default text "4" selects the iTunes folder when there is no key.
int NumeroEstilo() {
  const QString section = maker::UserName().toUpper() + QLatin1Char('_') +
                          db::SharedConnection().gDBName.toUpper() + QStringLiteral("Styles");
  return maker::TextToInteger(
      maker::ReadIniKey(kIni, section, QStringLiteral("Styles"), QStringLiteral("4")));
}

Skin SkinDeNumero(int numero) {
  switch (numero) {
    case 1:
      return {kStyles + QStringLiteral("/Vista.qss"), {}};
    case 2:
      return {kStyles + QStringLiteral("/WinXP.Luna.qss"), {}};
    case 3:
      return {kStyles + QStringLiteral("/WinXP.Royale.qss"), {}};
    case 4:
      // The only skin with a settings file; its path names a folder, not a sheet.
      return {kStyles + QStringLiteral("/iTunes"), QStringLiteral("Normalitunes.ini")};
    default:
      return {kStyles + QStringLiteral("/Office2007.qss"), {}};
  }
}

QString LoadSkin(const QString &path, const QString &settingsFile) {
  // The existence test covers both a sheet file and a skin folder.
  const QString found = maker::ProgramFileToRead(path);
  if (!QFileInfo::exists(found)) Missing(path);
  if (settingsFile.isEmpty()) return ReadText(found);
  // For a folder skin, the settings file is found inside the folder, its Skin/HojaDeEstilo value
  // names the sheet, and that sheet is looked up in the same folder; each missing link raises 53
  // naming what was sought.
  const QString settings = maker::FindFile(found, settingsFile);
  if (settings.isEmpty()) Missing(path + QLatin1Char('/') + settingsFile);
  const QString sheet = maker::IniFile::Load(settings).Value(kSkinSection, kSheetKey);
  if (sheet.isEmpty()) Missing(settings);
  return ReadText(maker::FindFile(found, sheet));
}

void AplicarEstilo(QWidget *formulario) {
  // Same as NumeroEstilo's default, so a failed read still picks the iTunes folder.
  int numero = 4;
  QString sheet;
  const std::vector<runtime::Step> steps = {
      [&] { numero = NumeroEstilo(); },
      [&] {
        const Skin skin = SkinDeNumero(numero);
        sheet = LoadSkin(skin.path, skin.settingsFile);
      },
      [&] {
        // After a failed load the sheet is empty, and both the style and the sheet are left as
        // they were.
        if (sheet.isEmpty()) return;
        // The sheets are written against Fusion, the one style drawn alike on every platform.
        if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
        qApp->setStyleSheet(sheet);
      },
      [&] {
        // The number is stored even when loading failed.
        if (formulario) formulario->setProperty("skin", numero);
      },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}

void AsignarIcono(QWidget *formulario) {
  if (!formulario) return;
  const std::vector<runtime::Step> steps = {
      [&] { formulario->setWindowIcon(QIcon(QStringLiteral(":/ICONQUORVEL.png"))); },
      [&] {
        // The current directory is searched only when the embedded resource gave no image.
        if (!formulario->windowIcon().availableSizes().isEmpty()) return;
        const QString file = maker::FindFile(QDir::currentPath(), QStringLiteral("quorvel.ico"));
        if (!file.isEmpty()) formulario->setWindowIcon(QIcon(file));
      },
      [&] {
        // The MDI frame's toolbars are left untouched.
        if (formulario->objectName().compare(QLatin1String("FRMMDI"), Qt::CaseInsensitive) == 0) return;
        const bool flat = G().gFlatToolbars != 0;
        for (const char *name : {"Ribbex1", "TBarRep1", "Util0011"}) {
          QWidget *bar = formulario->findChild<QWidget *>(QLatin1String(name));
          if (!bar) continue;
          bar->setProperty("StyleBar", G().gFlatToolbars);
          // Any nonzero gFlatToolbars makes the buttons auto-raise, and the raw value is also
          // stored on the bar as StyleBar.
          for (QToolButton *button : bar->findChildren<QToolButton *>()) button->setAutoRaise(flat);
        }
      },
      [&] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}

}  // namespace shell

/*
 * Tests the skin and window-icon routines. The user's skin number is read from an INI section
 * whose name joins the upper-cased user name and the database name. Each number selects a style
 * sheet file from the Styles folder, and a missing file leaves the application sheet empty.
 * QtWarnings collects non-debug Qt messages, so a sheet that does not parse fails the test even
 * though Qt only warns about it. The fixture sets the database name to "empresa" before each test
 * and restores the style and clears the sheet afterwards.
 */
#include "appearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell_fixture.h"
#include "workstation_info.h"

namespace {

// Every warning Qt gives while the object lives (a style sheet that does not parse says so only there).
class QtWarnings {
public:
  // The handler that was in place before is kept so the destructor can restore it. Without that,
  // later tests would keep collecting messages into this list.
  QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::Collect); }
  ~QtWarnings() { qInstallMessageHandler(previous_); }
  static QStringList &Seen() {
    // A function-local static lets the handler, which gets no object, reach the list. It outlives
    // every QtWarnings object, so callers clear it before each check.
    static QStringList seen;
    return seen;
  }

private:
  static void Collect(QtMsgType type, const QMessageLogContext &, const QString &text) {
    // Debug and info messages are dropped. Warnings, critical and fatal messages are kept.
    if (type != QtDebugMsg && type != QtInfoMsg) Seen() << text;
  }
  QtMessageHandler previous_;
};

class Appearance : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    db::SharedConnection().gDBName = QStringLiteral("empresa");
    // Saved so that TearDown can put back the style that the skin routines may change.
    previousStyle_ = QApplication::style()->name();
  }
  void TearDown() override {
    // The style sheet is application-wide, so it must be cleared here or it would carry into the
    // next test.
    qApp->setStyleSheet(QString());
    QApplication::setStyle(previousStyle_);
    ShellTest::TearDown();
  }

  // The program's skins, copied into the test's program directory.
  void CopySkins() {
    const QDir from(QStringLiteral(ZDLV_STYLES_DIR));
    ASSERT_TRUE(from.exists());
    // The iTunes skin lives in a subfolder, which QFile::copy does not create.
    QDir(dir.path()).mkpath(QStringLiteral("Styles/iTunes"));
    // Normalitunes.ini is copied along with the sheets because the folder skin is not applied
    // without it.
    for (const char *name : {"Vista.qss", "WinXP.Luna.qss", "WinXP.Royale.qss", "Office2007.qss",
                             "iTunes/Normalitunes.ini", "iTunes/Normal.qss"})
      ASSERT_TRUE(QFile::copy(from.filePath(QLatin1String(name)),
                              dir.file(QStringLiteral("Styles/") + QLatin1String(name))))
          << name;
  }

  void ChooseSkin(const QByteArray &value) {
    // For user "admin" and database "empresa" the section is [ADMIN_EMPRESAStyles].
    const QByteArray section = maker::UserName().toUpper().toLatin1() + "_EMPRESAStyles";
    WriteIni("[" + section + "]\r\nStyles=" + value + "\r\n");
  }

  QString previousStyle_;
};

TEST_F(Appearance, TheSkinNumberComesFromTheUsersIniEntry) {
  EXPECT_EQ(shell::NumeroEstilo(), 4);  // no INI at all
  ChooseSkin("2");
  EXPECT_EQ(shell::NumeroEstilo(), 2);
  db::SharedConnection().gDBName = QStringLiteral("otra");
  EXPECT_EQ(shell::NumeroEstilo(), 4);  // the entry belongs to another database
}

TEST_F(Appearance, EachSkinNumberLoadsItsOwnCompleteStyleSheet) {
  CopySkins();
  struct Case {
    QByteArray ini;  // empty: no entry
    const char *file;
  };
  // Numbers without a file of their own share one. No entry and 4 both give the iTunes sheet, and
  // 7 and 0 both give Office2007, so seven cases yield five distinct sheets.
  const Case cases[] = {{"", "iTunes/Normal.qss"}, {"1", "Vista.qss"},         {"2", "WinXP.Luna.qss"},
                        {"3", "WinXP.Royale.qss"}, {"4", "iTunes/Normal.qss"}, {"7", "Office2007.qss"},
                        {"0", "Office2007.qss"}};
  QStringList sheets;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    if (c.ini.isEmpty())
      QFile::remove(dir.file(QStringLiteral("CN000pr.INI")));
    else
      ChooseSkin(c.ini);
    QMainWindow window;
    auto *central = new QLineEdit(&window);
    window.setCentralWidget(central);
    // Created after the widgets so that their construction is not counted. The list is cleared
    // because the static keeps messages from earlier iterations.
    QtWarnings warnings;
    QtWarnings::Seen().clear();
    shell::AplicarEstilo(&window);
    QFile expected(dir.file(QStringLiteral("Styles/") + QLatin1String(c.file)));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // The application sheet must equal the file's whole text as decoded from UTF-8.
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(expected.readAll()));
    // Polishing a widget parses the sheet: a sheet with a fault only warns.
    window.ensurePolished();
    // The child is polished too, so the sheet's rules for its widget type are parsed as well.
    central->ensurePolished();
    EXPECT_TRUE(QtWarnings::Seen().isEmpty()) << QtWarnings::Seen().join(QLatin1Char('\n')).toStdString();
    sheets << qApp->styleSheet();
  }
  sheets.removeDuplicates();
  EXPECT_EQ(sheets.size(), 5);  // five distinct looks
}

TEST_F(Appearance, AMissingSkinLeavesTheStandardLook) {
  ChooseSkin("1");
  // Cleared first, so an empty sheet afterwards proves that AplicarEstilo set nothing. The Styles
  // folder has not been copied yet, so skin 1 has no file.
  qApp->setStyleSheet(QString());
  QMainWindow window;
  shell::AplicarEstilo(&window);
  EXPECT_TRUE(qApp->styleSheet().isEmpty());

  // The folder skin with its settings file gone.
  CopySkins();
  // Only the settings file is removed and Normal.qss is still there, yet the folder skin must not
  // load.
  ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("Styles/iTunes/Normalitunes.ini"))));
  ChooseSkin("4");
  shell::AplicarEstilo(&window);
  EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(Appearance, TheWindowGetsTheProgramsIconAndTheToolbarsTheirStyle) {
  QMainWindow window;
  auto *bar = new QToolBar(&window);
  bar->setObjectName(QStringLiteral("Ribbex1"));
  auto *button = new QToolButton(bar);
  bar->addWidget(button);
  // Both flag values are applied to the same toolbar, so autoRaise must follow the flag on each
  // call rather than only being set once.
  for (double flat : {0.0, 1.0}) {
    shell::G().gFlatToolbars = flat;
    shell::AsignarIcono(&window);
    EXPECT_EQ(button->autoRaise(), flat != 0) << flat;
  }
  EXPECT_FALSE(window.windowIcon().availableSizes().isEmpty());
  // The first size the icon lists is 256 by 256.
  EXPECT_EQ(window.windowIcon().availableSizes().first(), QSize(256, 256));
}

}  // namespace

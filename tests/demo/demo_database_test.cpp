/*
 * Checks the demo database generator. CreateDemoDatabase writes a SQLite file from demo::Options
 * (document count, seed, today's date, customer count, force flag) and a separate statistics file
 * found through StatisticsFileFor. The content tests compare whole databases by hash to check that
 * the seed decides the content and that the counts follow the options. The DemoDatabase suite
 * builds one 2000-document file once and shares it between read-only checks on schema, dates,
 * registers and settings. Tests that write work on their own copy or their own directory, so the
 * shared file stays as it was generated.
 */
#include "demo_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "qt_gtest.h"
#include "sqlite_probe.h"
#include "temp_program_dir.h"

namespace {

// Fixed "today" so the generated dates are reproducible; the date checks below are written against
// it.
const QDate kHoy(2024, 11, 15);

// Options with a fixed today and seed 1 unless another seed is given; every other option keeps its
// default.
demo::Options Opciones(int documentos, std::uint64_t semilla = 1) {
  demo::Options o;
  o.documentos = documentos;
  o.semilla = semilla;
  o.hoy = kHoy;
  return o;
}

// Generates into the temporary directory and returns the full path. A generator failure propagates
// out as a demo::DemoError.
QString Crear(const TempProgramDir &dir, const QString &name, const demo::Options &options) {
  const QString file = dir.file(name);
  demo::CreateDemoDatabase(file, options);
  return file;
}

// One generated database of the default size, shared by the read-only checks below.
class DemoDatabase : public ::testing::Test {
protected:
  // Built once per suite, because generating 2000 documents is the slowest step. The path is freed
  // before the directory that holds it, and the directory is freed last.
  static void SetUpTestSuite() {
    dir_ = new TempProgramDir;
    file_ = new QString(Crear(*dir_, QStringLiteral("DEMO.db"), Opciones(2000)));
  }
  static void TearDownTestSuite() {
    delete file_;
    delete dir_;
  }
  static TempProgramDir *dir_;
  static QString *file_;
};
TempProgramDir *DemoDatabase::dir_ = nullptr;
QString *DemoDatabase::file_ = nullptr;

}  // namespace

TEST(DemoContent, SameSeedGivesSameContentAndAnotherSeedDoesNot) {
  TempProgramDir dir;
  // Two subdirectories let both same-seed databases carry the same file name, so the hashes can be
  // compared like for like.
  QDir(dir.path()).mkpath(QStringLiteral("a"));
  QDir(dir.path()).mkpath(QStringLiteral("b"));
  const QByteArray a = SqliteProbe(Crear(dir, QStringLiteral("a/DEMO.db"), Opciones(300, 7))).ContentHash();
  const QByteArray b = SqliteProbe(Crear(dir, QStringLiteral("b/DEMO.db"), Opciones(300, 7))).ContentHash();
  // A different seed with the same document count must change the content hash.
  const QByteArray c = SqliteProbe(Crear(dir, QStringLiteral("OTRA.db"), Opciones(300, 8))).ContentHash();
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(DemoContent, CountsFollowTheRequestedDocuments) {
  TempProgramDir dir;
  // Zero, one and an odd count: each document gets exactly one view row and one entry in
  // mv_asientos.
  for (int n : {0, 1, 137}) {
    const QString file = Crear(dir, QStringLiteral("D%1.db").arg(n), Opciones(n));
    SqliteProbe db(file);
    EXPECT_EQ(db.Count(QStringLiteral("SELECT count(*) FROM V_MV_CPTE")), n);
    EXPECT_EQ(db.Count(QStringLiteral("SELECT count(*) FROM mv_asientos")), n);
    // Every document has one to six lines.
    EXPECT_EQ(db.Count(QStringLiteral("SELECT count(*) FROM V_MV_CPTE a WHERE (SELECT count(*) FROM "
                                      "V_mv_CpteInsumos l WHERE l.tc = a.TC AND l.idcomprobante = "
                                      "a.IdComprobante) NOT BETWEEN 1 AND 6")),
              0);
    // Customers do not depend on the document count; there are at least 190 even with zero
    // documents, and the stream names the failing count.
    EXPECT_GE(db.Count(QStringLiteral("SELECT count(*) FROM MA_CLIENTES")), 190) << n;
  }
}

TEST(DemoContent, CustomerCountIsAnOptionAndNamesStayUnique) {
  TempProgramDir dir;
  demo::Options options = Opciones(20);
  // An explicit customer count is honoured exactly, with every business name distinct even at
  // 3000. A count of zero is rejected with DemoError.
  options.clientes = 3000;
  SqliteProbe db(Crear(dir, QStringLiteral("C.db"), options));
  EXPECT_EQ(db.Count(QStringLiteral("SELECT count(*) FROM MA_CLIENTES")), 3000);
  EXPECT_EQ(db.Count(QStringLiteral("SELECT count(DISTINCT Razon_Social) FROM MA_CLIENTES")), 3000);
  options.clientes = 0;
  EXPECT_THROW(Crear(dir, QStringLiteral("D.db"), options), demo::DemoError);
}

// The objects the program reads or writes, with the columns it uses.
TEST_F(DemoDatabase, EveryObjectOfTheProgramHasItsColumns) {
  const struct {
    const char *object;
    QStringList columns;
  } kObjects[] = {
      {"V_MV_CPTE",
       {"TC", "IdComprobante", "fecha", "Cuenta", "Nombre", "Domicilio", "Localidad", "Zona", "IdVendedor",
        "Kg", "BL", "M3", "Importe", "FechaEntCpte", "fechaentrega"}},
      {"mv_asientos", {"tc", "sucursal", "numero", "letra", "idcajas"}},
      {"SS_MV_ASIENTOS", {"tc", "sucursal", "numero", "letra", "idcajas"}},
      {"V_mv_CpteInsumos", {"tc", "idcomprobante", "Cantidad"}},
      {"Vt_TA_CPTE", {"SISTEMA", "Codigo", "Descripcion"}},
      {"V_Ta_Cajas", {"IDCAJAS", "DESCRIPCION"}},
      {"SS_V_TA_CAJAS", {"IDCAJAS", "DESCRIPCION"}},
      {"ta_usuarios", {"Nombre", "Administrador", "UNegocio", "verproforma", "IdCaja"}},
      {"TA_TAREAS", {"USUARIO", "TAREA"}},
      {"TA_MENU", {"Clave", "Proceso", "Nombre"}},
      {"TA_CONFIGURACION", {"Grupo", "Clave", "Valor", "PoliticaNegocio", "ValorAux"}},
      {"TA_CONFIG_FORM",
       {"id", "FORMULARIO", "USUARIO", "TIPOOBJETO", "NOMBRE", "PROPIEDAD", "DATAFIELD", "VALOR"}},
      {"Control_Acceso",
       {"Id", "Maquina", "Usuario", "Formulario", "Tarea", "Ingreso", "NombreUsuario", "EGRESO"}},
      {"AUX_ERR", {"Proceso", "fecha", "Error", "Descripcion", "SQL", "PC", "usuario"}},
      {"V_MV_FALTANTES", {"FechaHora", "IdArticulo", "Descripcion", "Usuario"}},
      {"V_MA_ARTICULOS",
       {"IDARTICULO", "DESCRIPCION", "Stock", "PUNTOPEDIDO", "PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4",
        "SUSPENDIDO"}},
      {"VT_MA_ARTICULOS", {"IDARTICULO", "DESCRIPCION", "Stock", "PUNTOPEDIDO", "SUSPENDIDO"}},
      {"STK_MA_ARTICULOS", {"idarticulo", "Descripcion", "Stock", "PUNTOPEDIDO"}},
      {"MA_ARTICULOS", {"DESCRIPCION", "IDARTICULO"}},
      {"V_TA_VENDEDORES", {"ID", "IDVENDEDOR", "NOMBRE", "FECHAHORA_GRABACION"}},
      {"VT_CLIENTES", {"RAZON_SOCIAL", "CODIGO", "CONTACTO", "Dada_De_Baja"}},
      {"VT_PROVEEDORES", {"RAZON_SOCIAL", "CODIGO", "Dada_De_Baja"}},
      {"MA_CLIENTES", {"Razon_Social", "Codigo", "Codigo_sucursal"}},
      {"MA_PROVEEDORES", {"Razon_Social", "Codigo"}},
      {"MA_CONTACTOS", {"Nombre_y_Apellido", "Domicilio", "Localidad", "Telefono"}},
      {"V_TA_TECNICOS", {"NOMBRE", "IDTECNICO"}},
      {"V_MA_MANTENIMIENTOS", {"DESCRIPCION", "CODIGO"}},
      {"MA_CUENTAS", {"DESCRIPCION", "CODIGO"}},
      {"SS_MA_CUENTAS", {"DESCRIPCION", "CODIGO"}},
      {"AC_CUENTASDIARIO", {"CODIGO"}},
      {"SS_AC_CUENTASDIARIO", {"CODIGO"}},
      {"AC_CUENTASDIARIO_CCOSTO", {"CODIGO"}},
      {"SS_AC_CUENTAS_DIARIO_CCOSTO", {"CODIGO"}},
      {"V_TA_Tareas", {"Descripcion", "IdTarea"}},
      {"V_TA_UnidadNegocio", {"Descripcion", "Codigo"}},
      {"V_TA_DEPOSITO", {"Descripcion", "IdDeposito", "UnidadNegocio"}},
      {"SS_V_TA_DEPOSITO", {"Descripcion", "IdDeposito", "UnidadNegocio"}},
      {"V_TA_FAMILIAS", {"IdFamilia", "Descripcion"}},
      {"SS_V_TA_FAMILIAS", {"IdFamilia", "Descripcion"}},
      {"MA_POSICIONES", {"IDPOSICION"}},
      {"TA_CCOSTO", {"CODIGO"}},
      {"V_TA_RETENCIONES", {"Descripcion", "IdRetencion"}},
      {"V_TA_Cpte", {"Descripcion"}},
      {"TA_Cpte", {"DESCRIPCION", "CODIGO"}},
      {"V_TA_Bancos", {"DESCRIPCION", "IDBanco"}},
      {"V_TA_MotivoVta", {"DESCRIPCION", "IDMotivoVta"}},
      {"V_TA_MotivoCpra", {"DESCRIPCION", "IDMotivoCpra"}},
      {"V_TA_Unidad", {"DESCRIPCION", "IDUnidad"}},
      {"V_TA_TipoArticulo", {"DESCRIPCION", "IDTIPO"}},
      {"V_TA_Rubros", {"DESCRIPCION", "IDRubro"}},
      {"V_TA_MotivoStock", {"DESCRIPCION", "IDMotivoStock"}},
      {"V_TA_CPRA_VTA", {"DESCRIPCION", "IDCOND_CPRA_VTA"}},
      {"V_TA_CATEGORIA", {"DESCRIPCION", "IDCATEGORIA"}},
      {"V_TA_DESTINO", {"DESCRIPCION", "IDDESTINO"}},
      {"V_TA_ORIGEN", {"DESCRIPCION", "IDORIGEN"}},
      {"TA_Categoria", {"DESCRIPCION", "IDCategoria"}},
      {"TA_Deposito", {"DESCRIPCION", "IDDeposito"}},
      {"TA_MotivoStock", {"DESCRIPCION", "IDMotivoStock"}},
      {"TA_TipoArticulo", {"DESCRIPCION", "IDTIPO"}},
      {"TA_Rubros", {"DESCRIPCION", "IDRubro"}},
      {"TA_Zonas", {"DESCRIPCION", "CODIGO"}},
      {"P_TA_NIVELESTUDIO", {"Descripcion", "IDNIVELESTUDIO"}},
      {"P_TA_CONOCIMIENTOS", {"Descripcion", "IDCONOCIMIENTO"}},
      {"P_TA_Categorizacion", {"Descripcion", "IDCategorizacion"}},
      {"P_TA_CentroMedico", {"Descripcion", "IDCentroMedico"}},
      {"P_TA_FormasDePago", {"Descripcion", "IDFormasDePago"}},
      {"P_MA_Empresas", {"NombreEmpresa", "IDEmpresa"}},
      {"P_TA_ZONARESIDENCIA", {"Descripcion", "IDZONARESIDENCIA"}},
      {"P_TA_ObraSocial", {"Descripcion", "IDObraSocial"}},
      {"P_TA_MotivoEgreso", {"Descripcion", "IDMotivoEgreso"}},
      {"P_TA_Grupos", {"Descripcion", "IDGrupo"}},
      {"P_TA_EstadoBusqueda", {"Descripcion", "IDEstadoBusqueda"}},
      {"P_TA_Areas", {"Descripcion", "IDAreas"}},
      {"P_TA_IDIOMAS", {"Descripcion", "IDIDIOMA"}},
      {"P_TA_TITULOs", {"Descripcion", "IDTITULO"}},
      {"P_TA_ESTADOPOSTULANTE", {"Descripcion", "IDESTADOPOSTULANTE"}},
      {"P_TA_Parentesco", {"Descripcion", "IDParentesco"}},
      {"P_TA_EstadoCivil", {"Descripcion", "IDEstadoCivil"}},
      {"P_SINDICATOS", {"Descripcion", "IdSindicato"}},
      {"P_TA_Funciones", {"DESCRIPCION", "IDFunciones"}},
      {"P_MA_Clientes", {"RAZON_SOCIAL", "IDCLIENTE"}},
      {"MA_MODELOS", {"NOMBRE"}},
      {"MA_CHOFERES", {"APELLIDO", "CODIGO", "NOMBRES"}},
      {"MA_DESTINATARIOS", {"NOMBRE", "CODIGO"}},
      {"MA_VEHICULOS", {"PATENTE", "MODELO"}},
      {"MV_EJERCICIOS", {"DESCRIPCION", "PERIODO"}},
      {"V_MV_REPARTO", {"IDCOMPLEMENTO", "IDREPARTO", "FECHA"}},
      {"V_MA_PRECIOSCAB", {"NOMBRE", "IDLISTA"}},
  };
  SqliteProbe db(*file_);
  // An object with no columns does not exist, so the loop stops there. Column names are compared
  // ignoring case, because the program spells them in mixed case.
  for (const auto &o : kObjects) {
    const QStringList columns = db.Columns(QString::fromLatin1(o.object));
    ASSERT_FALSE(columns.isEmpty()) << "missing " << o.object;
    for (const QString &c : o.columns)
      EXPECT_TRUE(columns.contains(c, Qt::CaseInsensitive)) << o.object << "." << c.toStdString();
  }
  // The statistics file is a separate database; a freshly generated one carries a TimeOut of 120.
  SqliteProbe stats(demo::StatisticsFileFor(*file_));
  EXPECT_EQ(stats.Value(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'TimeOut'")),
            QVariant(QStringLiteral("120")));
}

// The delivery screen writes both delivery columns through the document view; the screen's
// register line and the status bar's missing register go into V_TA_Cajas, shortages into
// V_MV_FALTANTES.
TEST_F(DemoDatabase, WritesThroughViewsReachTheBaseRows) {
  // Works on a copy so the shared database keeps its pending documents for the other tests.
  TempProgramDir dir;
  const QString copy = dir.file(QStringLiteral("COPIA.db"));
  ASSERT_TRUE(QFile::copy(*file_, copy));
  SqliteProbe db(copy);
  const QVariantList doc =
      db.Rows(QStringLiteral("SELECT TC, IdComprobante FROM V_MV_CPTE WHERE FechaEntCpte IS NULL LIMIT 1"))
          .first();
  // The document id is lower-cased, so the update only reaches the row if the view matches the id
  // regardless of case.
  const QString where = QStringLiteral(" where tc = '%1' and idcomprobante = '%2'")
                            .arg(doc.at(0).toString(), doc.at(1).toString().toLower());

  // The change counter must rise by exactly one, proving that the update through the view reached
  // a single base row in MV_CPTE.
  int before = db.TotalChanges();
  db.Exec(QStringLiteral("update v_mv_cpte set FechaEntCpte = '2024-11-15 10:20:30', fechaentrega = "
                         "'2024-11-15 00:00:00'") +
          where);
  EXPECT_EQ(db.TotalChanges() - before, 1);
  EXPECT_EQ(db.Rows(QStringLiteral("SELECT FechaEntCpte, fechaentrega FROM MV_CPTE") + where).first(),
            (QVariantList{QStringLiteral("2024-11-15 10:20:30"), QStringLiteral("2024-11-15 00:00:00")}));

  // Un-marking clears the stamp and keeps the delivery date.
  db.Exec(QStringLiteral("update v_mv_cpte set fechaentcpte = NULL") + where);
  EXPECT_EQ(db.Rows(QStringLiteral("SELECT FechaEntCpte IS NULL, fechaentrega FROM MV_CPTE") + where).first(),
            (QVariantList{1LL, QStringLiteral("2024-11-15 00:00:00")}));

  before = db.TotalChanges();
  // A register inserted through the view must appear in TA_CAJAS with its filled four-character
  // code, as one change.
  db.Exec(QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   9','CAJA 9')"));
  EXPECT_EQ(db.TotalChanges() - before, 1);
  EXPECT_EQ(db.Value(QStringLiteral("SELECT DESCRIPCION FROM TA_CAJAS WHERE IDCAJAS = '   9'")),
            QVariant(QStringLiteral("CAJA 9")));

  // A shortage inserted through the view must land as one row in MV_FALTANTES, found by user and
  // timestamp.
  db.Exec(
      QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values("
                     "'2024-11-15 09:00:00','                     1001','Aceite','OPERADOR')"));
  EXPECT_EQ(db.Count(QStringLiteral("SELECT count(*) FROM MV_FALTANTES WHERE Usuario = 'OPERADOR' AND "
                                    "FechaHora = '2024-11-15 09:00:00'")),
            1);
}

TEST_F(DemoDatabase, AboutAThirdIsDeliveredWithConsistentDates) {
  SqliteProbe db(*file_);
  // Counted as a double so the ratio is not truncated. With 2000 documents, between 500 and 840
  // must be delivered.
  const double entregados =
      db.Count(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE FechaEntCpte IS NOT NULL"));
  EXPECT_GT(entregados / 2000, 0.25);
  EXPECT_LT(entregados / 2000, 0.42);
  // Delivered on or after the document date, not after "today", the date part in fechaentrega;
  // pending documents have neither.
  EXPECT_EQ(db.Count(QStringLiteral(
                "SELECT count(*) FROM V_MV_CPTE WHERE (FechaEntCpte IS NULL) <> (fechaentrega IS NULL) "
                "OR FechaEntCpte < Fecha OR FechaEntCpte > '2024-11-15 23:59:59' "
                "OR fechaentrega <> substr(FechaEntCpte, 1, 10) || ' 00:00:00'")),
            0);
  // Dates over the last 90 days, stored as 'yyyy-MM-dd HH:mm:ss'.
  EXPECT_EQ(
      db.Value(QStringLiteral("SELECT min(Fecha) >= '2024-08-18' AND max(Fecha) <= '2024-11-15 00:00:00' "
                              "FROM V_MV_CPTE")),
      QVariant(1LL));
  // GLOB is case-sensitive and uses character classes, so this pattern demands digits in every
  // position. A NULL delivery column makes NOT GLOB yield NULL, so pending documents are not
  // counted.
  const QString iso =
      QStringLiteral("'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'");
  EXPECT_EQ(
      db.Count(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE Fecha NOT GLOB %1 OR Fecha NOT LIKE "
                              "'% 00:00:00' OR FechaEntCpte NOT GLOB %1 OR fechaentrega NOT GLOB %1")
                   .arg(iso)),
      0);
}

TEST_F(DemoDatabase, EveryDocumentHasItsEntryOnAnExistingRegister) {
  SqliteProbe db(*file_);
  // The entry's code is left-filled with blanks to four characters before it is looked up in the
  // register view, so "2" becomes "   2". LEFT JOINs keep documents with no entry or no register,
  // which is what the NULL checks catch.
  const QString join = QStringLiteral(
      " FROM V_MV_CPTE a LEFT JOIN mv_asientos b ON a.tc = b.tc AND a.idcomprobante = b.sucursal || b.numero "
      "|| "
      "b.letra LEFT JOIN V_TA_CAJAS c ON c.IDCAJAS = substr('    ' || b.idcajas, -4) ");
  EXPECT_EQ(db.Count(QStringLiteral("SELECT count(*)") + join + QStringLiteral("WHERE c.IDCAJAS IS NULL")),
            0);
  // The register of the entry is the one the document names.
  EXPECT_EQ(
      db.Count(QStringLiteral("SELECT count(*)") + join + QStringLiteral("WHERE c.IDCAJAS <> a.IdCaja")), 0);
  // Every register in the view must be used by at least one entry.
  EXPECT_EQ(db.Count(QStringLiteral("SELECT count(DISTINCT b.idcajas)") + join),
            db.Count(QStringLiteral("SELECT count(*) FROM V_TA_CAJAS")));
}

// The pending list filtered by register, as the screen builds it (with the engine's "+" and
// date-literal adaptations): the code goes in unquoted and filled to four characters.
TEST_F(DemoDatabase, RegisterFilterComparesTheCodeUnquoted) {
  SqliteProbe db(*file_);
  // The SQL as the screen builds it: the register code is written unquoted, with blanks filling it
  // to four characters. It must return as many rows as the pending documents of register "   2"
  // since 2024-10-01, counted directly on MV_CPTE with the quoted, filled code.
  const QString sql = QStringLiteral(
      "SELECT  *  FROM  v_mv_cpte a left outer join mv_asientos b on a.tc = b.tc and a.idcomprobante = "
      "b.sucursal || b.numero || b.letra  WHERE   a.FECHA >=  '2024-10-01 00:00:00'  AND  b.idcajas =    2  "
      "AND (FechaEntCpte is null)  order by A.idvendedor,a.Fecha,a.tc,a.idcomprobante");
  const qint64 esperados =
      db.Count(QStringLiteral("SELECT count(*) FROM MV_CPTE WHERE IdCaja = '   2' AND Fecha >= '2024-10-01' "
                              "AND FechaEntCpte IS NULL"));
  // A zero count would make the equality prove nothing.
  EXPECT_GT(esperados, 0);
  EXPECT_EQ(db.Rows(sql).size(), esperados);
}

TEST_F(DemoDatabase, UsersCodesAndSettingsAreWhatTheScreenExpects) {
  SqliteProbe db(*file_);
  // Reads one setting by key; a missing key gives a null QVariant, which fails the comparisons
  // below.
  auto cfg = [&](const char *clave) {
    return db.Value(
        QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = '%1'").arg(QLatin1String(clave)));
  };
  EXPECT_FALSE(cfg("NOMBRE").toString().trimmed().isEmpty());
  // These values drive the register combo and the type list: the administrator sees every
  // register, the operator is a waiter, and pro-forma is on.
  EXPECT_EQ(cfg("VERTODASCAJAS_ADMIN"), QVariant(QStringLiteral("SI")));
  EXPECT_EQ(cfg("ESMOZO_OPERADOR"), QVariant(QStringLiteral("SI")));
  EXPECT_EQ(cfg("UsaFacturaProforma"), QVariant(QStringLiteral("SI")));
  // Exactly two users, and only ADMIN is an administrator.
  EXPECT_EQ(db.Rows(QStringLiteral("SELECT Nombre, Administrador FROM ta_usuarios ORDER BY Nombre")),
            (QList<QVariantList>{{QStringLiteral("ADMIN"), 1LL}, {QStringLiteral("OPERADOR"), 0LL}}));
  // The operator's register exists, in the filled form.
  EXPECT_EQ(
      db.Count(QStringLiteral("SELECT count(*) FROM ta_usuarios u JOIN V_Ta_Cajas c ON c.IDCAJAS = u.IdCaja "
                              "WHERE u.Nombre = 'OPERADOR'")),
      1);
  // The access log's task lookup finds this program's menu entry for both users.
  EXPECT_EQ(db.Count(QStringLiteral("SELECT count(*) FROM TA_TAREAS INNER JOIN TA_MENU ON TA_TAREAS.TAREA = "
                                    "TA_MENU.Clave WHERE TA_MENU.Proceso LIKE '%ZDLVCPTE%'")),
            2);

  const qint64 vendedores = db.Count(QStringLiteral("SELECT count(*) FROM V_TA_VENDEDORES"));
  const qint64 cajas = db.Count(QStringLiteral("SELECT count(*) FROM V_TA_CAJAS"));
  EXPECT_TRUE(vendedores >= 6 && vendedores <= 10) << vendedores;
  EXPECT_TRUE(cajas >= 4 && cajas <= 6) << cajas;
  // Codes are four characters wide, right-aligned with blanks, a positive integer with no leading
  // zero; for example "  12" passes and "0012" fails.
  const QRegularExpression code4(QStringLiteral("^ *[1-9][0-9]*$"));
  for (const char *sql : {"SELECT IDVENDEDOR FROM V_TA_VENDEDORES", "SELECT IDCAJAS FROM V_TA_CAJAS",
                          "SELECT DISTINCT IdVendedor FROM V_MV_CPTE"}) {
    for (const QVariantList &row : db.Rows(QString::fromLatin1(sql))) {
      EXPECT_EQ(row.first().toString().size(), 4) << sql;
      EXPECT_TRUE(code4.match(row.first().toString()).hasMatch()) << sql;
    }
  }
  // Article ids are always 25 characters long. At least one article must be below its reorder
  // point, so stock warnings have something to show.
  EXPECT_EQ(db.Count(QStringLiteral("SELECT count(*) FROM V_MA_ARTICULOS WHERE length(IDARTICULO) <> 25")),
            0);
  EXPECT_EQ(db.Count(QStringLiteral("SELECT count(*) FROM V_MA_ARTICULOS WHERE Stock < PUNTOPEDIDO")) > 0,
            true);
  // Every family below the top level hangs under an existing shorter code.
  EXPECT_EQ(
      db.Count(QStringLiteral("SELECT count(*) FROM V_TA_FAMILIAS f WHERE length(f.IdFamilia) > 2 AND NOT "
                              "EXISTS (SELECT 1 FROM V_TA_FAMILIAS p WHERE p.IdFamilia = "
                              "substr(f.IdFamilia, 1, length(f.IdFamilia) - 2))")),
      0);
  EXPECT_GE(db.Count(QStringLiteral("SELECT max(length(IdFamilia)) FROM V_TA_FAMILIAS")), 6);
  // The sales document types, pro-forma included.
  EXPECT_EQ(db.Rows(QStringLiteral("SELECT CODIGO FROM Vt_TA_CPTE ORDER BY SISTEMA,CODIGO")),
            (QList<QVariantList>{{"FA"}, {"FB"}, {"FP"}, {"NC"}, {"ND"}, {"RM"}}));
}

TEST(DemoFiles, ExistingFilesAreKeptUnlessForced) {
  TempProgramDir dir;
  const QString file = Crear(dir, QStringLiteral("DEMO.db"), Opciones(10));
  const QByteArray hash = SqliteProbe(file).ContentHash();
  // Generating onto an existing file without the force flag must throw, and the message must point
  // to --forzar; the content hash shows the file was left untouched.
  try {
    demo::CreateDemoDatabase(file, Opciones(20));
    FAIL() << "an existing file was overwritten";
  } catch (const demo::DemoError &e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("--forzar"))) << e.message().toStdString();
  }
  EXPECT_EQ(SqliteProbe(file).ContentHash(), hash);

  // A statistics database already there keeps its own time-out; the key is added when missing.
  {
    SqliteProbe stats(demo::StatisticsFileFor(file));
    stats.Exec(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '45'"));
  }
  demo::Options forzar = Opciones(20);
  forzar.forzar = true;
  // After removing only the main file, a plain run rebuilds it and must keep the existing
  // statistics value of 45.
  QFile::remove(file);
  demo::CreateDemoDatabase(file, Opciones(20));
  EXPECT_EQ(
      SqliteProbe(demo::StatisticsFileFor(file)).Value(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION")),
      QVariant(QStringLiteral("45")));
  // Forcing over the existing file regenerates it with the new document count and resets the
  // statistics time-out to 120.
  demo::CreateDemoDatabase(file, forzar);
  EXPECT_EQ(SqliteProbe(file).Count(QStringLiteral("SELECT count(*) FROM MV_CPTE")), 20);
  EXPECT_EQ(
      SqliteProbe(demo::StatisticsFileFor(file)).Value(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION")),
      QVariant(QStringLiteral("120")));
}

/*
 * Fills the company database's reference tables: document types, the chart of accounts with its
 * cost-centre split, warehouse positions, many small code tables and the logistics tables. Every
 * table goes through InsertAll with a fixed column list, so the values in each row must follow
 * that column order. WriteCatalogs runs five writers in a fixed order, and only the logistics
 * writer receives the Random, so the shortage rows are the only random content here. The fiscal
 * years and route sheets depend on hoy, and the company and customer names come from the
 * MasterData built earlier.
 */
#include "catalogs.h"

#include "demo_util.h"
#include "master_data.h"
#include "random.h"
#include "sqlite_file.h"

namespace demo {

namespace {

// Ten document types, each tied to one system, with SIGNO 1 or -1. Credit notes, both the sales
// and the purchase one, and receipts carry -1. Credit and debit notes and the purchase documents
// pass an invalid QVariant as LETRA instead of a letter.
void WriteTiposDeComprobante(SqliteFile &file) {
  InsertAll(file, QStringLiteral("TA_CPTE"), {"CODIGO", "DESCRIPCION", "SISTEMA", "LETRA", "SIGNO"},
            {
                {"FA", "Factura A", "VENTAS", "A", 1},
                {"FB", "Factura B", "VENTAS", "B", 1},
                {"NC", "Nota de Crédito", "VENTAS", QVariant(), -1},
                {"ND", "Nota de Débito", "VENTAS", QVariant(), 1},
                {"RM", "Remito", "VENTAS", "R", 1},
                {"FP", "Factura Pro-forma", "VENTAS", "X", 1},
                {"RC", "Recibo", "COBRANZAS", "X", -1},
                {"FC", "Factura de Compra", "COMPRAS", QVariant(), 1},
                {"NCC", "Nota de Crédito de Compra", "COMPRAS", QVariant(), -1},
                {"OP", "Orden de Pago", "PAGOS", "X", 1},
            });
}

// Writes the chart of accounts and derives each account's imputable flag and level from its code.
// Then it writes the cost centres and the way expense accounts split over them.
void WriteCuentas(SqliteFile &file) {
  struct Cuenta {
    const char *codigo;
    const char *descripcion;
  };
  // Codes grow by one digit for the first two levels and by two digits after that. Each child code
  // starts with its parent's code, and the leaf and level rules below depend on both facts.
  static const Cuenta kCuentas[] = {
      {"1", "ACTIVO"},
      {"11", "Activo corriente"},
      {"1101", "Caja y bancos"},
      {"110101", "Caja"},
      {"110102", "Banco de la Nación Argentina cuenta corriente"},
      {"110103", "Banco de la Provincia de Buenos Aires cuenta corriente"},
      {"1102", "Créditos por ventas"},
      {"110201", "Deudores por ventas"},
      {"110202", "Documentos a cobrar"},
      {"1103", "Bienes de cambio"},
      {"110301", "Mercaderías"},
      {"12", "Activo no corriente"},
      {"1201", "Bienes de uso"},
      {"120101", "Rodados"},
      {"120102", "Instalaciones"},
      {"2", "PASIVO"},
      {"21", "Pasivo corriente"},
      {"2101", "Deudas comerciales"},
      {"210101", "Proveedores"},
      {"2102", "Deudas fiscales"},
      {"210201", "IVA débito fiscal"},
      {"210202", "Ingresos brutos a pagar"},
      {"3", "PATRIMONIO NETO"},
      {"31", "Capital"},
      {"3101", "Capital social"},
      {"4", "INGRESOS"},
      {"41", "Ventas"},
      {"4101", "Ventas de mercaderías"},
      {"4102", "Devoluciones y bonificaciones sobre ventas"},
      {"5", "EGRESOS"},
      {"51", "Costo de ventas"},
      {"5101", "Costo de mercaderías vendidas"},
      {"52", "Gastos de comercialización"},
      {"5201", "Fletes y reparto"},
      {"5202", "Comisiones de vendedores"},
      {"53", "Gastos de administración"},
      {"5301", "Sueldos y cargas sociales"},
      {"5302", "Alquileres"},
  };
  // An account is imputable when no other account hangs below it.
  QList<QVariantList> rows;
  // Compares every code with every other code. That is quadratic, but the table has only a few
  // dozen entries.
  for (const Cuenta &c : kCuentas) {
    const QString codigo = QString::fromLatin1(c.codigo);
    bool hoja = true;
    for (const Cuenta &o : kCuentas) {
      const QString otro = QString::fromLatin1(o.codigo);
      // Example: "1101" is a prefix of "110101", so it is not a leaf. No longer code starts with
      // "110101", so it stays a leaf and is stored as imputable.
      if (otro.size() > codigo.size() && otro.startsWith(codigo)) hoja = false;
    }
    // Level follows the code length: "1" gives 1, "11" gives 2, "1101" gives 4/2+1 = 3 and
    // "110101" gives 6/2+1 = 4.
    const int nivel =
        codigo.size() <= 2 ? static_cast<int>(codigo.size()) : static_cast<int>(codigo.size()) / 2 + 1;
    // Imputable is stored as 1 or 0. The code is read as Latin-1, while the description, which has
    // accented letters, is decoded from UTF-8.
    rows << QVariantList{codigo, QString::fromUtf8(c.descripcion), hoja ? 1 : 0, nivel};
  }
  InsertAll(file, QStringLiteral("MA_CUENTAS"), {"CODIGO", "DESCRIPCION", "Imputable", "Nivel"}, rows);

  // Cost centres are one-digit groups, each with three-digit children whose codes start with the
  // group digit.
  InsertAll(file, QStringLiteral("TA_CCOSTO"), {"CODIGO", "DESCRIPCION"},
            {{"1", "Administración"},
             {"101", "Contaduría"},
             {"102", "Sistemas"},
             {"2", "Comercial"},
             {"201", "Ventas mostrador"},
             {"202", "Ventas en ruta"},
             {"3", "Logística"},
             {"301", "Depósito"},
             {"302", "Reparto"}});
  // Splits expense accounts over cost centres by percentage. The shares of each account add up to
  // 100 (5202 is 40 + 60, 5301 is 50 + 20 + 30). Every account named here is a leaf of the chart
  // above, and 5302 goes entirely to the group centre "1".
  InsertAll(file, QStringLiteral("AC_CUENTASDIARIO_CCOSTO"), {"CODIGO", "CCOSTO", "Porcentaje"},
            {{"5201", "302", 100.0},
             {"5202", "201", 40.0},
             {"5202", "202", 60.0},
             {"5301", "101", 50.0},
             {"5301", "102", 20.0},
             {"5301", "301", 30.0},
             {"5302", "1", 100.0}});
}

// Builds a three-level position tree: a row per bay, per aisle and per shelf, all pointing to the
// same depot code.
void WritePosiciones(SqliteFile &file) {
  QList<QVariantList> rows;
  // FillCode pads "1" to width 4, giving "   1".
  const QString central = FillCode(QStringLiteral("1"), 4);
  for (const char *nave : {"A", "B"}) {
    const QString n = QString::fromLatin1(nave);
    rows << QVariantList{n, QStringLiteral("Nave %1").arg(n), central};
    for (int pasillo = 1; pasillo <= 3; ++pasillo) {
      // An aisle code appends the aisle number, zero-padded to two digits, to the bay letter: bay
      // "A", aisle 2 gives "A02".
      const QString p = QStringLiteral("%1%2").arg(n).arg(pasillo, 2, 10, QLatin1Char('0'));
      rows << QVariantList{p, QStringLiteral("Nave %1 - Pasillo %2").arg(n).arg(pasillo), central};
      // Four shelves per aisle, coded by appending two more digits: "A02" shelf 3 gives "A0203".
      // Each bay yields 1 + 3 × (1 + 4) = 16 rows, 32 in all.
      for (int estante = 1; estante <= 4; ++estante)
        rows << QVariantList{
            QStringLiteral("%1%2").arg(p).arg(estante, 2, 10, QLatin1Char('0')),
            QStringLiteral("Nave %1 - Pasillo %2 - Estante %3").arg(n).arg(pasillo).arg(estante), central};
    }
  }
  InsertAll(file, QStringLiteral("MA_POSICIONES"), {"IDPOSICION", "DESCRIPCION", "IdDeposito"}, rows);
}

// Writes the fixed lookup tables. Only the first company row and the customer copy at the end read
// MasterData.
void WriteTablasChicas(SqliteFile &file, const MasterData &data) {
  InsertAll(file, QStringLiteral("TA_Rubros"), {"IDRubro", "DESCRIPCION"},
            {{"ALM", "Almacén"}, {"BEB", "Bebidas"}, {"LIM", "Limpieza"}, {"PER", "Perfumería"}});
  InsertAll(file, QStringLiteral("TA_UNIDAD"), {"IDUnidad", "DESCRIPCION"},
            {{"UN", "Unidad"}, {"CJ", "Caja"}, {"KG", "Kilogramo"}, {"LT", "Litro"}, {"PK", "Pack"}});
  InsertAll(file, QStringLiteral("TA_TipoArticulo"), {"IDTIPO", "DESCRIPCION"},
            {{"MER", "Mercadería de reventa"}, {"ENV", "Envases retornables"}, {"SER", "Servicios"}});
  InsertAll(file, QStringLiteral("TA_RETENCIONES"), {"IdRetencion", "Descripcion", "Porcentaje"},
            {{"IIBB", "Retención de Ingresos Brutos", 2.5},
             {"GAN", "Retención de Ganancias", 2.0},
             {"IVA", "Retención de IVA", 10.5},
             {"SUSS", "Retención SUSS", 1.0}});
  // Bank codes are three-digit strings with leading zeros and are stored as text so the zeros
  // stay.
  InsertAll(file, QStringLiteral("TA_BANCOS"), {"IDBanco", "DESCRIPCION"},
            {{"011", "Banco de la Nación Argentina"},
             {"014", "Banco de la Provincia de Buenos Aires"},
             {"007", "Banco de Galicia"},
             {"072", "Banco Santander"},
             {"191", "Banco Credicoop"}});
  // Sale and purchase reason codes are two-digit text codes starting at "01".
  InsertAll(
      file, QStringLiteral("TA_MOTIVOVTA"), {"IDMotivoVta", "DESCRIPCION"},
      {{"01", "Venta mostrador"}, {"02", "Venta telefónica"}, {"03", "Venta en ruta"}, {"04", "Licitación"}});
  InsertAll(file, QStringLiteral("TA_MOTIVOCPRA"), {"IDMotivoCpra", "DESCRIPCION"},
            {{"01", "Reposición de stock"}, {"02", "Compra especial"}, {"03", "Insumos de oficina"}});
  InsertAll(file, QStringLiteral("TA_MotivoStock"), {"IDMotivoStock", "DESCRIPCION"},
            {{"AJP", "Ajuste positivo de inventario"},
             {"AJN", "Ajuste negativo de inventario"},
             {"ROT", "Rotura"},
             {"VEN", "Vencimiento"},
             {"DEV", "Devolución de cliente"}});
  // Dias is 0 for cash and otherwise the length of the term in days. Two conditions can share a
  // value, as CC30 and CHQ30 both have 30.
  InsertAll(file, QStringLiteral("TA_CPRA_VTA"), {"IDCOND_CPRA_VTA", "DESCRIPCION", "Dias"},
            {{"CON", "Contado", 0},
             {"CC15", "Cuenta corriente 15 días", 15},
             {"CC30", "Cuenta corriente 30 días", 30},
             {"CC60", "Cuenta corriente 60 días", 60},
             {"CHQ30", "Cheque a 30 días", 30}});
  InsertAll(file, QStringLiteral("TA_Categoria"), {"IDCategoria", "DESCRIPCION"},
            {{"MAY", "Mayorista"}, {"MIN", "Minorista"}, {"CF", "Consumidor final"}});
  InsertAll(file, QStringLiteral("TA_DESTINO"), {"IDDESTINO", "DESCRIPCION"},
            {{"LOC", "Consumo local"}, {"INT", "Interior del país"}, {"EXP", "Exportación"}});
  InsertAll(file, QStringLiteral("TA_ORIGEN"), {"IDORIGEN", "DESCRIPCION"},
            {{"NAC", "Nacional"}, {"IMP", "Importado"}});

  // The P_ tables follow the same code-and-description pattern, but most spell the column
  // Descripcion rather than DESCRIPCION.
  InsertAll(file, QStringLiteral("P_TA_NIVELESTUDIO"), {"IDNIVELESTUDIO", "Descripcion"},
            {{"PRI", "Primario completo"},
             {"SEC", "Secundario completo"},
             {"TER", "Terciario"},
             {"UNI", "Universitario"}});
  InsertAll(file, QStringLiteral("P_TA_CONOCIMIENTOS"), {"IDCONOCIMIENTO", "Descripcion"},
            {{"INF", "Informática"},
             {"IDI", "Idiomas"},
             {"AUT", "Manejo de autoelevadores"},
             {"VEN", "Técnicas de venta"}});
  InsertAll(file, QStringLiteral("P_TA_Categorizacion"), {"IDCategorizacion", "Descripcion"},
            {{"ADM1", "Administrativo de primera"},
             {"ADM2", "Administrativo de segunda"},
             {"VEN", "Vendedor"},
             {"CHO", "Chofer"},
             {"MAE", "Maestranza"}});
  InsertAll(file, QStringLiteral("P_TA_CentroMedico"), {"IDCentroMedico", "Descripcion"},
            {{"01", "Clínica Central"}, {"02", "Hospital Municipal"}, {"03", "Centro Médico del Sur"}});
  InsertAll(file, QStringLiteral("P_TA_FormasDePago"), {"IDFormasDePago", "Descripcion"},
            {{"EFE", "Efectivo"}, {"TRA", "Transferencia bancaria"}, {"CHE", "Cheque"}});
  // The first company takes its name from MasterData so it matches the generated data. The second
  // row is fixed.
  InsertAll(file, QStringLiteral("P_MA_Empresas"), {"IDEmpresa", "NombreEmpresa", "Cuit"},
            {{"01", data.empresa, "30-71234567-4"}, {"02", "Logística del Sur S.R.L.", "30-70987654-2"}});
  InsertAll(file, QStringLiteral("P_TA_ZONARESIDENCIA"), {"IDZONARESIDENCIA", "Descripcion"},
            {{"URB", "Urbana"}, {"SUB", "Suburbana"}, {"RUR", "Rural"}});
  InsertAll(file, QStringLiteral("P_TA_ObraSocial"), {"IDObraSocial", "Descripcion"},
            {{"OSEC", "Obra Social de Empleados de Comercio"},
             {"OSCH", "Obra Social de Choferes de Camiones"},
             {"PREP", "Medicina prepaga"}});
  InsertAll(file, QStringLiteral("P_TA_MotivoEgreso"), {"IDMotivoEgreso", "Descripcion"},
            {{"REN", "Renuncia"}, {"DES", "Despido"}, {"JUB", "Jubilación"}, {"FIN", "Fin de contrato"}});
  InsertAll(file, QStringLiteral("P_TA_Grupos"), {"IDGrupo", "Descripcion"},
            {{"ADM", "Administración"}, {"COM", "Comercial"}, {"LOG", "Logística"}, {"DEP", "Depósito"}});
  InsertAll(file, QStringLiteral("P_TA_EstadoBusqueda"), {"IDEstadoBusqueda", "Descripcion"},
            {{"ABI", "Abierta"}, {"ENT", "En entrevistas"}, {"CER", "Cerrada"}});
  InsertAll(file, QStringLiteral("P_TA_Areas"), {"IDAreas", "Descripcion"},
            {{"ADM", "Administración"},
             {"VEN", "Ventas"},
             {"DEP", "Depósito"},
             {"REP", "Reparto"},
             {"SIS", "Sistemas"}});
  InsertAll(file, QStringLiteral("P_TA_IDIOMAS"), {"IDIDIOMA", "Descripcion"},
            {{"ES", "Español"}, {"EN", "Inglés"}, {"PT", "Portugués"}, {"IT", "Italiano"}});
  InsertAll(file, QStringLiteral("P_TA_TITULOs"), {"IDTITULO", "Descripcion"},
            {{"CP", "Contador Público"},
             {"LA", "Licenciado en Administración"},
             {"TS", "Técnico en Sistemas"},
             {"BAC", "Bachiller"}});
  InsertAll(file, QStringLiteral("P_TA_ESTADOPOSTULANTE"), {"IDESTADOPOSTULANTE", "Descripcion"},
            {{"NUE", "Nuevo"}, {"ENT", "Entrevistado"}, {"SEL", "Seleccionado"}, {"DES", "Descartado"}});
  InsertAll(file, QStringLiteral("P_TA_Parentesco"), {"IDParentesco", "Descripcion"},
            {{"CON", "Cónyuge"}, {"HIJ", "Hijo/a"}, {"PAD", "Padre"}, {"MAD", "Madre"}});
  InsertAll(file, QStringLiteral("P_TA_EstadoCivil"), {"IDEstadoCivil", "Descripcion"},
            {{"S", "Soltero/a"},
             {"C", "Casado/a"},
             {"D", "Divorciado/a"},
             {"V", "Viudo/a"},
             {"U", "Unión convivencial"}});
  InsertAll(file, QStringLiteral("P_SINDICATOS"), {"IdSindicato", "Descripcion"},
            {{"FAECYS", "Empleados de Comercio"}, {"CAM", "Camioneros"}});
  InsertAll(file, QStringLiteral("P_TA_Funciones"), {"IDFunciones", "DESCRIPCION"},
            {{"ADM", "Administrativo"},
             {"VEN", "Vendedor"},
             {"CHO", "Chofer"},
             {"REP", "Repositor"},
             {"ENC", "Encargado de depósito"}});
  // Copies at most the first five customers. With fewer customers in MasterData, the table gets
  // only those.
  QList<QVariantList> clientesPersonal;
  for (int i = 0; i < 5 && i < data.clientes.size(); ++i)
    clientesPersonal << QVariantList{data.clientes.at(i).codigo, data.clientes.at(i).razonSocial};
  InsertAll(file, QStringLiteral("P_MA_Clientes"), {"IDCLIENTE", "RAZON_SOCIAL"}, clientesPersonal);
}

// Writes price lists, drivers, vehicles, recipients, fiscal years, route sheets, service tables
// and shortages. Only the shortages draw from random, so the number and order of draws there
// decide the output for a given seed.
void WriteLogistica(SqliteFile &file, Random &random, const MasterData &data, const QDate &hoy) {
  // List codes go through FillCode and are stored as "   1" to "   4".
  InsertAll(file, QStringLiteral("MA_PRECIOSCAB"), {"IDLISTA", "NOMBRE", "Moneda"},
            {{FillCode(QStringLiteral("1"), 4), "Lista 1 Mayorista", "ARS"},
             {FillCode(QStringLiteral("2"), 4), "Lista 2 Minorista", "ARS"},
             {FillCode(QStringLiteral("3"), 4), "Lista 3 Distribuidores", "ARS"},
             {FillCode(QStringLiteral("4"), 4), "Lista 4 Público", "ARS"}});
  // Drivers are coded "   1" to "   3" with FillCode. The vehicles and route sheets below refer to
  // these exact padded codes.
  InsertAll(file, QStringLiteral("MA_CHOFERES"), {"CODIGO", "APELLIDO", "NOMBRES", "Licencia"},
            {{FillCode(QStringLiteral("1"), 4), "Iriarte", "Néstor Fabián", "Profesional C3"},
             {FillCode(QStringLiteral("2"), 4), "Bianchi", "Claudio", "Profesional C2"},
             {FillCode(QStringLiteral("3"), 4), "Etchegaray", "Hugo Alberto", "Profesional C3"}});
  // NOMBRE is the value that MA_VEHICULOS.MODELO repeats.
  InsertAll(file, QStringLiteral("MA_MODELOS"), {"NOMBRE", "Marca"},
            {{"Accelo 815", "Mercedes-Benz"},
             {"Daily 70C17", "Iveco"},
             {"Cargo 1723", "Ford"},
             {"Kangoo Express", "Renault"}});
  // Each vehicle's MODELO matches a NOMBRE in MA_MODELOS. The last vehicle has no driver and gets
  // an invalid QVariant.
  InsertAll(file, QStringLiteral("MA_VEHICULOS"), {"PATENTE", "MODELO", "Anio", "IdChofer"},
            {{"AC482KD", "Accelo 815", 2018, FillCode(QStringLiteral("1"), 4)},
             {"AE117JR", "Daily 70C17", 2020, FillCode(QStringLiteral("2"), 4)},
             {"OTK512", "Cargo 1723", 2015, FillCode(QStringLiteral("3"), 4)},
             {"AF903LM", "Kangoo Express", 2022, QVariant()}});
  InsertAll(file, QStringLiteral("MA_DESTINATARIOS"), {"CODIGO", "NOMBRE", "Domicilio", "Localidad"},
            {{"D001", "Depósito fiscal Puerto Quequén", "Av. 59 y 10", "Necochea"},
             {"D002", "Centro de distribución Bahía Blanca", "Ruta 3 km 695", "Bahía Blanca"},
             {"D003", "Expreso Sierras - terminal", "Av. Marconi 1450", "Tandil"}});

  QList<QVariantList> ejercicios;
  // Two fiscal years, last year and this year, each running from 1 January to 31 December. Only
  // last year's is marked closed with Cerrado 1.
  for (int anio : {hoy.year() - 1, hoy.year()})
    ejercicios << QVariantList{anio, QStringLiteral("Ejercicio %1").arg(anio), IsoDate(QDate(anio, 1, 1)),
                               IsoDate(QDate(anio, 12, 31)), anio < hoy.year() ? 1 : 0};
  InsertAll(file, QStringLiteral("MV_EJERCICIOS"),
            {"PERIODO", "DESCRIPCION", "FechaDesde", "FechaHasta", "Cerrado"}, ejercicios);

  // One route sheet per truck and working day over the last month.
  QList<QVariantList> repartos;
  int id = 0;
  // Walks the 30 days ending on hoy, oldest first, so ids grow with the date.
  for (int i = 29; i >= 0; --i) {
    const QDate dia = hoy.addDays(-i);
    // dayOfWeek gives 6 for Saturday and 7 for Sunday, so weekends get no route sheets.
    if (dia.dayOfWeek() >= 6) continue;
    // Truck 1 pairs driver "   1" with AC482KD and truck 2 pairs driver "   2" with AE117JR, the
    // same pairs as in MA_VEHICULOS.
    for (int camion = 1; camion <= 2; ++camion) {
      ++id;
      // The complement number is 1200 + id, zero-padded to six digits: id 1 gives "HR-001201".
      repartos << QVariantList{id, QStringLiteral("HR-%1").arg(1200 + id, 6, 10, QLatin1Char('0')),
                               IsoDate(dia), FillCode(QString::number(camion), 4),
                               camion == 1 ? QStringLiteral("AC482KD") : QStringLiteral("AE117JR")};
    }
  }
  // Thirty days hold 20 to 22 weekdays, depending on hoy's weekday, so the table gets 40 to 44
  // rows.
  InsertAll(file, QStringLiteral("MV_REPARTO"),
            {"IDREPARTO", "IDCOMPLEMENTO", "FECHA", "IdChofer", "PATENTE"}, repartos);

  InsertAll(file, QStringLiteral("TA_TECNICOS"), {"IDTECNICO", "NOMBRE", "Telefono"},
            {{FillCode(QStringLiteral("1"), 4), "Rubén Darío Molina", "(0249) 442-1187"},
             {FillCode(QStringLiteral("2"), 4), "Fernando Castro", "(0249) 443-0921"}});
  InsertAll(file, QStringLiteral("TA_TAREASSERVICIO"), {"IdTarea", "Descripcion"},
            {{"INST", "Instalación de exhibidor"},
             {"MANT", "Mantenimiento de heladera exhibidora"},
             {"REPA", "Reparación de balanza"}});
  InsertAll(file, QStringLiteral("MA_MANTENIMIENTOS"), {"CODIGO", "DESCRIPCION", "Frecuencia"},
            {{"M01", "Service de autoelevador", 90},
             {"M02", "Mantenimiento de cámara de frío", 30},
             {"M03", "Service de camión", 180}});

  // A few shortages already reported from the article lists.
  QList<QVariantList> faltantes;
  // The count is drawn first, then each row's article, day, time and user, in that order.
  // Reordering these draws changes every later value for the same seed.
  const int cuantos = static_cast<int>(random.Between(3, 6));
  for (int i = 0; i < cuantos; ++i) {
    // Picks from all articles, suspended ones included.
    const Articulo &a = random.Pick(data.articulos);
    // The day falls 0 to 10 days before hoy. The time is 08:00 plus up to 36000 seconds, so it is
    // no later than 18:00.
    const QDateTime cuando(hoy.addDays(-random.Between(0, 10)),
                           QTime(8, 0).addSecs(random.Between(0, 36000)));
    // On average, half the rows name OPERADOR and half ADMIN.
    faltantes << QVariantList{IsoDateTime(cuando), a.id, a.descripcion,
                              random.Chance(0.5) ? QStringLiteral("OPERADOR") : QStringLiteral("ADMIN")};
  }
  InsertAll(file, QStringLiteral("MV_FALTANTES"), {"FechaHora", "IdArticulo", "Descripcion", "Usuario"},
            faltantes);
}

}  // namespace

// Runs the writers in a fixed order inside the caller's open transaction. Only WriteLogistica
// receives random, so the random draws all happen there.
void WriteCatalogs(SqliteFile &file, Random &random, const MasterData &data, const QDate &hoy) {
  WriteTiposDeComprobante(file);
  WriteCuentas(file);
  WritePosiciones(file);
  WriteTablasChicas(file, data);
  WriteLogistica(file, random, data, hoy);
}

}  // namespace demo

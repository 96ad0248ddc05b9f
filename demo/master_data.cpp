/*
 * Builds the demo company's master tables (business units, warehouses, cash desks, zones, sellers,
 * customers, contacts, suppliers, families and articles) from the fixed tables below and from
 * draws on Random. Each table's rows are inserted with one InsertAll call. WriteMasterData runs
 * the writers in a fixed order and gathers into MasterData the records that WriteDocuments later
 * takes: the company name, cash desks, sellers, customers and articles. WriteClientes reads
 * data.vendedores, so sellers must be written before customers. Every choice consumes draws from
 * the shared Random in sequence, so adding, removing or reordering a single draw changes
 * everything generated after it for the same seed.
 */
#include "master_data.h"

#include <QSet>
#include <QStringList>

#include "demo_util.h"
#include "random.h"
#include "sqlite_file.h"

namespace demo {

namespace {

const char *const kEmpresas[] = {"Distribuidora La Pampeana S.A.", "Mayorista del Sur S.R.L.",
                                 "Distribuidora Sierras del Tandil S.A.", "Comercial Tres Ríos S.A.",
                                 "Distribuidora El Ombú S.R.L."};

// One town: the customer's locality, postal code and zone, plus the area code used to build its
// phone number. Every zona used here appears in kZonas, and the seller lookup in WriteClientes
// depends on that.
struct Localidad {
  const char *nombre;
  const char *codigoPostal;
  const char *zona;
  const char *area;  // telephone area code
};

const Localidad kLocalidades[] = {
    {"Tandil", "7000", "SIERRAS", "0249"},
    {"Balcarce", "7620", "SIERRAS", "02266"},
    {"Benito Juárez", "7020", "SIERRAS", "02292"},
    {"Azul", "7300", "CENTRO", "02281"},
    {"Olavarría", "7400", "CENTRO", "02284"},
    {"Laprida", "7414", "CENTRO", "02285"},
    {"Bolívar", "6550", "NORTE", "02314"},
    {"9 de Julio", "6500", "NORTE", "02317"},
    {"Pehuajó", "6450", "NORTE", "02396"},
    {"Tres Arroyos", "7500", "SUR", "02983"},
    {"Bahía Blanca", "8000", "SUR", "0291"},
    {"Coronel Pringles", "7530", "SUR", "02922"},
    {"Coronel Suárez", "7540", "OESTE", "02926"},
    {"Pigüé", "8170", "OESTE", "02923"},
    {"General Lamadrid", "7406", "OESTE", "02286"},
    {"Necochea", "7630", "COSTA", "02262"},
    {"Mar del Plata", "7600", "COSTA", "0223"},
    {"Miramar", "7607", "COSTA", "02291"},
    {"Rauch", "7203", "ESTE", "02297"},
    {"Las Flores", "7200", "ESTE", "02244"},
    {"Ayacucho", "7150", "ESTE", "02296"},
    {"Dolores", "7100", "ESTE", "02245"},
};

// kZonas and kZonasDescripcion are parallel, so entry i of one describes entry i of the other. A
// zone's index here also chooses its default seller in WriteClientes.
const char *const kZonas[] = {"CENTRO", "NORTE", "SUR", "ESTE", "OESTE", "COSTA", "SIERRAS"};
const char *const kZonasDescripcion[] = {"Centro de la provincia", "Norte",  "Sur", "Este", "Oeste",
                                         "Costa atlántica",        "Sierras"};

const char *const kCalles[] = {
    "Av. San Martín", "Belgrano",          "Rivadavia",   "Mitre",      "Sarmiento",
    "Moreno",         "Av. Colón",         "Alem",        "9 de Julio", "25 de Mayo",
    "Pellegrini",     "Yrigoyen",          "España",      "Italia",     "Chacabuco",
    "Maipú",          "Las Heras",         "Brown",       "Alsina",     "Pinto",
    "Güemes",         "Av. Independencia", "General Paz", "Lavalle"};

const char *const kNombres[] = {"Juan Carlos", "María Laura", "Jorge",  "Silvia",   "Ricardo", "Marcela",
                                "Osvaldo",     "Graciela",    "Daniel", "Patricia", "Héctor",  "Claudia",
                                "Gustavo",     "Mónica",      "Sergio", "Andrea",   "Raúl",    "Verónica",
                                "Walter",      "Liliana",     "Martín", "Carolina", "Diego",   "Natalia",
                                "Pablo",       "Lucía"};

const char *const kApellidos[] = {"González", "Rodríguez", "Gómez",      "Fernández", "López",   "Martínez",
                                  "Díaz",     "Pérez",     "Sánchez",    "Romero",    "Sosa",    "Álvarez",
                                  "Torres",   "Ruiz",      "Ramírez",    "Flores",    "Benítez", "Acosta",
                                  "Medina",   "Herrera",   "Aguirre",    "Suárez",    "Giménez", "Molina",
                                  "Castro",   "Ortiz",     "Etchegaray", "Bianchi",   "Iriarte", "Larrañaga"};

const char *const kRubrosComercio[] = {
    "Almacén",   "Autoservicio", "Supermercado", "Despensa", "Minimercado", "Maxikiosco",  "Distribuidora",
    "Mayorista", "Kiosco",       "Polirrubro",   "Granja",   "Vinoteca",    "Proveeduría", "Rotisería"};

const char *const kNombresFantasia[] = {
    "Don José",   "La Esquina",   "El Sol",     "San Cayetano", "Los Hermanos", "La Estrella",
    "El Trébol",  "La Económica", "Santa Rita", "El Progreso",  "Doña Rosa",    "La Colonia",
    "El Molino",  "Los Pinos",    "La Unión",   "El Faro",      "San Martín",   "La Amistad",
    "Don Luis",   "El Gaucho",    "La Rueda",   "Las Acacias",  "El Paraíso",   "Los Andes",
    "La Familia", "El Puente",    "Santa Ana",  "Don Carlos",   "La Perla",     "El Ceibo"};

const char *const kSociedades[] = {" Hnos. S.R.L.", " y Cía. S.A.", " S.R.L.", " S.A.", " e Hijos S.A."};

// Cash desk descriptions, indexed by desk number minus one. The six entries cover the most desks
// WriteOrganisation creates.
const char *const kCajas[] = {"CAJA CENTRAL",  "MOSTRADOR",   "EXPEDICIÓN",
                              "REPARTO NORTE", "REPARTO SUR", "SALÓN DE VENTAS"};

struct Familia {
  const char *id;
  const char *descripcion;
};

// Family codes nest by prefix: two digits for a top-level group, four for a family and six for a
// subfamily, so "010501" sits under "0105" and "01". Rubro and the brand lookup in WriteArticulos
// both rely on these prefixes.
const Familia kFamilias[] = {
    {"01", "ALMACÉN"},
    {"0101", "Aceites y vinagres"},
    {"0102", "Harinas y premezclas"},
    {"0103", "Arroz y legumbres"},
    {"0104", "Fideos y pastas secas"},
    {"0105", "Yerbas, tés y cafés"},
    {"010501", "Yerbas"},
    {"010502", "Tés y cafés"},
    {"0106", "Azúcar y endulzantes"},
    {"0107", "Conservas"},
    {"02", "BEBIDAS"},
    {"0201", "Gaseosas"},
    {"0202", "Aguas"},
    {"0203", "Vinos"},
    {"020301", "Vinos tintos"},
    {"020302", "Vinos blancos"},
    {"0204", "Cervezas"},
    {"0205", "Jugos"},
    {"03", "LIMPIEZA"},
    {"0301", "Detergentes y lavavajillas"},
    {"0302", "Lavandinas"},
    {"0303", "Jabones para ropa"},
    {"0304", "Papeles"},
    {"04", "PERFUMERÍA"},
    {"0401", "Cuidado del cabello"},
    {"0402", "Higiene personal"},
};

// A product template; WriteArticulos turns each one into two or three articles, one per brand.
struct Producto {
  const char *familia;
  const char *nombre;  // "%1" marks where the brand goes
  int gramos;
  int cm3;
  // Whole pesos; multiplying by a brand's percent factor gives the article price in hundredths.
  int precio;  // pesos
};

const Producto kProductos[] = {
    {"0101", "Aceite de girasol %1 900 ml", 920, 1000, 1850},
    {"0101", "Aceite de girasol %1 1,5 L", 1380, 1600, 2890},
    {"0101", "Aceite de oliva extra virgen %1 500 ml", 460, 550, 5400},
    {"0101", "Aceite mezcla %1 900 ml", 920, 1000, 1590},
    {"0101", "Vinagre de alcohol %1 1 L", 1000, 1050, 690},
    {"0101", "Vinagre de manzana %1 500 ml", 520, 550, 780},
    {"0102", "Harina 000 %1 1 kg", 1000, 1300, 750},
    {"0102", "Harina 0000 %1 1 kg", 1000, 1300, 820},
    {"0102", "Harina leudante %1 1 kg", 1000, 1300, 980},
    {"0102", "Premezcla para pizza %1 500 g", 500, 700, 1150},
    {"0102", "Polenta instantánea %1 500 g", 500, 650, 650},
    {"0103", "Arroz largo fino %1 1 kg", 1000, 1200, 1150},
    {"0103", "Arroz doble carolina %1 1 kg", 1000, 1200, 1390},
    {"0103", "Arroz integral %1 1 kg", 1000, 1200, 1620},
    {"0103", "Lentejas %1 500 g", 500, 600, 990},
    {"0103", "Porotos alubia %1 500 g", 500, 600, 1090},
    {"0103", "Garbanzos %1 500 g", 500, 600, 1240},
    {"0104", "Fideos spaghetti %1 500 g", 500, 900, 720},
    {"0104", "Fideos tirabuzón %1 500 g", 500, 1100, 720},
    {"0104", "Fideos mostachol %1 500 g", 500, 1100, 720},
    {"0104", "Fideos guiseros %1 500 g", 500, 1000, 690},
    {"0104", "Fideos al huevo %1 500 g", 500, 1000, 890},
    {"010501", "Yerba mate %1 500 g", 500, 1100, 1450},
    {"010501", "Yerba mate %1 1 kg", 1000, 2100, 2750},
    {"010501", "Yerba mate suave %1 1 kg", 1000, 2100, 2890},
    {"010501", "Yerba compuesta %1 500 g", 500, 1100, 1520},
    {"010502", "Té en saquitos %1 x 25", 60, 300, 620},
    {"010502", "Té verde %1 x 20", 40, 300, 890},
    {"010502", "Café molido %1 250 g", 250, 400, 2650},
    {"010502", "Café instantáneo %1 170 g", 200, 450, 3900},
    {"010502", "Mate cocido %1 x 50", 150, 700, 980},
    {"0106", "Azúcar %1 1 kg", 1000, 1100, 990},
    {"0106", "Azúcar impalpable %1 250 g", 250, 400, 640},
    {"0106", "Edulcorante líquido %1 200 ml", 230, 250, 1350},
    {"0106", "Azúcar mascabo %1 500 g", 500, 600, 1480},
    {"0107", "Tomate triturado %1 520 g", 560, 550, 690},
    {"0107", "Arvejas %1 300 g", 350, 400, 520},
    {"0107", "Choclo cremoso %1 300 g", 350, 400, 610},
    {"0107", "Atún al natural %1 170 g", 200, 250, 1850},
    {"0107", "Duraznos en almíbar %1 820 g", 880, 900, 1690},
    {"0107", "Puré de tomate %1 520 g", 560, 550, 590},
    {"0201", "Gaseosa cola %1 2,25 L", 2330, 2600, 1650},
    {"0201", "Gaseosa lima limón %1 2,25 L", 2330, 2600, 1590},
    {"0201", "Gaseosa naranja %1 2,25 L", 2330, 2600, 1590},
    {"0201", "Gaseosa cola %1 500 ml", 530, 600, 690},
    {"0201", "Agua tónica %1 1,5 L", 1560, 1750, 1290},
    {"0202", "Agua mineral sin gas %1 2 L", 2050, 2300, 790},
    {"0202", "Agua mineral con gas %1 1,5 L", 1550, 1750, 720},
    {"0202", "Agua saborizada pomelo %1 1,5 L", 1560, 1750, 980},
    {"0202", "Agua mineral %1 500 ml", 520, 600, 450},
    {"0202", "Bidón de agua %1 6 L", 6200, 7000, 1690},
    {"020301", "Vino tinto Malbec %1 750 ml", 1250, 1100, 3900},
    {"020301", "Vino tinto Cabernet Sauvignon %1 750 ml", 1250, 1100, 4200},
    {"020301", "Vino tinto de mesa %1 1 L", 1450, 1300, 1590},
    {"020301", "Vino Bonarda %1 750 ml", 1250, 1100, 3450},
    {"020302", "Vino blanco Torrontés %1 750 ml", 1250, 1100, 3600},
    {"020302", "Vino blanco Chardonnay %1 750 ml", 1250, 1100, 4100},
    {"020302", "Vino blanco dulce %1 1 L", 1450, 1300, 1490},
    {"0204", "Cerveza rubia %1 lata 473 ml", 500, 520, 1050},
    {"0204", "Cerveza rubia %1 1 L", 1650, 1300, 1690},
    {"0204", "Cerveza negra %1 1 L", 1650, 1300, 1850},
    {"0204", "Cerveza roja %1 lata 473 ml", 500, 520, 1150},
    {"0205", "Jugo de naranja %1 1 L", 1080, 1100, 1290},
    {"0205", "Jugo multifruta %1 1 L", 1080, 1100, 1250},
    {"0205", "Jugo en polvo naranja %1 18 g", 20, 40, 190},
    {"0205", "Néctar de durazno %1 1 L", 1080, 1100, 1190},
    {"0301", "Detergente limón %1 750 ml", 800, 850, 1390},
    {"0301", "Detergente concentrado %1 500 ml", 540, 580, 1590},
    {"0301", "Lavavajillas en polvo %1 1 kg", 1000, 1400, 2890},
    {"0301", "Desengrasante %1 500 ml", 540, 600, 1690},
    {"0302", "Lavandina %1 1 L", 1080, 1150, 690},
    {"0302", "Lavandina %1 2 L", 2150, 2300, 1190},
    {"0302", "Lavandina en gel %1 700 ml", 780, 800, 1090},
    {"0303", "Jabón en polvo %1 800 g", 800, 1500, 2690},
    {"0303", "Jabón líquido para ropa %1 3 L", 3200, 3400, 6900},
    {"0303", "Suavizante %1 900 ml", 950, 1000, 1790},
    {"0303", "Jabón en pan %1 200 g", 200, 250, 590},
    {"0304", "Papel higiénico %1 x 4", 400, 5000, 1490},
    {"0304", "Rollo de cocina %1 x 3", 450, 6000, 1690},
    {"0304", "Servilletas %1 x 100", 250, 1200, 790},
    {"0304", "Pañuelos descartables %1 x 10", 60, 150, 390},
    {"0401", "Shampoo %1 400 ml", 430, 480, 2890},
    {"0401", "Acondicionador %1 400 ml", 430, 480, 2890},
    {"0401", "Crema de peinar %1 300 ml", 330, 380, 2490},
    {"0402", "Jabón de tocador %1 90 g", 100, 120, 490},
    {"0402", "Desodorante aerosol %1 150 ml", 160, 250, 2190},
    {"0402", "Pasta dental %1 90 g", 120, 180, 1290},
    {"0402", "Cepillo dental %1", 30, 120, 990},
};

// A brand applies to every family whose code starts with its prefix; WriteArticulos keeps only the
// brands with the longest matching prefix.
struct Marca {
  const char *familia;  // family code prefix
  const char *nombre;
  int factor;  // price in percent of the product's base price
};

const Marca kMarcas[] = {
    {"01", "Cosecha Fina", 100},
    {"01", "Don Ramón", 92},
    {"01", "La Serena", 108},
    {"0203", "Finca Los Álamos", 100},
    {"0203", "Bodega San Telmo", 118},
    {"0203", "Viñas del Sur", 90},
    {"0204", "Pampa", 100},
    {"0204", "Cervecería del Puerto", 125},
    {"02", "Brisa", 100},
    {"02", "Montaña Azul", 110},
    {"02", "Del Valle", 94},
    {"03", "Pureza", 100},
    {"03", "Blancanieve", 92},
    {"03", "Lavax", 112},
    {"04", "Suave", 100},
    {"04", "Natural Care", 115},
    {"04", "Frescor", 93},
};

// Suppliers are only written to MA_PROVEEDORES; they are not kept in MasterData.
struct Proveedor {
  const char *razonSocial;
  const char *localidad;
};

const Proveedor kProveedores[] = {
    {"Aceitera del Sur S.A.", "Bahía Blanca"},     {"Molinos La Serena S.A.", "Olavarría"},
    {"Arrocera Entrerriana S.R.L.", "Concordia"},  {"Establecimiento Yerbatero Don Ramón S.A.", "Posadas"},
    {"Bodega San Telmo S.A.", "Mendoza"},          {"Cervecería del Puerto S.A.", "Mar del Plata"},
    {"Embotelladora Montaña Azul S.A.", "Tandil"}, {"Químicos Pureza S.R.L.", "Avellaneda"},
    {"Laboratorios Natural Care S.A.", "Pilar"},   {"Papelera Blancanieve S.A.", "Zárate"},
    {"Conservas del Valle S.A.", "San Rafael"},    {"Transportes Sierras S.R.L.", "Tandil"},
};

// Builds a number of ten digits in total once the area code's leading zero is dropped. Area "0249"
// leaves 7 local digits, a "4" plus six random ones, printed as "(0249) 4xx-xxxx"; "011" leaves 8,
// printed as "(011) 4xxx-xxxx".
QString Telefono(Random &random, const QString &area) {
  const int digits = 10 - static_cast<int>(area.size() - 1);
  QString local = QStringLiteral("4");
  while (local.size() < digits) local += QChar(u'0' + static_cast<char16_t>(random.Between(0, 9)));
  return QStringLiteral("(%1) %2-%3").arg(area, local.left(digits - 4), local.right(4));
}

// A CUIT with a valid check digit.
QString Cuit(Random &random, const QString &prefijo) {
  // One weight for each of the 10 digits of prefix plus body.
  static const int kPesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  // Redraws the body when the check digit comes out as 10, which has no one-digit form; an 11
  // becomes 0 instead.
  for (;;) {
    QString cuerpo = prefijo;
    // Between(10000000, 39999999) always gives 8 digits, so with the 2-digit prefix cuerpo has
    // exactly the 10 digits the weights expect.
    cuerpo += QString::number(random.Between(10000000, 39999999));
    int suma = 0;
    for (int i = 0; i < 10; ++i) suma += (cuerpo.at(i).unicode() - u'0') * kPesos[i];
    int verificador = 11 - suma % 11;
    if (verificador == 11) verificador = 0;
    if (verificador == 10) continue;
    return QStringLiteral("%1-%2-%3").arg(cuerpo.left(2), cuerpo.mid(2, 8)).arg(verificador);
  }
}

// An EAN-13 code of the national prefix.
QString CodigoBarra(int numero) {
  // numero is padded to 9 digits, giving 12 digits before the check digit. For numero 1001 the
  // code is "779000001001", its weighted sum is 7+21+9+1+3 = 41, the check digit is (10-1)%10 = 9,
  // and the result is "7790000010019".
  QString code = QStringLiteral("779%1").arg(numero, 9, 10, QLatin1Char('0'));
  int suma = 0;
  for (int i = 0; i < 12; ++i) suma += (code.at(i).unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
  return code + QString::number((10 - suma % 10) % 10);
}

// The fixed lists give 26 × 30 = 780 distinct names, which is enough for the redraw loops that
// avoid duplicates to end.
QString PersonName(Random &random) {
  return QStringLiteral("%1 %2").arg(QString::fromUtf8(random.Pick(kNombres)),
                                     QString::fromUtf8(random.Pick(kApellidos)));
}

void WriteOrganisation(SqliteFile &file, MasterData &data, Random &random) {
  InsertAll(file, QStringLiteral("TA_UNIDADNEGOCIO"), {"CODIGO", "DESCRIPCION"},
            {{FillCode(QStringLiteral("1"), 4), "Casa central"},
             {FillCode(QStringLiteral("2"), 4), "Sucursal costa"}});
  InsertAll(file, QStringLiteral("TA_DEPOSITO"), {"IDDeposito", "DESCRIPCION", "UnidadNegocio"},
            {{FillCode(QStringLiteral("1"), 4), "Depósito central", FillCode(QStringLiteral("1"), 4)},
             {FillCode(QStringLiteral("2"), 4), "Depósito de tránsito", FillCode(QStringLiteral("1"), 4)},
             {FillCode(QStringLiteral("3"), 4), "Depósito costa", FillCode(QStringLiteral("2"), 4)}});

  // Four to six desks. Desks 5 and 6 are linked to warehouse "3" and the others to warehouse "1".
  const int cajas = static_cast<int>(random.Between(4, 6));
  QList<QVariantList> rows;
  for (int i = 1; i <= cajas; ++i) {
    Caja caja;
    caja.numero = i;
    caja.id = FillCode(QString::number(i), 4);
    caja.descripcion = QString::fromUtf8(kCajas[i - 1]);
    // The sales point is the desk number padded to four digits, so desk 3 becomes "0003".
    caja.puntoVenta = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    data.cajas << caja;
    rows << QVariantList{caja.id, caja.descripcion, caja.puntoVenta, FillCode(i >= 5 ? "3" : "1", 4)};
  }
  InsertAll(file, QStringLiteral("TA_CAJAS"), {"IDCAJAS", "DESCRIPCION", "PuntoVenta", "IdDeposito"}, rows);

  QList<QVariantList> zonas;
  for (std::size_t i = 0; i < std::size(kZonas); ++i)
    zonas << QVariantList{kZonas[i], QString::fromUtf8(kZonasDescripcion[i])};
  InsertAll(file, QStringLiteral("TA_ZONAS"), {"CODIGO", "DESCRIPCION"}, zonas);
}

void WriteVendedores(SqliteFile &file, MasterData &data, Random &random, const QDate &hoy) {
  // At most 10 sellers are drawn from 780 possible names, so the duplicate redraw below ends
  // quickly.
  const int count = static_cast<int>(random.Between(6, 10));
  QSet<QString> usados;
  QList<QVariantList> rows;
  for (int i = 1; i <= count; ++i) {
    QString nombre;
    do nombre = PersonName(random);
    while (usados.contains(nombre));
    usados.insert(nombre);
    Vendedor v{FillCode(QString::number(i), 4), nombre};
    data.vendedores << v;
    // Record timestamp 400 to 3000 days before hoy, at a time from 09:00 to 17:00 (up to 28800
    // seconds after nine).
    const QDateTime alta(hoy.addDays(-random.Between(400, 3000)),
                         QTime(9, 0).addSecs(random.Between(0, 28800)));
    // The commission is 2 to 6 times 50 hundredths, that is 1.00 to 3.00 in steps of 0.50, passed
    // to Hundredths in hundredths just as article prices are. Every seller is written active, with
    // area code 0249.
    rows << QVariantList{v.id,
                         v.nombre,
                         Telefono(random, QStringLiteral("0249")),
                         Hundredths(random.Between(2, 6) * 50),
                         1,
                         IsoDateTime(alta)};
  }
  InsertAll(file, QStringLiteral("TA_VENDEDORES"),
            {"IDVENDEDOR", "NOMBRE", "Telefono", "Comision", "Activo", "FECHAHORA_GRABACION"}, rows);
}

// Draws one of three name styles with weights 45, 30 and 25: a shop name, a surname with a society
// suffix, or "Surname, Name". It sets condIva through the reference to a value that matches the
// style drawn.
QString NombreCliente(Random &random, QString &condIva) {
  switch (random.Weighted({45, 30, 25})) {
    case 0:
      condIva = random.Chance(0.5) ? QStringLiteral("RI") : QStringLiteral("MT");
      return QStringLiteral("%1 %2").arg(QString::fromUtf8(random.Pick(kRubrosComercio)),
                                         QString::fromUtf8(random.Pick(kNombresFantasia)));
    case 1:
      condIva = random.Chance(0.9) ? QStringLiteral("RI") : QStringLiteral("EX");
      return QString::fromUtf8(random.Pick(kApellidos)) + QString::fromUtf8(random.Pick(kSociedades));
    default:
      condIva = random.Chance(0.7) ? QStringLiteral("MT") : QStringLiteral("CF");
      return QStringLiteral("%1, %2").arg(QString::fromUtf8(random.Pick(kApellidos)),
                                          QString::fromUtf8(random.Pick(kNombres)));
  }
}

void WriteClientes(SqliteFile &file, MasterData &data, Random &random, const QDate &hoy, int cantidad) {
  QSet<QString> usados;
  QList<QVariantList> clientes;
  QList<QVariantList> contactos;
  for (int i = 0; i < cantidad; ++i) {
    Cliente c;
    // Customer codes run consecutively from 10001, so they are unique, and appending one below
    // always tells namesakes apart.
    c.codigo = QString::number(10001 + i);
    int intentos = 0;
    do c.razonSocial = NombreCliente(random, c.condIva);
    while (usados.contains(c.razonSocial) && ++intentos < 50);
    // Large customer files run out of names: the code tells namesakes apart.
    if (usados.contains(c.razonSocial)) c.razonSocial += QLatin1Char(' ') + c.codigo;
    usados.insert(c.razonSocial);
    const Localidad &loc = random.Pick(kLocalidades);
    c.localidad = QString::fromUtf8(loc.nombre);
    c.zona = QString::fromUtf8(loc.zona);
    c.domicilio =
        QStringLiteral("%1 %2").arg(QString::fromUtf8(random.Pick(kCalles))).arg(random.Between(100, 3999));
    // Each zone has its own seller; some customers are served by another one.
    int zona = 0;
    while (c.zona != QLatin1String(kZonas[zona])) ++zona;
    // About 80% of customers get the seller at their zone's index modulo the seller count, for
    // example zones 0 and 6 share the first seller when there are 6 sellers. The rest get any
    // seller. This needs data.vendedores to be non-empty.
    const int vendedor = random.Chance(0.8) ? zona % static_cast<int>(data.vendedores.size())
                                            : static_cast<int>(random.Between(0, data.vendedores.size() - 1));
    c.idVendedor = data.vendedores.at(vendedor).id;
    c.baja = random.Chance(0.03);
    const qint64 r = random.Between(1, 6);
    // The weight is the square of a draw from 1 to 6 (1, 4, 9, 16, 25 or 36), so a few customers
    // weigh much more than others. Dropped customers weigh 1.
    c.peso = c.baja ? 1 : static_cast<int>(r * r);
    data.clientes << c;

    const QString contacto = PersonName(random);
    const QString telefono = Telefono(random, QString::fromUtf8(loc.area));
    // Every kSociedades suffix contains "S.A." or "S.R.L.", so company-style names always get
    // prefix 30. Other names get 20 or 27 at even odds.
    const QString prefijo =
        c.razonSocial.contains(QLatin1String("S.A.")) || c.razonSocial.contains(QLatin1String("S.R.L."))
            ? QStringLiteral("30")
            : (random.Chance(0.5) ? QStringLiteral("20") : QStringLiteral("27"));
    const QDate alta = hoy.addDays(-random.Between(120, 4000));
    // Values must follow the MA_CLIENTES column list position by position. The credit limit is 2
    // to 40 times 5,000,000 hundredths, that is 100,000 to 2,000,000 in steps of 50,000.
    clientes << QVariantList{c.codigo,
                             c.razonSocial,
                             QStringLiteral("0001"),
                             contacto,
                             c.domicilio,
                             c.localidad,
                             QString::fromUtf8(loc.codigoPostal),
                             QStringLiteral("Buenos Aires"),
                             c.zona,
                             telefono,
                             Cuit(random, prefijo),
                             c.condIva,
                             c.idVendedor,
                             Hundredths(random.Between(2, 40) * 5000000),
                             c.baja ? 1 : 0,
                             IsoDate(alta)};
    // The contact row repeats the customer's contact name, address and phone, so both tables
    // agree.
    contactos << QVariantList{c.codigo, contacto, c.domicilio, c.localidad, telefono};
  }
  InsertAll(file, QStringLiteral("MA_CLIENTES"),
            {"Codigo", "Razon_Social", "Codigo_sucursal", "Contacto", "Domicilio", "Localidad",
             "CodigoPostal", "Provincia", "Zona", "Telefono", "Cuit", "CondIva", "IdVendedor",
             "LimiteCredito", "Dada_De_Baja", "FechaAlta"},
            clientes);
  InsertAll(file, QStringLiteral("MA_CONTACTOS"),
            {"Codigo", "Nombre_y_Apellido", "Domicilio", "Localidad", "Telefono"}, contactos);

  QList<QVariantList> proveedores;
  // Supplier codes run "P0001", "P0002" and so on in table order. Every supplier gets area code
  // 011 and CUIT prefix 30.
  int n = 0;
  for (const Proveedor &p : kProveedores) {
    ++n;
    proveedores << QVariantList{
        QStringLiteral("P%1").arg(n, 4, 10, QLatin1Char('0')),
        QString::fromUtf8(p.razonSocial),
        PersonName(random),
        QStringLiteral("%1 %2").arg(QString::fromUtf8(random.Pick(kCalles))).arg(random.Between(100, 3999)),
        QString::fromUtf8(p.localidad),
        Telefono(random, QStringLiteral("011")),
        Cuit(random, QStringLiteral("30")),
        0};
  }
  InsertAll(
      file, QStringLiteral("MA_PROVEEDORES"),
      {"Codigo", "Razon_Social", "Contacto", "Domicilio", "Localidad", "Telefono", "Cuit", "Dada_De_Baja"},
      proveedores);
}

// Maps a family to its top-level group by the first two digits; any code not starting with 01, 02
// or 03 counts as PER.
QString Rubro(const QString &familia) {
  if (familia.startsWith(QLatin1String("01"))) return QStringLiteral("ALM");
  if (familia.startsWith(QLatin1String("02"))) return QStringLiteral("BEB");
  if (familia.startsWith(QLatin1String("03"))) return QStringLiteral("LIM");
  return QStringLiteral("PER");
}

void WriteArticulos(SqliteFile &file, MasterData &data, Random &random) {
  QList<QVariantList> familias;
  for (const Familia &f : kFamilias) familias << QVariantList{f.id, QString::fromUtf8(f.descripcion)};
  InsertAll(file, QStringLiteral("TA_FAMILIAS"), {"IdFamilia", "Descripcion"}, familias);

  QList<QVariantList> rows;
  int numero = 1000;
  int p = 0;
  for (const Producto &producto : kProductos) {
    const QString familia = QString::fromLatin1(producto.familia);
    // The most specific brand set whose prefix matches the family.
    QList<const Marca *> marcas;
    int largo = 0;
    for (const Marca &m : kMarcas) {
      const int l = static_cast<int>(qstrlen(m.familia));
      if (!familia.startsWith(QLatin1String(m.familia))) continue;
      // A longer matching prefix replaces the brands gathered so far, and a shorter one is
      // skipped, so the result does not depend on kMarcas order. For example, "020301" keeps the
      // three "0203" brands and none of the "02" ones.
      if (l > largo) {
        marcas.clear();
        largo = l;
      }
      if (l == largo) marcas << &m;
    }
    // Products 0, 3, 6 and so on get three brands and the others two, capped by the brands found;
    // "0204" products only ever get two.
    const int cuantas = p++ % 3 == 0 ? 3 : 2;
    for (int i = 0; i < cuantas && i < marcas.size(); ++i) {
      const Marca &marca = *marcas.at(i);
      Articulo a;
      // numero is incremented before use, so the first article is 1001, and its barcode reuses the
      // same number.
      a.id = FillCode(QString::number(++numero), 25);
      a.descripcion = QString::fromUtf8(producto.nombre).arg(QString::fromUtf8(marca.nombre));
      // For example, 1850 pesos × factor 108 gives 199800 hundredths, that is 1998.00 pesos.
      a.precio = static_cast<qint64>(producto.precio) * marca.factor;  // hundredths
      a.gramos = producto.gramos;
      a.cm3 = producto.cm3;
      a.suspendido = random.Chance(0.03);
      data.articulos << a;

      static const int kPuntos[] = {0, 12, 24, 48, 60};
      const int puntoPedido = random.Pick(kPuntos);
      // About 15% of articles get stock at or below their reorder point (always 0 when the point
      // is 0); the rest get 0 to 600.
      const qint64 stock = random.Chance(0.15) ? random.Between(0, puntoPedido) : random.Between(0, 600);
      // Values must follow the MA_ARTICULOS column list. Cost and the other price lists are 70,
      // 115, 95 and 130 percent of the price, truncated by integer division: 199800 gives a cost
      // of 139860 and a PRECIO2 of 229770. Volume divides cm3 by 1,000,000, so 1000 becomes 0.001.
      rows << QVariantList{a.id,
                           a.descripcion,
                           familia,
                           Rubro(familia),
                           QStringLiteral("UN"),
                           QStringLiteral("MER"),
                           QString::fromUtf8(marca.nombre),
                           CodigoBarra(numero),
                           Thousandths(a.gramos),
                           static_cast<double>(a.cm3) / 1000000.0,
                           static_cast<qint64>(stock),
                           puntoPedido,
                           Hundredths(a.precio * 70 / 100),
                           Hundredths(a.precio),
                           Hundredths(a.precio * 115 / 100),
                           Hundredths(a.precio * 95 / 100),
                           Hundredths(a.precio * 130 / 100),
                           a.suspendido ? 1 : 0};
    }
  }
  InsertAll(file, QStringLiteral("MA_ARTICULOS"),
            {"IDARTICULO", "DESCRIPCION", "IdFamilia", "IDRubro", "IDUnidad", "IDTIPO", "Marca",
             "CodigoBarra", "Peso", "Volumen", "Stock", "PUNTOPEDIDO", "Costo", "PRECIO1", "PRECIO2",
             "PRECIO3", "PRECIO4", "SUSPENDIDO"},
            rows);
}

}  // namespace

// The company name is drawn before anything else. The writers then run in a fixed order, because
// customers need the sellers already in data and each draw shifts all later ones.
MasterData WriteMasterData(SqliteFile &file, Random &random, const QDate &hoy, int clientes) {
  MasterData data;
  data.empresa = QString::fromUtf8(random.Pick(kEmpresas));
  WriteOrganisation(file, data, random);
  WriteVendedores(file, data, random, hoy);
  WriteClientes(file, data, random, hoy, clientes);
  WriteArticulos(file, data, random);
  return data;
}

}  // namespace demo

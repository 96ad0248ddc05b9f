/*
 * Generates the sales documents of the 90 days ending on hoy and writes their headers, lines and
 * journal entries. Generate makes every random choice first in a fixed order, then sorts the
 * documents by date and numbers each series. WriteDocuments only reads that list and draws
 * nothing. Money stays in whole hundredths, rounded half up at each percentage, and becomes a
 * double only when bound.
 */
#include "documents.h"

#include <QHash>
#include <QMap>
#include <algorithm>

#include "demo_util.h"
#include "master_data.h"
#include "random.h"
#include "sqlite_file.h"

namespace demo {

namespace {

constexpr int kDias = 90;

struct Linea {
  int articulo = 0;
  int cantidad = 0;
  int bonificacion = 0;  // percent
  qint64 importe = 0;    // hundredths
};

struct Documento {
  int orden = 0;  // order of generation, breaks ties within a day
  QDate fecha;
  int cliente = 0;
  int caja = 0;
  int vendedor = 0;
  QString tc;
  QString letra;
  QString numero;
  QList<Linea> lineas;
  QDateTime entrega;  // invalid while pending
};

// peso is a relative weight for Weighted. The five weights in kTipos add up to 100, so 70% of
// documents are invoices.
struct Tipo {
  const char *tc;
  const char *descripcion;
  int peso;
};

// FA/FB are chosen by the customer's VAT condition; the weight of "F" covers both.
const Tipo kTipos[] = {
    {"F", "Factura", 70}, {"NC", "Nota de Crédito", 7},   {"ND", "Nota de Débito", 3},
    {"RM", "Remito", 15}, {"FP", "Factura Pro-forma", 5},
};

// kTipos holds only "F", so the two invoice codes are matched first. An unknown code is returned
// as it is.
QString Descripcion(const QString &tc) {
  if (tc == QLatin1String("FA")) return QStringLiteral("Factura A");
  if (tc == QLatin1String("FB")) return QStringLiteral("Factura B");
  for (const Tipo &t : kTipos)
    if (tc == QLatin1String(t.tc)) return QString::fromUtf8(t.descripcion);
  return tc;
}

QList<Documento> Generate(Random &random, const MasterData &data, int count, const QDate &hoy) {
  // Working days: no sales on Sundays, fewer on Saturdays.
  QList<QDate> dias;
  QList<int> pesosDia;
  // Covers the 90 days ending on hoy, oldest first. Sundays are left out, and Saturdays get weight
  // 4 against 10 for the other days.
  for (int i = kDias - 1; i >= 0; --i) {
    const QDate d = hoy.addDays(-i);
    const int dow = d.dayOfWeek();
    if (dow == 7) continue;
    dias << d;
    pesosDia << (dow == 6 ? 4 : 10);
  }
  QList<int> pesosCliente;
  for (const Cliente &c : data.clientes) pesosCliente << c.peso;
  QList<int> pesosCaja;
  // The first cash box gets weight 6 and every other one 3. With three boxes, the first takes half
  // the documents.
  for (int i = 0; i < data.cajas.size(); ++i) pesosCaja << (i == 0 ? 6 : 3);
  QList<int> pesosTipo;
  for (const Tipo &t : kTipos) pesosTipo << t.peso;
  QList<int> activos;
  // Suspended articles never appear on documents.
  for (int i = 0; i < data.articulos.size(); ++i)
    if (!data.articulos.at(i).suspendido) activos << i;
  // Repeated entries make 1, 2, 6 and 12 twice as likely as the other quantities.
  static const int kCantidades[] = {1, 1, 2, 2, 3, 4, 5, 6, 6, 8, 10, 12, 12, 24};

  QList<Documento> docs;
  docs.reserve(count);
  for (int n = 0; n < count; ++n) {
    Documento d;
    d.orden = n;
    d.fecha = dias.at(random.Weighted(pesosDia));
    d.cliente = random.Weighted(pesosCliente);
    d.caja = random.Weighted(pesosCaja);
    const Cliente &cliente = data.clientes.at(d.cliente);
    int vendedor = 0;
    while (data.vendedores.at(vendedor).id != cliente.idVendedor) ++vendedor;
    // 90% of documents go to the customer's own seller and the rest to any seller.
    d.vendedor =
        random.Chance(0.9) ? vendedor : static_cast<int>(random.Between(0, data.vendedores.size() - 1));

    // Customers with VAT condition "RI" get letter A and the rest get B. Delivery notes and
    // pro-formas use R and X whatever the customer.
    const bool discrimina = cliente.condIva == QLatin1String("RI");
    d.tc = QString::fromLatin1(kTipos[random.Weighted(pesosTipo)].tc);
    if (d.tc == QLatin1String("F")) {
      d.tc = discrimina ? QStringLiteral("FA") : QStringLiteral("FB");
      d.letra = discrimina ? QStringLiteral("A") : QStringLiteral("B");
    } else if (d.tc == QLatin1String("RM")) {
      d.letra = QStringLiteral("R");
    } else if (d.tc == QLatin1String("FP")) {
      d.letra = QStringLiteral("X");
    } else {
      d.letra = discrimina ? QStringLiteral("A") : QStringLiteral("B");
    }

    const bool nota = d.tc == QLatin1String("NC") || d.tc == QLatin1String("ND");
    // Notes get one or two lines. Other documents get 1 plus an index from six weights, so 1 to 6
    // lines, with 2 the most likely.
    const int cantidadLineas =
        nota ? static_cast<int>(random.Between(1, 2)) : 1 + random.Weighted({20, 25, 20, 15, 12, 8});
    QList<int> usados;
    for (int l = 0; l < cantidadLineas; ++l) {
      Linea linea;
      // Redraws until the article is new on this document, so activos must hold at least as many
      // articles as there are lines.
      do linea.articulo = random.Pick(activos);
      while (usados.contains(linea.articulo));
      usados << linea.articulo;
      linea.cantidad = random.Pick(kCantidades);
      linea.bonificacion = random.Chance(0.15) ? (random.Chance(0.5) ? 5 : 10) : 0;
      const qint64 bruto = data.articulos.at(linea.articulo).precio * linea.cantidad;
      // Discount with half-up rounding: price 1234, quantity 3 and 10% give 3702 × 90 = 333180,
      // plus 50, divided by 100 = 3332.
      linea.importe = (bruto * (100 - linea.bonificacion) + 50) / 100;
      d.lineas << linea;
    }

    // Older documents are more often delivered; a pro-forma rarely is.
    const qint64 antiguedad = d.fecha.daysTo(hoy);
    // Delivery chance grows linearly with age: 0.05 for a document dated hoy and 0.65 for one 89
    // days old.
    double p = 0.05 + 0.6 * static_cast<double>(antiguedad) / (kDias - 1);
    if (d.tc == QLatin1String("FP")) p = 0.1;
    if (random.Chance(p)) {
      const QDate dia = d.fecha.addDays(random.Weighted({30, 35, 20, 10, 5}));
      const QTime hora = QTime(8, 0).addSecs(random.Between(0, 12 * 3600 - 1));
      // A delivery that would fall after hoy is dropped and the document stays pending. The draws
      // were still made, so the sequence is unchanged.
      if (dia <= hoy) d.entrega = QDateTime(dia, hora);
    }
    docs << d;
  }

  // Numbers run in date order within each type, point of sale and letter.
  std::stable_sort(docs.begin(), docs.end(),
                   [](const Documento &a, const Documento &b) { return a.fecha < b.fecha; });
  QMap<QString, qint64> siguiente;
  for (Documento &d : docs) {
    const QString serie = d.tc + data.cajas.at(d.caja).puntoVenta + d.letra;
    auto it = siguiente.find(serie);
    // Each series key is type, point of sale and letter. A series starts at Between(1, 4000) and
    // counts up: a start of 37 gives "00000037", then "00000038".
    if (it == siguiente.end()) it = siguiente.insert(serie, random.Between(1, 4000));
    d.numero = QStringLiteral("%1").arg(it.value()++, 8, 10, QLatin1Char('0'));
  }
  return docs;
}

}  // namespace

// Three prepared statements are reused for every document. Each Run uses the values bound just
// before it.
void WriteDocuments(SqliteFile &file, Random &random, const MasterData &data, int count, const QDate &hoy) {
  const QList<Documento> docs = Generate(random, data, count, hoy);

  Statement cpte(
      file, QStringLiteral(
                "INSERT INTO MV_CPTE (TC, IdComprobante, Sucursal, Numero, Letra, Fecha, Cuenta, Nombre, "
                "Domicilio, Localidad, Zona, CondIva, IdVendedor, IdCaja, Neto, Iva, Importe, Kg, BL, M3, "
                "FechaEntCpte, fechaentrega) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
  Statement linea(file, QStringLiteral("INSERT INTO MV_CPTEINSUMOS (TC, IdComprobante, Renglon, IdArticulo, "
                                       "Descripcion, Cantidad, Precio, Bonificacion, Importe) "
                                       "VALUES (?,?,?,?,?,?,?,?,?)"));
  Statement asiento(file,
                    QStringLiteral("INSERT INTO mv_asientos (FechaAsiento, tc, sucursal, numero, letra, "
                                   "idcajas, Concepto, CuentaDebe, CuentaHaber, Monto) "
                                   "VALUES (?,?,?,?,?,?,?,?,?,?)"));

  for (const Documento &d : docs) {
    const Cliente &cliente = data.clientes.at(d.cliente);
    const Caja &caja = data.cajas.at(d.caja);
    const QString id = caja.puntoVenta + d.numero + d.letra;
    const QString fecha = IsoDate(d.fecha);

    qint64 neto = 0;
    qint64 gramos = 0;
    qint64 cm3 = 0;
    qint64 bultos = 0;
    int renglon = 0;
    for (const Linea &l : d.lineas) {
      const Articulo &a = data.articulos.at(l.articulo);
      neto += l.importe;
      gramos += static_cast<qint64>(a.gramos) * l.cantidad;
      cm3 += static_cast<qint64>(a.cm3) * l.cantidad;
      bultos += l.cantidad;
      linea.Bind(1, d.tc)
          .Bind(2, id)
          .Bind(3, ++renglon)
          .Bind(4, a.id)
          .Bind(5, a.descripcion)
          .Bind(6, l.cantidad)
          .Bind(7, Hundredths(a.precio))
          .Bind(8, l.bonificacion)
          .Bind(9, Hundredths(l.importe));
      linea.Run();
    }
    // VAT is 21% of the net, rounded half up: 3332 gives (69972 + 50) / 100 = 700.
    const qint64 iva = (neto * 21 + 50) / 100;
    const qint64 importe = neto + iva;

    // Grams become hundredths of a kilogram, rounded half up: 12345 g gives 1235, stored as 12.35.
    // Volume goes from cm³ to thousandths of a cubic metre the same way. BL is the sum of line
    // quantities.
    cpte.Bind(1, d.tc)
        .Bind(2, id)
        .Bind(3, caja.puntoVenta)
        .Bind(4, d.numero)
        .Bind(5, d.letra)
        .Bind(6, fecha)
        .Bind(7, cliente.codigo)
        .Bind(8, cliente.razonSocial)
        .Bind(9, cliente.domicilio)
        .Bind(10, cliente.localidad)
        .Bind(11, cliente.zona)
        .Bind(12, cliente.condIva)
        .Bind(13, data.vendedores.at(d.vendedor).id)
        .Bind(14, caja.id)
        .Bind(15, Hundredths(neto))
        .Bind(16, Hundredths(iva))
        .Bind(17, Hundredths(importe))
        .Bind(18, Hundredths((gramos + 5) / 10))
        .Bind(19, bultos)
        .Bind(20, Thousandths((cm3 + 500) / 1000));
    // Both delivery columns are bound for every document, as NULL while pending, so no value
    // carries over from the previous document.
    if (d.entrega.isValid()) {
      cpte.Bind(21, IsoDateTime(d.entrega)).Bind(22, IsoDate(d.entrega.date()));
    } else {
      cpte.BindNull(21).BindNull(22);
    }
    cpte.Run();

    // Sales go to customers' debtors against sales; credit notes the other way round; delivery
    // notes and pro-formas carry no amount.
    QVariant debe = QStringLiteral("110201");
    QVariant haber = QStringLiteral("4101");
    qint64 monto = importe;
    // Debit notes keep the invoice accounts. Credit notes swap them but keep a positive amount.
    if (d.tc == QLatin1String("NC")) {
      debe = QStringLiteral("4102");
      haber = QStringLiteral("110201");
    } else if (d.tc == QLatin1String("RM") || d.tc == QLatin1String("FP")) {
      debe = QVariant();
      haber = QVariant();
      monto = 0;
    }
    // Every document gets an entry, including delivery notes and pro-formas, which have no
    // accounts and an amount of 0.
    asiento.BindRow(
        {fecha, d.tc, caja.puntoVenta, d.numero, d.letra, caja.numero,
         QStringLiteral("%1 %2-%3 %4").arg(Descripcion(d.tc), caja.puntoVenta, d.numero, cliente.razonSocial),
         debe, haber, Hundredths(monto)});
    asiento.Run();
  }
}

}  // namespace demo

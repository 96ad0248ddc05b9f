#pragma once
#include <QDate>
#include <QList>
#include <QString>

namespace demo {

class Random;
class SqliteFile;

struct Caja {
  int numero = 0;
  QString id;  // filled to 4
  QString descripcion;
  QString puntoVenta;  // four digits, the first part of the numbers it issues
};

struct Vendedor {
  QString id;  // filled to 4
  QString nombre;
};

struct Cliente {
  QString codigo;
  QString razonSocial;
  QString domicilio;
  QString localidad;
  QString zona;
  QString condIva;  // RI, MT, CF, EX
  QString idVendedor;
  bool baja = false;
  int peso = 1;  // how often the customer buys
};

struct Articulo {
  QString id;  // filled to 25
  QString descripcion;
  qint64 precio = 0;  // hundredths, list 1
  int gramos = 0;
  int cm3 = 0;
  bool suspendido = false;
};

struct MasterData {
  QString empresa;
  QList<Caja> cajas;
  QList<Vendedor> vendedores;
  QList<Cliente> clientes;
  QList<Articulo> articulos;
};

// Company name, business units, deposits, registers, sellers, zones, customers, suppliers,
// contacts, families and articles.
MasterData WriteMasterData(SqliteFile &file, Random &random, const QDate &hoy, int clientes = 200);

}  // namespace demo

/*
 * Holds the SQL scripts for the company database and the statistics database as static character
 * arrays and hands them out through three accessors, so each returned pointer stays valid for the
 * life of the program. The settings table macro is pasted at the front of both the company script
 * and the statistics script, giving the two databases one definition of TA_CONFIGURACION. The
 * indexes on the document tables sit in a separate script to be run after the documents are
 * written, while the company script creates every table, view and trigger the generated data is
 * written into.
 */
#include "schema.h"

namespace demo {

namespace {

// Defined as a macro rather than a constant so that adjacent-literal concatenation can splice it
// in front of another literal at compile time. Clave is the primary key under NOCASE, so two keys
// that differ only in letter case collide. PoliticaNegocio is NOT NULL with a default of 0, and
// the text ends with ";\n" so the following statement starts cleanly. The macro is undefined once
// both scripts are built, which keeps the name from leaking beyond this file.
#define ZDLV_SETTINGS_TABLE                                     \
  "CREATE TABLE TA_CONFIGURACION (\n"                           \
  "  Grupo varchar(50) COLLATE NOCASE,\n"                       \
  "  Clave varchar(100) COLLATE NOCASE NOT NULL PRIMARY KEY,\n" \
  "  Valor varchar(255),\n"                                     \
  "  PoliticaNegocio bit NOT NULL DEFAULT 0,\n"                 \
  "  ValorAux varchar(255)\n"                                   \
  ");\n"

// The settings macro and the raw string join into one script. SQLite views cannot be written to,
// so each view the program writes through has an INSTEAD OF trigger created right after it,
// because CREATE TRIGGER needs its view to exist. The V_TA_CAJAS insert trigger turns a null
// DESCRIPCION into '' to satisfy NOT NULL, and it leaves Activa at its default of 1, so the new
// register also shows in SS_V_TA_CAJAS. The V_MV_CPTE update trigger finds the row by OLD.TC and
// OLD.IdComprobante and leaves both columns unchanged. SQLite's NOCASE folds only ASCII letters.
const char kCompany[] = ZDLV_SETTINGS_TABLE R"sql(
-- Per-user window state: one row per saved property, read back in id order.
CREATE TABLE TA_CONFIG_FORM (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  FORMULARIO varchar(100) COLLATE NOCASE NOT NULL,
  USUARIO varchar(50) COLLATE NOCASE NOT NULL DEFAULT '',
  TIPOOBJETO varchar(50) COLLATE NOCASE,
  NOMBRE varchar(50) COLLATE NOCASE,
  PROPIEDAD varchar(50) COLLATE NOCASE,
  DATAFIELD varchar(50) COLLATE NOCASE,
  VALOR varchar(8000)
);
CREATE INDEX IX_TA_CONFIG_FORM_FORMULARIO ON TA_CONFIG_FORM (FORMULARIO, USUARIO, NOMBRE);

-- Access log shared by every program of the suite.
CREATE TABLE Control_Acceso (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Maquina varchar(50) COLLATE NOCASE,
  Usuario varchar(50) COLLATE NOCASE,
  Formulario varchar(50) COLLATE NOCASE,
  Tarea varchar(100) COLLATE NOCASE,
  Ingreso datetime,
  NombreUsuario varchar(50) COLLATE NOCASE,
  EGRESO datetime
);
CREATE INDEX IX_Control_Acceso_Usuario ON Control_Acceso (Usuario, Ingreso);

-- Failed statement scripts.
CREATE TABLE AUX_ERR (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Proceso varchar(50) COLLATE NOCASE,
  fecha varchar(20),
  Error int,
  Descripcion varchar(250),
  SQL varchar(8000),
  PC varchar(50) COLLATE NOCASE,
  usuario varchar(50) COLLATE NOCASE
);

-- Users, the menu and which menu entries each user reaches.
CREATE TABLE TA_USUARIOS (
  Nombre varchar(50) COLLATE NOCASE NOT NULL PRIMARY KEY,
  NombreCompleto varchar(100),
  Administrador smallint NOT NULL DEFAULT 0,
  UNegocio varchar(4) COLLATE NOCASE,
  IdCaja varchar(4) COLLATE NOCASE NOT NULL DEFAULT '',
  verproforma bit NOT NULL DEFAULT 0,
  Activo bit NOT NULL DEFAULT 1
);

CREATE TABLE TA_MENU (
  Clave varchar(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Nombre varchar(100) COLLATE NOCASE NOT NULL,
  Proceso varchar(100) COLLATE NOCASE,
  Padre varchar(20) COLLATE NOCASE,
  Orden int NOT NULL DEFAULT 0
);

CREATE TABLE TA_TAREAS (
  USUARIO varchar(50) COLLATE NOCASE NOT NULL,
  TAREA varchar(20) COLLATE NOCASE NOT NULL,
  PRIMARY KEY (USUARIO, TAREA)
);

-- Business units, deposits and cash registers. Register codes are stored filled to 4 ("   1").
CREATE TABLE TA_UNIDADNEGOCIO (
  CODIGO varchar(4) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_UnidadNegocio AS SELECT DESCRIPCION AS Descripcion, CODIGO AS Codigo FROM TA_UNIDADNEGOCIO;

CREATE TABLE TA_DEPOSITO (
  IDDeposito varchar(4) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) COLLATE NOCASE NOT NULL,
  UnidadNegocio varchar(4) COLLATE NOCASE
);
CREATE VIEW V_TA_DEPOSITO AS
  SELECT DESCRIPCION AS Descripcion, IDDeposito AS IdDeposito, UnidadNegocio FROM TA_DEPOSITO;
CREATE VIEW SS_V_TA_DEPOSITO AS SELECT Descripcion, IdDeposito, UnidadNegocio FROM V_TA_DEPOSITO;

CREATE TABLE TA_CAJAS (
  IDCAJAS varchar(4) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) COLLATE NOCASE NOT NULL DEFAULT '',
  PuntoVenta char(4),
  IdDeposito varchar(4) COLLATE NOCASE,
  Activa bit NOT NULL DEFAULT 1
);
CREATE VIEW V_TA_CAJAS AS SELECT IDCAJAS, DESCRIPCION, PuntoVenta, IdDeposito FROM TA_CAJAS;
CREATE TRIGGER TR_V_TA_CAJAS_INSERT INSTEAD OF INSERT ON V_TA_CAJAS
BEGIN
  INSERT INTO TA_CAJAS (IDCAJAS, DESCRIPCION, PuntoVenta, IdDeposito)
  VALUES (NEW.IDCAJAS, coalesce(NEW.DESCRIPCION, ''), NEW.PuntoVenta, NEW.IdDeposito);
END;
CREATE VIEW SS_V_TA_CAJAS AS
  SELECT IDCAJAS, DESCRIPCION, PuntoVenta, IdDeposito FROM TA_CAJAS WHERE Activa = 1;

-- Sellers (codes filled to 4) and zones.
CREATE TABLE TA_VENDEDORES (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  IDVENDEDOR varchar(4) COLLATE NOCASE NOT NULL UNIQUE,
  NOMBRE varchar(50) COLLATE NOCASE NOT NULL,
  Telefono varchar(30),
  Comision decimal(5,2) NOT NULL DEFAULT 0,
  Activo bit NOT NULL DEFAULT 1,
  FECHAHORA_GRABACION datetime
);
CREATE VIEW V_TA_VENDEDORES AS SELECT ID, IDVENDEDOR, NOMBRE, FECHAHORA_GRABACION FROM TA_VENDEDORES;

CREATE TABLE TA_ZONAS (
  CODIGO varchar(7) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) COLLATE NOCASE NOT NULL
);

-- Customers and suppliers.
CREATE TABLE MA_CLIENTES (
  Codigo varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Razon_Social varchar(60) COLLATE NOCASE NOT NULL,
  Codigo_sucursal varchar(4) COLLATE NOCASE,
  Contacto varchar(50) COLLATE NOCASE,
  Domicilio varchar(60) COLLATE NOCASE,
  Localidad varchar(40) COLLATE NOCASE,
  CodigoPostal varchar(8),
  Provincia varchar(30) COLLATE NOCASE,
  Zona varchar(7) COLLATE NOCASE,
  Telefono varchar(30),
  Cuit varchar(13),
  CondIva varchar(2) COLLATE NOCASE,
  IdVendedor varchar(4) COLLATE NOCASE,
  LimiteCredito money NOT NULL DEFAULT 0,
  Dada_De_Baja bit NOT NULL DEFAULT 0,
  FechaAlta datetime
);
CREATE INDEX IX_MA_CLIENTES_Razon_Social ON MA_CLIENTES (Razon_Social);
CREATE VIEW VT_CLIENTES AS
  SELECT Codigo AS CODIGO, Razon_Social AS RAZON_SOCIAL, Contacto AS CONTACTO, Domicilio AS DOMICILIO,
         Localidad AS LOCALIDAD, Zona AS ZONA, Telefono AS TELEFONO, Cuit AS CUIT, CondIva AS CONDIVA,
         IdVendedor AS IDVENDEDOR, Dada_De_Baja
  FROM MA_CLIENTES;

CREATE TABLE MA_PROVEEDORES (
  Codigo varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Razon_Social varchar(60) COLLATE NOCASE NOT NULL,
  Contacto varchar(50) COLLATE NOCASE,
  Domicilio varchar(60) COLLATE NOCASE,
  Localidad varchar(40) COLLATE NOCASE,
  Telefono varchar(30),
  Cuit varchar(13),
  Dada_De_Baja bit NOT NULL DEFAULT 0
);
CREATE VIEW VT_PROVEEDORES AS
  SELECT Codigo AS CODIGO, Razon_Social AS RAZON_SOCIAL, Contacto AS CONTACTO, Domicilio AS DOMICILIO,
         Localidad AS LOCALIDAD, Telefono AS TELEFONO, Cuit AS CUIT, Dada_De_Baja
  FROM MA_PROVEEDORES;

CREATE TABLE MA_CONTACTOS (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Codigo varchar(10) COLLATE NOCASE,
  Nombre_y_Apellido varchar(60) COLLATE NOCASE NOT NULL,
  Domicilio varchar(60) COLLATE NOCASE,
  Localidad varchar(40) COLLATE NOCASE,
  Telefono varchar(30)
);

-- Document types of the suite; the sales ones are the delivery screen's list.
CREATE TABLE TA_CPTE (
  CODIGO varchar(4) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) COLLATE NOCASE NOT NULL,
  SISTEMA varchar(10) COLLATE NOCASE NOT NULL,
  LETRA char(1) COLLATE NOCASE,
  SIGNO smallint NOT NULL DEFAULT 1
);
CREATE VIEW V_TA_Cpte AS SELECT CODIGO, DESCRIPCION, SISTEMA, LETRA, SIGNO FROM TA_CPTE;
CREATE VIEW Vt_TA_CPTE AS SELECT SISTEMA, CODIGO, DESCRIPCION, LETRA, SIGNO FROM TA_CPTE WHERE SISTEMA = 'VENTAS';

-- Article families, nested by code length (01, 0101, 010101).
CREATE TABLE TA_FAMILIAS (
  IdFamilia varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_FAMILIAS AS SELECT IdFamilia, Descripcion FROM TA_FAMILIAS;
CREATE VIEW SS_V_TA_FAMILIAS AS SELECT IdFamilia, Descripcion FROM TA_FAMILIAS;

CREATE TABLE TA_Rubros (
  IDRubro varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_Rubros AS SELECT IDRubro, DESCRIPCION FROM TA_Rubros;

CREATE TABLE TA_UNIDAD (
  IDUnidad varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_Unidad AS SELECT IDUnidad, DESCRIPCION FROM TA_UNIDAD;

CREATE TABLE TA_TipoArticulo (
  IDTIPO varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_TipoArticulo AS SELECT IDTIPO, DESCRIPCION FROM TA_TipoArticulo;

-- Articles: codes filled to 25, stock, reorder point and four price lists.
CREATE TABLE MA_ARTICULOS (
  IDARTICULO varchar(25) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) COLLATE NOCASE NOT NULL,
  IdFamilia varchar(10) COLLATE NOCASE,
  IDRubro varchar(10) COLLATE NOCASE,
  IDUnidad varchar(10) COLLATE NOCASE,
  IDTIPO varchar(10) COLLATE NOCASE,
  Marca varchar(30) COLLATE NOCASE,
  CodigoBarra varchar(20),
  Peso decimal(18,3) NOT NULL DEFAULT 0,
  Volumen decimal(18,4) NOT NULL DEFAULT 0,
  Stock decimal(18,2) NOT NULL DEFAULT 0,
  PUNTOPEDIDO decimal(18,2) NOT NULL DEFAULT 0,
  Costo money NOT NULL DEFAULT 0,
  PRECIO1 money NOT NULL DEFAULT 0,
  PRECIO2 money NOT NULL DEFAULT 0,
  PRECIO3 money NOT NULL DEFAULT 0,
  PRECIO4 money NOT NULL DEFAULT 0,
  SUSPENDIDO bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_MA_ARTICULOS_DESCRIPCION ON MA_ARTICULOS (DESCRIPCION);
CREATE VIEW V_MA_ARTICULOS AS
  SELECT IDARTICULO, DESCRIPCION, IdFamilia, Marca, Stock, PUNTOPEDIDO, PRECIO1, PRECIO2, PRECIO3, PRECIO4,
         SUSPENDIDO
  FROM MA_ARTICULOS;
CREATE VIEW VT_MA_ARTICULOS AS
  SELECT a.IDARTICULO, a.DESCRIPCION, a.IdFamilia, f.Descripcion AS Familia, a.Marca, a.Stock, a.PUNTOPEDIDO,
         a.PRECIO1, a.PRECIO2, a.PRECIO3, a.PRECIO4, a.SUSPENDIDO
  FROM MA_ARTICULOS a LEFT JOIN TA_FAMILIAS f ON f.IdFamilia = a.IdFamilia;
CREATE VIEW STK_MA_ARTICULOS AS
  SELECT IDARTICULO, DESCRIPCION, IdFamilia, Stock, PUNTOPEDIDO, SUSPENDIDO FROM MA_ARTICULOS;

-- Stock shortages reported from the article lists.
CREATE TABLE MV_FALTANTES (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  FechaHora datetime NOT NULL,
  IdArticulo varchar(25) COLLATE NOCASE NOT NULL,
  Descripcion varchar(100),
  Usuario varchar(50) COLLATE NOCASE
);
CREATE VIEW V_MV_FALTANTES AS SELECT Id, FechaHora, IdArticulo, Descripcion, Usuario FROM MV_FALTANTES;
CREATE TRIGGER TR_V_MV_FALTANTES_INSERT INSTEAD OF INSERT ON V_MV_FALTANTES
BEGIN
  INSERT INTO MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario)
  VALUES (NEW.FechaHora, NEW.IdArticulo, NEW.Descripcion, NEW.Usuario);
END;

-- Sales documents. The customer's name and address are kept as printed on the document.
CREATE TABLE MV_CPTE (
  TC varchar(4) COLLATE NOCASE NOT NULL,
  IdComprobante varchar(13) COLLATE NOCASE NOT NULL,
  Sucursal char(4) COLLATE NOCASE NOT NULL,
  Numero char(8) COLLATE NOCASE NOT NULL,
  Letra char(1) COLLATE NOCASE NOT NULL,
  Fecha datetime NOT NULL,
  Cuenta varchar(10) COLLATE NOCASE NOT NULL,
  Nombre varchar(60) COLLATE NOCASE,
  Domicilio varchar(60) COLLATE NOCASE,
  Localidad varchar(40) COLLATE NOCASE,
  Zona varchar(7) COLLATE NOCASE,
  CondIva varchar(2) COLLATE NOCASE,
  IdVendedor varchar(4) COLLATE NOCASE,
  IdCaja varchar(4) COLLATE NOCASE,
  Neto money NOT NULL DEFAULT 0,
  Iva money NOT NULL DEFAULT 0,
  Importe money NOT NULL DEFAULT 0,
  Kg decimal(18,2) NOT NULL DEFAULT 0,
  BL int NOT NULL DEFAULT 0,
  M3 decimal(18,3) NOT NULL DEFAULT 0,
  FechaEntCpte datetime,
  fechaentrega datetime,
  PRIMARY KEY (TC, IdComprobante)
);

CREATE VIEW V_MV_CPTE AS
  SELECT TC, IdComprobante, Fecha, Cuenta, Nombre, Domicilio, Localidad, Zona, CondIva, IdVendedor, IdCaja,
         Neto, Iva, Importe, Kg, BL, M3, FechaEntCpte, fechaentrega
  FROM MV_CPTE;
-- The delivery screen writes FechaEntCpte and fechaentrega through the view.
CREATE TRIGGER TR_V_MV_CPTE_UPDATE INSTEAD OF UPDATE ON V_MV_CPTE
BEGIN
  UPDATE MV_CPTE SET
    Fecha = NEW.Fecha, Cuenta = NEW.Cuenta, Nombre = NEW.Nombre, Domicilio = NEW.Domicilio,
    Localidad = NEW.Localidad, Zona = NEW.Zona, CondIva = NEW.CondIva, IdVendedor = NEW.IdVendedor,
    IdCaja = NEW.IdCaja, Neto = NEW.Neto, Iva = NEW.Iva, Importe = NEW.Importe, Kg = NEW.Kg, BL = NEW.BL,
    M3 = NEW.M3, FechaEntCpte = NEW.FechaEntCpte, fechaentrega = NEW.fechaentrega
  WHERE TC = OLD.TC AND IdComprobante = OLD.IdComprobante;
END;

-- Document lines.
CREATE TABLE MV_CPTEINSUMOS (
  TC varchar(4) COLLATE NOCASE NOT NULL,
  IdComprobante varchar(13) COLLATE NOCASE NOT NULL,
  Renglon smallint NOT NULL,
  IdArticulo varchar(25) COLLATE NOCASE NOT NULL,
  Descripcion varchar(100) COLLATE NOCASE,
  Cantidad decimal(18,2) NOT NULL DEFAULT 0,
  Precio money NOT NULL DEFAULT 0,
  Bonificacion decimal(5,2) NOT NULL DEFAULT 0,
  Importe money NOT NULL DEFAULT 0,
  PRIMARY KEY (TC, IdComprobante, Renglon)
);
CREATE VIEW V_mv_CpteInsumos AS
  SELECT TC AS tc, IdComprobante AS idcomprobante, Renglon, IdArticulo, Descripcion, Cantidad, Precio,
         Bonificacion, Importe
  FROM MV_CPTEINSUMOS;

-- Chart of accounts, nested by code length; the journal's accounts; cost centres.
CREATE TABLE MA_CUENTAS (
  CODIGO varchar(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL,
  Imputable bit NOT NULL DEFAULT 0,
  Nivel smallint NOT NULL DEFAULT 1
);
CREATE VIEW SS_MA_CUENTAS AS SELECT CODIGO, DESCRIPCION, Imputable, Nivel FROM MA_CUENTAS;
CREATE VIEW AC_CUENTASDIARIO AS SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE Imputable = 1;
CREATE VIEW SS_AC_CUENTASDIARIO AS SELECT CODIGO, DESCRIPCION FROM AC_CUENTASDIARIO;

CREATE TABLE TA_CCOSTO (
  CODIGO varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE AC_CUENTASDIARIO_CCOSTO (
  CODIGO varchar(20) COLLATE NOCASE NOT NULL,
  CCOSTO varchar(10) COLLATE NOCASE NOT NULL,
  Porcentaje decimal(5,2) NOT NULL DEFAULT 100,
  PRIMARY KEY (CODIGO, CCOSTO)
);
CREATE VIEW SS_AC_CUENTAS_DIARIO_CCOSTO AS SELECT CODIGO, CCOSTO, Porcentaje FROM AC_CUENTASDIARIO_CCOSTO;

-- Accounting entry of each document; sucursal + numero + letra is the document number, idcajas
-- the register it was booked through (numeric, so an unquoted comparison behaves as on the server).
CREATE TABLE mv_asientos (
  IdAsiento INTEGER PRIMARY KEY AUTOINCREMENT,
  FechaAsiento datetime NOT NULL,
  tc varchar(4) COLLATE NOCASE NOT NULL,
  sucursal char(4) COLLATE NOCASE NOT NULL,
  numero char(8) COLLATE NOCASE NOT NULL,
  letra char(1) COLLATE NOCASE NOT NULL,
  idcajas int NOT NULL,
  Concepto varchar(100),
  CuentaDebe varchar(20) COLLATE NOCASE,
  CuentaHaber varchar(20) COLLATE NOCASE,
  Monto money NOT NULL DEFAULT 0
);
CREATE VIEW SS_MV_ASIENTOS AS
  SELECT IdAsiento, FechaAsiento, tc, sucursal, numero, letra, idcajas, Concepto, CuentaDebe, CuentaHaber, Monto
  FROM mv_asientos;

-- Warehouse positions, nested by code length.
CREATE TABLE MA_POSICIONES (
  IDPOSICION varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL,
  IdDeposito varchar(4) COLLATE NOCASE
);

CREATE TABLE MV_EJERCICIOS (
  PERIODO int NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) COLLATE NOCASE NOT NULL,
  FechaDesde datetime,
  FechaHasta datetime,
  Cerrado bit NOT NULL DEFAULT 0
);

-- Price lists, drivers, vehicles, deliveries.
CREATE TABLE MA_PRECIOSCAB (
  IDLISTA varchar(4) COLLATE NOCASE NOT NULL PRIMARY KEY,
  NOMBRE varchar(50) COLLATE NOCASE NOT NULL,
  Moneda varchar(3)
);
CREATE VIEW V_MA_PRECIOSCAB AS SELECT IDLISTA, NOMBRE, Moneda FROM MA_PRECIOSCAB;

CREATE TABLE MA_CHOFERES (
  CODIGO varchar(4) COLLATE NOCASE NOT NULL PRIMARY KEY,
  APELLIDO varchar(40) COLLATE NOCASE NOT NULL,
  NOMBRES varchar(40) COLLATE NOCASE,
  Licencia varchar(20)
);
CREATE TABLE MA_MODELOS (
  NOMBRE varchar(50) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Marca varchar(30) COLLATE NOCASE
);
CREATE TABLE MA_VEHICULOS (
  PATENTE varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  MODELO varchar(50) COLLATE NOCASE,
  Anio smallint,
  IdChofer varchar(4) COLLATE NOCASE
);
CREATE TABLE MA_DESTINATARIOS (
  CODIGO varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  NOMBRE varchar(60) COLLATE NOCASE NOT NULL,
  Domicilio varchar(60) COLLATE NOCASE,
  Localidad varchar(40) COLLATE NOCASE
);
CREATE TABLE MV_REPARTO (
  IDREPARTO int NOT NULL PRIMARY KEY,
  IDCOMPLEMENTO varchar(20) COLLATE NOCASE,
  FECHA datetime NOT NULL,
  IdChofer varchar(4) COLLATE NOCASE,
  PATENTE varchar(10) COLLATE NOCASE
);
CREATE VIEW V_MV_REPARTO AS SELECT IDREPARTO, IDCOMPLEMENTO, FECHA, IdChofer, PATENTE FROM MV_REPARTO;

-- Technicians, service tasks and maintenance plans.
CREATE TABLE TA_TECNICOS (
  IDTECNICO varchar(4) COLLATE NOCASE NOT NULL PRIMARY KEY,
  NOMBRE varchar(50) COLLATE NOCASE NOT NULL,
  Telefono varchar(30)
);
CREATE VIEW V_TA_TECNICOS AS SELECT NOMBRE, IDTECNICO, Telefono FROM TA_TECNICOS;
CREATE TABLE TA_TAREASSERVICIO (
  IdTarea varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_Tareas AS SELECT Descripcion, IdTarea FROM TA_TAREASSERVICIO;
CREATE TABLE MA_MANTENIMIENTOS (
  CODIGO varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL,
  Frecuencia int
);
CREATE VIEW V_MA_MANTENIMIENTOS AS SELECT DESCRIPCION, CODIGO, Frecuencia FROM MA_MANTENIMIENTOS;

-- Small code tables reached through the generic lookup.
CREATE TABLE TA_RETENCIONES (
  IdRetencion varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL,
  Porcentaje decimal(5,2) NOT NULL DEFAULT 0
);
CREATE VIEW V_TA_RETENCIONES AS SELECT IdRetencion, Descripcion, Porcentaje FROM TA_RETENCIONES;
CREATE TABLE TA_BANCOS (
  IDBanco varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_Bancos AS SELECT IDBanco, DESCRIPCION FROM TA_BANCOS;
CREATE TABLE TA_MOTIVOVTA (
  IDMotivoVta varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_MotivoVta AS SELECT IDMotivoVta, DESCRIPCION FROM TA_MOTIVOVTA;
CREATE TABLE TA_MOTIVOCPRA (
  IDMotivoCpra varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_MotivoCpra AS SELECT IDMotivoCpra, DESCRIPCION FROM TA_MOTIVOCPRA;
CREATE TABLE TA_MotivoStock (
  IDMotivoStock varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_MotivoStock AS SELECT IDMotivoStock, DESCRIPCION FROM TA_MotivoStock;
CREATE TABLE TA_CPRA_VTA (
  IDCOND_CPRA_VTA varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL,
  Dias int NOT NULL DEFAULT 0
);
CREATE VIEW V_TA_CPRA_VTA AS SELECT IDCOND_CPRA_VTA, DESCRIPCION, Dias FROM TA_CPRA_VTA;
CREATE TABLE TA_Categoria (
  IDCategoria varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_CATEGORIA AS SELECT IDCategoria, DESCRIPCION FROM TA_Categoria;
CREATE TABLE TA_DESTINO (
  IDDESTINO varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_DESTINO AS SELECT IDDESTINO, DESCRIPCION FROM TA_DESTINO;
CREATE TABLE TA_ORIGEN (
  IDORIGEN varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL
);
CREATE VIEW V_TA_ORIGEN AS SELECT IDORIGEN, DESCRIPCION FROM TA_ORIGEN;

-- Personnel tables.
CREATE TABLE P_TA_NIVELESTUDIO (
  IDNIVELESTUDIO varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_CONOCIMIENTOS (
  IDCONOCIMIENTO varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_Categorizacion (
  IDCategorizacion varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_CentroMedico (
  IDCentroMedico varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_FormasDePago (
  IDFormasDePago varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_MA_Empresas (
  IDEmpresa varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  NombreEmpresa varchar(60) COLLATE NOCASE NOT NULL,
  Cuit varchar(13)
);
CREATE TABLE P_TA_ZONARESIDENCIA (
  IDZONARESIDENCIA varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_ObraSocial (
  IDObraSocial varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_MotivoEgreso (
  IDMotivoEgreso varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_Grupos (
  IDGrupo varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_EstadoBusqueda (
  IDEstadoBusqueda varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_Areas (
  IDAreas varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_IDIOMAS (
  IDIDIOMA varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_TITULOs (
  IDTITULO varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_ESTADOPOSTULANTE (
  IDESTADOPOSTULANTE varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_Parentesco (
  IDParentesco varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_EstadoCivil (
  IDEstadoCivil varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_SINDICATOS (
  IdSindicato varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_TA_Funciones (
  IDFunciones varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(60) COLLATE NOCASE NOT NULL
);
CREATE TABLE P_MA_Clientes (
  IDCLIENTE varchar(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  RAZON_SOCIAL varchar(60) COLLATE NOCASE NOT NULL
);
)sql";

// The documents' own indexes, made once the documents are in: building an index from the rows is far
// cheaper than keeping it up to date through a million inserts.
const char kDocumentIndexes[] = R"(
CREATE INDEX IX_MV_CPTE_Fecha ON MV_CPTE (Fecha);
CREATE INDEX IX_MV_CPTE_Cuenta ON MV_CPTE (Cuenta);
CREATE INDEX IX_MV_CPTE_IdVendedor ON MV_CPTE (IdVendedor);
CREATE INDEX IX_MV_CPTEINSUMOS_IdArticulo ON MV_CPTEINSUMOS (IdArticulo);
CREATE UNIQUE INDEX UX_mv_asientos_comprobante ON mv_asientos (tc, sucursal, numero, letra);
CREATE INDEX IX_mv_asientos_idcajas ON mv_asientos (idcajas);
)";

// The statistics database gets exactly the same TA_CONFIGURACION table as the company database and
// nothing else. That table must exist before WriteStatisticsSettings inserts its TimeOut row. The
// script holds a single CREATE TABLE statement ending in ";\n".
const char kStatistics[] = ZDLV_SETTINGS_TABLE;

#undef ZDLV_SETTINGS_TABLE

}  // namespace

// Returns the whole company script with the settings table first. None of its statements uses IF
// NOT EXISTS, so it must run on an empty file: a second run stops at the first object that already
// exists. It must also run before the master data, the settings and the documents are written,
// because all of them insert into tables that only this script creates.
const char *CompanySchemaSql() {
  return kCompany;
}
// Meant for after the documents, their lines and their journal entries are in.
// UX_mv_asientos_comprobante is unique, so if any two entries share tc, sucursal, numero and
// letra, this CREATE fails and duplicates surface here instead of at each insert. Like the company
// script it has no IF NOT EXISTS, so it runs only once per file, and it needs MV_CPTE,
// MV_CPTEINSUMOS and mv_asientos to exist already.
const char *DocumentIndexesSql() {
  return kDocumentIndexes;
}
// Returns only the settings table DDL, which is all the statistics file gets.
const char *StatisticsSchemaSql() {
  return kStatistics;
}

}  // namespace demo

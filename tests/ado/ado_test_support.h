#pragma once
#include <QString>
#include <functional>

#include "runtime_error.h"

// A small company database: two sellers, two documents, a view over both with an INSTEAD OF
// UPDATE trigger (a view has no key, so updates through it are located by their values).
inline constexpr char kCompanySchema[] = R"(
CREATE TABLE Vendedores (Id integer PRIMARY KEY, Nombre varchar(30) NOT NULL COLLATE NOCASE, Codigo char(4) UNIQUE);
CREATE TABLE Documentos (Numero int PRIMARY KEY, Vendedor int REFERENCES Vendedores(Id),
                         Importe money CHECK (Importe >= 0), Fecha datetime, Entregado bit NOT NULL DEFAULT 0,
                         Obs text);
INSERT INTO Vendedores VALUES (1, 'Ana', '   1'), (2, 'Luis', '   2');
INSERT INTO Documentos VALUES (10, 1, 100.5, '2024-02-01 00:00:00', 0, NULL),
                              (11, 2, 20, '2024-02-03 10:15:00', 1, 'x');
CREATE VIEW V_Documentos AS
  SELECT d.Numero, d.Importe, v.Nombre FROM Documentos d JOIN Vendedores v ON v.Id = d.Vendedor;
CREATE TRIGGER V_Documentos_upd INSTEAD OF UPDATE ON V_Documentos
  BEGIN UPDATE Documentos SET Importe = NEW.Importe WHERE Numero = OLD.Numero; END;
)";

// Writes a fresh database file <program dir>/<name>.db holding what `sql` creates, the way the
// demo generator does; the embedded provider itself never creates a file.
void CreateDatabase(const QString &name, const char *sql);

// Runs `sql` on a database file with SQLite alone, outside the provider.
void RunRaw(const QString &name, const char *sql);

// The single value `sql` gives, read with SQLite alone, as text ("NULL" for Null).
QString QueryRaw(const QString &name, const char *sql);

// The run-time error `statement` raises; a test failure when it raises none.
runtime::RuntimeError RaisedBy(const std::function<void()> &statement);

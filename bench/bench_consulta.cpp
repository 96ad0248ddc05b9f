// consulta: the customer picker over a demo database of N customers. Opening the picker (statement,
// columns, rows, sort, widths) against its floor, the same SELECT read straight from the file by
// zdlv-floor-select; then the incremental find as the operator types the first letters of customers
// spread over the list.
#include <sqlite3.h>

#include <QComboBox>
#include <QDate>
#include <algorithm>
#include <cstdio>

#include "bench_commands.h"
#include "bench_demo.h"
#include "bench_opening.h"
#include "bench_process.h"
#include "bench_timing.h"
#include "consulta_sql.h"
#include "lib_frm_cons3.h"
#include "list_view.h"
#include "lookup_catalogue.h"
#include "startup.h"

namespace bench {

int Consulta(const QStringList &args, Table &table) {
  const long long n = IntOption(args, QStringLiteral("--clientes"), 50000);
  if (n <= 0 || n > 1'000'000) {
    std::fprintf(stderr, "--clientes N: un numero positivo hasta 1000000\n");
    return 2;
  }
  const Opening opening("consulta", args, {.documentos = 100, .vueltas = 3, .clientes = int(n)});
  if (!opening.ok()) return 2;
  QString cadena;
  shell::IniciarAplicacion(false, kDemoParams, cadena, 3);
  // The customer entry of the default catalogue, with room for every customer.
  shell::MascaraConsulta clientes;
  for (const shell::MascaraConsulta &m : shell::CatalogoPorDefecto())
    if (m.Tabla == QLatin1String("VT_CLIENTES")) clientes = m;
  const QString sql = lookup::SentenciaDesdeCatalogo(clientes, int(n) + 1000, {}, {}).sql;
  const QString floorSql = opening.path(QStringLiteral("consulta.sql"));
  if (!WriteAdapted(opening.file(), sql, floorSql)) return 1;
  const QStringList floor = {Beside(QStringLiteral("zdlv-floor-select")), opening.file(), floorSql};
  const QString out = opening.path(QStringLiteral("piso.txt"));

  long listed = 0, floorRows = -1;
  const std::vector<Sample> medians =
      InterleavedMedians(opening.vueltas(), {
                                                [&] {
                                                  lookup::Lib_FrmCons3 picker;
                                                  picker.SQL = sql;
                                                  const Sample ms = Measure([&] {
                                                    picker.Form_Load();
                                                    picker.show();
                                                  });
                                                  listed = picker.ListView1->Count();
                                                  return ms;
                                                },
                                                [&] {
                                                  const ProcessRun run = RunProcess(floor, out);
                                                  floorRows = run.ok ? run.rows : -1;
                                                  return run.work();
                                                },
                                            });

  // Twenty customers spread over the list, their first eight letters typed one by one.
  std::vector<double> keys;
  int misses = 0;
  {
    lookup::Lib_FrmCons3 picker;
    picker.SQL = sql;
    picker.Form_Load();
    picker.show();
    QComboBox *caja = picker.CmbSearch.at(0);
    for (int k = 0; k < 20 && listed > 0; ++k) {
      const int target = int((long long)(listed - 1) * k / 19);
      const QString name = picker.ListView1->Text(target);
      caja->setEditText(QString());
      for (int len = 1; len <= std::min<qsizetype>(8, name.size()); ++len)
        keys.push_back(TimeMs([&] { caja->setEditText(name.left(len)); }));
      const int sel = picker.ListView1->SelectedItem();
      if (sel < 0 || !picker.ListView1->Text(sel).startsWith(name.left(8), Qt::CaseInsensitive)) ++misses;
    }
    picker.hide();
  }
  table.Add({QStringLiteral("consulta: abrir, %1 clientes").arg(listed), medians[0], medians[1]});
  table.Add({QStringLiteral("consulta: busqueda por tecla (%1)").arg(keys.size()), Median(keys)});
  if (listed != floorRows || misses > 0 || opening.dialogs() > 0) {
    std::fprintf(stderr, "consulta: resultados distintos: selector %ld, piso %ld, busquedas fallidas %d\n",
                 listed, floorRows, misses);
    return 1;
  }
  return 0;
}

}  // namespace bench

// consulta: the customer picker over a demo database of N customers. Opening the picker (statement,
// columns, rows, sort, widths) against the same SELECT read straight from SQLite, then the
// incremental find as the operator types the first letters of customers spread over the list.
#include <sqlite3.h>

#include <QComboBox>
#include <QDate>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench_commands.h"
#include "bench_demo.h"
#include "bench_dialogs.h"
#include "bench_timing.h"
#include "consulta_sql.h"
#include "lib_frm_cons3.h"
#include "list_view.h"
#include "lookup_catalogue.h"
#include "startup.h"
#include "tsql_adapter.h"

namespace bench {

int Consulta(const QStringList &args) {
  const long long n = IntOption(args, QStringLiteral("--clientes"), 50000);
  if (n <= 0 || n > 1'000'000) {
    std::fprintf(stderr, "--clientes N: un numero positivo hasta 1000000\n");
    return 2;
  }
  QTemporaryDir dir;
  QString file;
  const double createMs = TimeMs([&] {
    file = CreateDemoIn(dir, {.documentos = 100, .clientes = int(n), .hoy = QDate::currentDate()});
  });
  if (file.isEmpty()) return 1;

  UnattendedRun dialogs;
  int exitCode = 0;
  {
    QString cadena;
    shell::IniciarAplicacion(false, kDemoParams, cadena, 3);
    // The customer entry of the default catalogue, with room for every customer.
    shell::MascaraConsulta clientes;
    for (const shell::MascaraConsulta &m : shell::CatalogoPorDefecto())
      if (m.Tabla == QLatin1String("VT_CLIENTES")) clientes = m;
    const QString sql = lookup::SentenciaDesdeCatalogo(clientes, int(n) + 1000, {}, {}).sql;

    double open = 0, raw = 0;
    long rawRows = 0;
    std::vector<double> keys;
    long listed = 0;
    int misses = 0;
    const int rounds = n <= 100000 ? 3 : 1;
    for (int r = 0; r < rounds; ++r) {
      lookup::Lib_FrmCons3 picker;
      picker.SQL = sql;
      const double o = TimeMs([&] {
        picker.Form_Load();
        picker.show();
      });
      const double s = TimeMs([&] { rawRows = RawSelectRows(file, sql); });
      open = r == 0 ? o : std::min(open, o);
      raw = r == 0 ? s : std::min(raw, s);
      listed = picker.ListView1->Count();
      if (r + 1 < rounds) continue;

      // Twenty customers spread over the list, their first eight letters typed one by one.
      QComboBox *caja = picker.CmbSearch.at(0);
      for (int k = 0; k < 20 && listed > 0; ++k) {
        const int target = int((long long)(listed - 1) * k / 19);
        const QString name = picker.ListView1->Text(target);
        caja->setEditText(QString());
        for (int len = 1; len <= std::min<qsizetype>(8, name.size()); ++len) {
          keys.push_back(TimeMs([&] { caja->setEditText(name.left(len)); }));
        }
        const int sel = picker.ListView1->SelectedItem();
        if (sel < 0 || !picker.ListView1->Text(sel).startsWith(name.left(8), Qt::CaseInsensitive)) ++misses;
      }
      picker.hide();
    }
    double sum = 0, worst = 0;
    for (double k : keys) {
      sum += k;
      worst = std::max(worst, k);
    }
    std::printf("consulta: %lld clientes en la base (creada en %.1f s), %ld en el selector\n", n,
                createMs / 1000, listed);
    PrintRow("abrir el selector de clientes", open);
    PrintRow("  contra el SELECT en SQLite", open, raw);
    std::printf("  %-34s %10.2f ms (peor %.2f ms, %zu teclas)\n", "busqueda por tecla, promedio",
                keys.empty() ? 0.0 : sum / double(keys.size()), worst, keys.size());
    std::printf("  %-34s %10.1f MiB\n", "memoria residente", ResidentMiB());
    if (listed != rawRows || misses > 0 || dialogs.shown > 0) {
      std::fprintf(stderr,
                   "resultados distintos: selector %ld, SQLite %ld, busquedas fallidas %d, dialogos %d\n",
                   listed, rawRows, misses, dialogs.shown);
      exitCode = 1;
    }
  }
  return exitCode;
}

}  // namespace bench

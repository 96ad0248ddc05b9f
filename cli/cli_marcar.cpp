// marcar / desmarcar: the documents a key file names, matched as the scan box matches them against
// every document of v_mv_cpte, saved by the screen's own save in one transaction. Nothing of the save
// is kept when a write fails: nobody is there to choose what to keep.
#include <QFile>
#include <QSet>
#include <QTextStream>

#include "ado_constants.h"
#include "cli_session.h"
#include "cli_verbs.h"
#include "db_dll.h"
#include "delivery_save.h"
#include "document_columns.h"
#include "list_model.h"
#include "recordset.h"
#include "scan_to_tick.h"
#include "utility.h"
#include "variant_util.h"

namespace cli {

namespace {

using delivery::DocumentKey;

// The keys of the file (or standard input), one a line, blank lines left out.
bool ReadKeys(const QString &archivo, QStringList &keys, std::FILE *err) {
  const bool entrada = archivo == QLatin1String("-");
  QFile file(entrada ? QString() : archivo);
  if (!(entrada ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly))) {
    Say(err, QStringLiteral("no se puede leer el archivo \"%1\"").arg(archivo));
    return false;
  }
  keys = KeysOfText(file.readAll());
  return true;
}

// Every document with its stamp, as a list the scan index reads: tick column, TC, number.
bool ReadDocuments(ui::ListModel &model, QList<bool> &entregado) {
  db::DB_Dll &cnn = db::SharedConnection();
  QString sql = QStringLiteral("select tc, idcomprobante, fechaentcpte from v_mv_cpte");
  db::RecordsetPtr rs;
  cnn.AbrirRecordset(sql, rs, cnn.gCnn(), 0, 1, -1, true);
  if (!rs || rs->State() == ado::adStateClosed) return false;
  QList<QStringList> rows;
  for (; !rs->Eof(); rs->MoveNext()) {
    ado::Fields &fields = rs->Fields();
    rows.append({QString(), runtime::TextOf(maker::FieldValue(fields.Item(0).Value())),
                 runtime::TextOf(maker::FieldValue(fields.Item(1).Value()))});
    entregado.append(!runtime::IsNull(fields.Item(2).Value()));
  }
  cnn.CierraRecordset(rs);
  for (int i = 0; i < delivery::kDocumentColumnCount; ++i) model.addColumn(QString());
  model.appendRows(std::move(rows));
  return true;
}

QString Name(const DocumentKey &doc) {
  return doc.tc.trimmed() + QLatin1Char(' ') + doc.idComprobante.trimmed();
}

}  // namespace

int Marcar(const Invocation &inv, std::FILE *out, std::FILE *err) {
  const bool desmarcar = inv.verb == Verb::Desmarcar;
  QStringList keys;
  if (!ReadKeys(inv.archivo, keys, err)) return kBadInput;

  Session session(err);
  if (!session.open(inv.parametros)) return kDatabaseError;
  ui::ListModel model;
  QList<bool> entregado;
  if (!ReadDocumentsOrSay(err, [&] { return ReadDocuments(model, entregado); })) return kDatabaseError;
  delivery::ScanIndex index(&model);

  // Each key to its document; a document named twice counts once.
  QList<DocumentKey> docs, yaHechos;
  QStringList noEncontradas;
  QSet<int> vistos;
  for (const QString &key : keys) {
    const int row = index.find(key);
    if (row == delivery::ScanIndex::kAmbiguous) {
      Say(err,
          QStringLiteral("%1: hay más de un comprobante con ese número; indique tipo y número").arg(key));
      noEncontradas << key;
      continue;
    }
    if (row < 0) {
      Say(err, QStringLiteral("%1: no existe").arg(key));
      noEncontradas << key;
      continue;
    }
    if (vistos.contains(row)) continue;
    vistos.insert(row);
    const DocumentKey doc{model.text(row, delivery::Col(delivery::DocumentColumn::TC)),
                          model.text(row, delivery::Col(delivery::DocumentColumn::IdComprobante))};
    if (entregado[row] != desmarcar)
      yaHechos << doc;
    else
      docs << doc;
  }

  delivery::SaveOptions options;
  options.keepDoneOnLeave = false;
  const delivery::SaveOutcome saved = delivery::SaveDeliveries(
      docs, desmarcar ? delivery::SaveMode::Unmark : delivery::SaveMode::Mark, options);
  if (!docs.isEmpty() && (!saved.committed || saved.lost)) {
    Say(err, desmarcar ? QStringLiteral("la grabación falló: no se desmarcó ningún comprobante")
                       : QStringLiteral("la grabación falló: no se marcó ningún comprobante"));
    return kDatabaseError;
  }
  // Another workstation may have got there between the reading and the save.
  yaHechos += saved.skipped;
  for (const DocumentKey &doc : yaHechos)
    Say(err, Name(doc) + (desmarcar ? QStringLiteral(": no estaba entregado")
                                    : QStringLiteral(": ya estaba entregado")));
  for (const DocumentKey &doc : saved.missing) {
    Say(err, Name(doc) + QStringLiteral(": no existe"));
    noEncontradas << Name(doc);
  }
  const QString resumen =
      desmarcar ? QStringLiteral("desmarcados: %1, no estaban entregados: %2, no encontrados: %3\n")
                : QStringLiteral("marcados: %1, ya entregados: %2, no encontrados: %3\n");
  const QByteArray line =
      resumen.arg(saved.saved.size()).arg(yaHechos.size()).arg(noEncontradas.size()).toUtf8();
  std::fwrite(line.constData(), 1, size_t(line.size()), out);
  std::fflush(out);
  return kDone;
}

}  // namespace cli

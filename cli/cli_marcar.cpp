// marcar / desmarcar: the documents a key file names, each found by its key as the scan box matches
// it against every document of v_mv_cpte, saved by the screen's own save in one transaction. Nothing
// of the save is kept when a write fails: nobody is there to choose what to keep.
#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include "cli_key_lookup.h"
#include "cli_session.h"
#include "cli_verbs.h"
#include "delivery_save.h"
#include "scan_to_tick.h"

namespace cli {

namespace {

using delivery::DocumentKey;

// The keys of the file (or standard input), one a line, blank lines left out. UTF-8, or UTF-16 /
// UTF-32 when the file begins with their byte-order mark.
bool ReadKeys(const QString &archivo, QStringList &keys, std::FILE *err) {
  const bool entrada = archivo == QLatin1String("-");
  QFile file(entrada ? QString() : archivo);
  if (!(entrada ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly))) {
    Say(err, QStringLiteral("no se puede leer el archivo \"%1\"").arg(archivo));
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    Say(err, QStringLiteral("no se puede leer el archivo \"%1\": %2").arg(archivo, file.errorString()));
    return false;
  }
  keys = KeysOfText(bytes);
  return true;
}

QString Name(const DocumentKey &doc) {
  return doc.tc.trimmed() + QLatin1Char(' ') + doc.idComprobante.trimmed();
}

}  // namespace

int Marcar(const Invocation &inv, Session &session, std::FILE *out, std::FILE *err) {
  const bool desmarcar = inv.verb == Verb::Desmarcar;
  QStringList keys;
  if (!ReadKeys(inv.archivo, keys, err)) return kBadInput;

  if (const int opened = session.open(inv.parametros); opened != kDone) return opened;
  // Each key to its document; a document named twice counts once.
  KeyLookup lookup;
  QList<KeyMatch> matches;
  if (!keys.isEmpty() &&
      !ReadDocumentsOrSay(err, [&] { return lookup.prepare() && lookup.find(keys, matches); }))
    return kDatabaseError;
  QList<DocumentKey> docs;
  QStringList noEncontradas;
  QSet<DocumentKey> vistos;
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QString &key = keys[i];
    const KeyMatch &m = matches[i];
    if (m.kind == KeyMatch::Ambiguous) {
      Say(err, QStringLiteral("%1: hay más de un comprobante con ese número; indique tipo y número")
                   .arg(Printable(key)));
      noEncontradas << key;
      continue;
    }
    if (m.kind != KeyMatch::Found) {
      Say(err, QStringLiteral("%1: no existe").arg(Printable(key)));
      noEncontradas << key;
      continue;
    }
    if (vistos.contains(m.doc)) continue;
    vistos.insert(m.doc);
    docs << m.doc;
  }

  delivery::SaveOptions options;
  options.keepDoneOnLeave = false;
  delivery::SaveOutcome saved;
  try {
    saved = delivery::SaveDeliveries(docs, desmarcar ? delivery::SaveMode::Unmark : delivery::SaveMode::Mark,
                                     options);
  } catch (const ProgramEnded &) {
    saved.failed = true;  // the transaction went with the connection: nothing was kept
  }
  if (!docs.isEmpty() && (!saved.committed || saved.lost)) {
    Say(err, desmarcar ? QStringLiteral("la grabación falló: no se desmarcó ningún comprobante")
                       : QStringLiteral("la grabación falló: no se marcó ningún comprobante"));
    return kDatabaseError;
  }
  // The save tells the documents already in the state asked for (or put there by another
  // workstation meanwhile) from those it changed.
  const QList<DocumentKey> &yaHechos = saved.skipped;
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
  return std::fflush(out) == 0 && !std::ferror(out) ? kDone : kDatabaseError;
}

}  // namespace cli

// marcar / desmarcar: the documents a key file names, each found by its key as the scan box matches
// it against every document of v_mv_cpte, saved by the screen's own save in one transaction. Nothing
// of the save is kept when a write fails: nobody is there to choose what to keep.
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include "cli_key_lookup.h"
#include "cli_session.h"
#include "cli_verbs.h"
#include "delivery_save.h"
#include "runtime_error.h"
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
  // A key that begins with exactly one type names that type's document whole: the save finds out
  // whether it is there, and only when it is not is the key looked up as a number alone, inside the
  // save's transaction. The other keys are looked up before the save.
  KeyLookup lookup;
  if (!keys.isEmpty() && !ReadDocumentsOrSay(err, [&] { return lookup.prepare(); })) return kDatabaseError;
  QList<std::optional<DocumentKey>> enteras(keys.size());
  QStringList otras;
  for (qsizetype i = 0; i < keys.size(); ++i)
    if (!(enteras[i] = lookup.wholeKey(keys[i]))) otras << keys[i];
  QList<KeyMatch> buscadas;
  if (!otras.isEmpty() && !ReadDocumentsOrSay(err, [&] { return lookup.find(otras, buscadas); }))
    return kDatabaseError;

  // Each key to its document; a document named twice counts once.
  QList<DocumentKey> docs;
  QStringList noEncontradas;
  QSet<QString> vistos;
  auto repetido = [&vistos](const DocumentKey &doc) {
    const QString clave = delivery::ScanKey(doc.tc) + QLatin1Char(' ') + delivery::ScanKey(doc.idComprobante);
    if (vistos.contains(clave)) return true;
    vistos.insert(clave);
    return false;
  };
  auto noHay = [&](const QString &key, KeyMatch::Kind kind) {
    Say(err, kind == KeyMatch::Ambiguous
                 ? QStringLiteral("%1: hay más de un comprobante con ese número; indique tipo y número")
                       .arg(Printable(key))
                 : QStringLiteral("%1: no existe").arg(Printable(key)));
    noEncontradas << key;
  };
  QHash<DocumentKey, qsizetype> claveDe;  // a whole key's document -> its key
  docs.reserve(keys.size());
  vistos.reserve(keys.size());
  claveDe.reserve(keys.size());
  for (qsizetype i = 0, j = 0; i < keys.size(); ++i) {
    if (enteras[i]) {
      if (!repetido(*enteras[i])) {
        docs << *enteras[i];
        claveDe.insert(*enteras[i], i);
      }
      continue;
    }
    const KeyMatch &m = buscadas[j++];
    if (m.kind != KeyMatch::Found)
      noHay(keys[i], m.kind);
    else if (!repetido(m.doc))
      docs << m.doc;
  }

  delivery::SaveOptions options;
  options.keepDoneOnLeave = false;
  QHash<qsizetype, KeyMatch::Kind> comoNumero;  // whole keys not there, looked up as numbers alone
  QSet<qsizetype> yaNombrados;                  // ... that named a document already named
  options.insteadOfMissing = [&](const DocumentKey &falta) -> std::optional<DocumentKey> {
    const auto at = claveDe.constFind(falta);
    if (at == claveDe.cend()) return std::nullopt;  // looked up before the save, gone since
    QList<KeyMatch> m;
    if (!lookup.find({keys[*at]}, m))
      throw runtime::RuntimeError(runtime::err::Unspecified,
                                  QStringLiteral("No se pudo buscar la clave %1").arg(Printable(keys[*at])));
    comoNumero.insert(*at, m.value(0).kind);
    if (m.value(0).kind != KeyMatch::Found) return std::nullopt;
    if (repetido(m[0].doc)) {
      yaNombrados.insert(*at);
      return std::nullopt;
    }
    return m[0].doc;
  };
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
    const auto at = claveDe.constFind(doc);
    if (at == claveDe.cend()) {
      Say(err, Name(doc) + QStringLiteral(": no existe"));
      noEncontradas << Name(doc);
    } else if (!yaNombrados.contains(*at)) {
      noHay(keys[*at], comoNumero.value(*at, KeyMatch::NotFound));
    }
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

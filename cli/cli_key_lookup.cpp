#include "cli_key_lookup.h"

#include <QHash>

#include "ado_constants.h"
#include "db_dll.h"
#include "recordset.h"
#include "scan_to_tick.h"
#include "sql_literals.h"
#include "utility.h"
#include "variant_util.h"

namespace cli {

namespace {

// Keys per statement: few statements, each well below the many thousands of values SQL Server
// warns against in one IN list.
constexpr qsizetype kBatch = 1000;

QString Text(const QVariant &value) {
  return runtime::TextOf(maker::FieldValue(value));
}

// A control character (a binary file's bytes) is in no document's key, and a NUL would end the
// statement.
bool CanNameADocument(const QString &key) {
  if (key.isEmpty()) return false;
  for (const QChar c : key)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

// The key goes on after the type: the rest may be a document's number under it.
bool Begins(const QString &type, const QString &key) {
  return !type.isEmpty() && type.size() < key.size() && key.startsWith(type);
}

QString QuotedList(const QStringList &values) {
  QString list;
  for (const QString &v : values) {
    if (!list.isEmpty()) list += QLatin1Char(',');
    list += db::QuoteSql(v);
  }
  return list;
}

}  // namespace

bool KeyLookup::prepare() {
  db::DB_Dll &cnn = db::SharedConnection();
  QString sql = QStringLiteral("select distinct tc from v_mv_cpte");
  db::RecordsetPtr rs;
  cnn.AbrirRecordset(sql, rs, cnn.gCnn(), 0, 1, -1, true);
  if (!rs || rs->State() == ado::adStateClosed) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    types_ << Text(rs->Fields().Item(0).Value());
    scanned_ << delivery::ScanKey(types_.last());
  }
  cnn.CierraRecordset(rs);
  allTypes_ = QuotedList(types_);
  return true;
}

bool KeyLookup::find(const QStringList &scanned, QList<KeyMatch> &matches) {
  matches.clear();
  matches.reserve(scanned.size());
  for (qsizetype from = 0; from < scanned.size(); from += kBatch)
    if (!findBatch(scanned.mid(from, kBatch), matches)) return false;
  return true;
}

std::optional<delivery::DocumentKey> KeyLookup::wholeKey(const QString &scanned) const {
  const QString key = delivery::ScanKey(scanned);
  if (!CanNameADocument(key)) return std::nullopt;
  std::optional<delivery::DocumentKey> doc;
  for (qsizetype t = 0; t < types_.size(); ++t) {
    if (!Begins(scanned_[t], key)) continue;
    if (doc) return std::nullopt;  // "F" and "FA" both begin it: the lookup decides
    doc = delivery::DocumentKey{types_[t], key.mid(scanned_[t].size())};
  }
  return doc;
}

bool KeyLookup::findBatch(const QStringList &batch, QList<KeyMatch> &matches) {
  QStringList keys;  // each key's scanned form; empty for one that cannot name a document
  QList<QStringList> rests(types_.size());  // per type, what follows it in the keys it begins
  for (const QString &s : batch) {
    const QString key = delivery::ScanKey(s);
    keys << (CanNameADocument(key) ? key : QString());
    if (keys.last().isEmpty()) continue;
    for (qsizetype t = 0; t < types_.size(); ++t)
      if (Begins(scanned_[t], key)) rests[t] << key.mid(scanned_[t].size());
  }
  // A whole key wins over a number alone, as in the scan box: the numbers are looked up only for
  // the keys no document has whole, which are few when the keys were printed or scanned.
  QHash<QString, KeyMatch> full;                  // type + number -> its first document
  QHash<QString, QPair<int, KeyMatch>> byNumber;  // number -> how many documents have it, one of them
  QStringList wholeTerms;
  for (qsizetype t = 0; t < types_.size(); ++t) {
    if (rests[t].isEmpty()) continue;
    rests[t].removeDuplicates();
    wholeTerms << QStringLiteral("(tc = ") + db::QuoteSql(types_[t]) +
                      QStringLiteral(" and idcomprobante in (") + QuotedList(rests[t]) + QStringLiteral("))");
  }
  if (!wholeTerms.isEmpty() &&
      !readMatches(wholeTerms.join(QStringLiteral(" or ")), [&](const KeyMatch &m, const QString &number) {
        const QString whole = delivery::ScanKey(m.doc.tc) + number;
        if (!full.contains(whole)) full.insert(whole, m);  // the first when a key is there twice
      }))
    return false;
  QStringList numbers;
  for (const QString &key : keys)
    if (!key.isEmpty() && !full.contains(key)) numbers << key;
  if (!numbers.isEmpty() && !types_.isEmpty()) {
    numbers.removeDuplicates();
    const QString where = QStringLiteral("tc in (") + allTypes_ + QStringLiteral(") and idcomprobante in (") +
                          QuotedList(numbers) + QStringLiteral(")");
    if (!readMatches(where, [&](const KeyMatch &m, const QString &number) {
          auto &seen = byNumber[number];
          if (++seen.first == 1) seen.second = m;
        }))
      return false;
  }
  for (const QString &key : keys) {
    KeyMatch m;
    if (const auto f = full.constFind(key); !key.isEmpty() && f != full.cend()) {
      m = *f;
    } else if (const auto n = byNumber.constFind(key); !key.isEmpty() && n != byNumber.cend()) {
      if (n->first > 1)
        m.kind = KeyMatch::Ambiguous;
      else
        m = n->second;
    }
    matches << m;
  }
  return true;
}

bool KeyLookup::readMatches(const QString &where,
                            const std::function<void(const KeyMatch &, const QString &)> &take) {
  QString sql = QStringLiteral("select tc, idcomprobante from v_mv_cpte where ") + where;
  return db::SharedConnection().RecorrerConsulta(sql,
                                                 [&](const QList<ado::Column> &, const QList<QVariant> &row) {
                                                   KeyMatch m;
                                                   m.kind = KeyMatch::Found;
                                                   m.doc = {Text(row.value(0)), Text(row.value(1))};
                                                   take(m, delivery::ScanKey(m.doc.idComprobante));
                                                 });
}

}  // namespace cli

#include "tsql_adapter.h"

#include "adapter.h"

namespace ado::embedded {

QString AdaptTsql(const QString &sql, DateColumns *dates) {
  // A save's UPDATE first: it nearly always has a date to convert, which the quick scan would only
  // find at its end. Either answers as the full adaptation does, so the order changes no text.
  if (auto plain = AdaptPlainUpdate(sql, dates)) return *plain;
  if (NeedsNoAdaptation(sql, dates)) return sql;
  return AdaptTsqlFully(sql, dates);
}

QString AdaptTsqlFully(const QString &sql, DateColumns *dates) {
  auto tokens = sql::Tokenize(sql);
  if (!tokens) return sql;
  return adapt::Adapter(std::move(*tokens), dates).run().value_or(sql);
}

}  // namespace ado::embedded

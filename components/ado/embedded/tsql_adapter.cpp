#include "tsql_adapter.h"

#include "adapter.h"

namespace ado::embedded {

QString AdaptTsql(const QString &sql, DateColumns *dates) {
  if (NeedsNoAdaptation(sql, dates)) return sql;
  if (auto plain = AdaptPlainUpdate(sql, dates)) return *plain;
  return AdaptTsqlFully(sql, dates);
}

QString AdaptTsqlFully(const QString &sql, DateColumns *dates) {
  auto tokens = sql::Tokenize(sql);
  if (!tokens) return sql;
  return adapt::Adapter(std::move(*tokens), dates).run().value_or(sql);
}

}  // namespace ado::embedded

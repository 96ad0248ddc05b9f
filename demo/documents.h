#pragma once
#include <QDate>

namespace demo {

class Random;
class SqliteFile;
struct MasterData;

// `count` sales documents over the 90 days that end on `hoy`, each with 1 to 6 lines and its
// accounting entry; older documents are more often already delivered (about a third overall).
void WriteDocuments(SqliteFile &file, Random &random, const MasterData &data, int count, const QDate &hoy);

}  // namespace demo

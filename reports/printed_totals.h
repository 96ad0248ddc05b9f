#pragma once
// What the control report and the delivery sheet both print: an amount as the regional settings
// write it, and the figures a group of documents adds up.
#include <QString>

#include "currency.h"
#include "regional_settings.h"

namespace maker {

inline QString Amount(const runtime::Currency &c, int decimals) {
  return RegionalLocale().toString(c.toDouble(), 'f', decimals);
}

struct Totals {
  int documentos = 0;
  runtime::Currency kg, bultos, m3, importe;
  // A printed row: any type with the four figures.
  template <class Row>
  void add(const Row &r) {
    ++documentos;
    kg += r.kg;
    bultos += r.bultos;
    m3 += r.m3;
    importe += r.importe;
  }
  Totals &operator+=(const Totals &o) {
    documentos += o.documentos;
    kg += o.kg;
    bultos += o.bultos;
    m3 += o.m3;
    importe += o.importe;
    return *this;
  }
};

}  // namespace maker

#pragma once
// The columns of the two document lists (ListView1, ListView2), in screen order. The design table of
// the columns (document_lists.cpp), the row builder of CargarCPTE, the marking and the tests all
// name a column through this enum instead of counting positions.
namespace delivery {

enum class DocumentColumn : int {
  Marca,          // the item's own text: empty, carries the tick
  TC,             // document type
  IdComprobante,  // document number
  Fecha,
  Cuenta,
  RazonSocial,
  Importe,   // padded to 12 characters
  Cantidad,  // packages, padded to 12 characters
  Domicilio,
  Localidad,
  Vendedor,
  FechaEntrega,  // the delivery stamp
  Count
};

constexpr int Col(DocumentColumn column) {
  return static_cast<int>(column);
}
inline constexpr int kDocumentColumnCount = Col(DocumentColumn::Count);

// The figures each row carries beyond its shown columns, for the totals of the ticked rows.
enum class DocumentFigure : int {
  Kilos = kDocumentColumnCount,
  Bultos,
  M3,
  Importe,
  Renglones,  // packages counted from the document's lines
  End
};
constexpr int Fig(DocumentFigure figure) {
  return static_cast<int>(figure);
}
inline constexpr int kDocumentRowCells = Fig(DocumentFigure::End);

}  // namespace delivery

#pragma once
// Lib_ClsCons3: the suite's search-and-pick service. A caller hands it a table or view name, or a
// complete SELECT, and reads back what the operator picked in the list picker (the tree picker
// for codes that nest, when asked): one column of the chosen row (ValorDevuelto), further columns
// (Valores), or in tick mode the column of every ticked row (Valores). One process-wide instance, made on
// first use.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace lookup {

class Lib_FrmCons3;

// The optional arguments of ConsultaSearch. CampoBusqueda and Where come back changed;
// CmpsDevueltos comes back referring to no list after a lookup that reached the dialog.
struct ArgumentosConsulta {
  std::optional<QStringList> CmpsDevueltos;
  QString Clave;
  QString CampoBusqueda;
  QString Where;
  QString SentenciaOpcional;
  bool TreeView = false;
  QString ValoresDefault;
};

class Lib_ClsCons3 {
public:
  // Reads the stock colours and the search settings through Cfg.
  Lib_ClsCons3();
  ~Lib_ClsCons3();
  Lib_ClsCons3(const Lib_ClsCons3 &) = delete;
  Lib_ClsCons3 &operator=(const Lib_ClsCons3 &) = delete;

  // ---- Properties, in the order of the class's interface.
  QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
  QString MuestraStock;
  std::optional<QStringList> CmpsDevueltos = QStringList();
  std::optional<QVariantList> Valores = QVariantList();  // nullopt: refers to no list
  std::optional<QVariantList> Cantidades;
  bool Checks = false;
  QVariant ValorDevuelto;
  QString gConnString;
  QString gRutaMascaraConsultas;
  bool gUsarMascarasConsultas = false;
  bool UsaCantidades = false;
  QString CampoDevuelto;

  // ---- Methods, in interface order.
  // Tick list: options begin with "1" (ticked) or another flag character; the ticked captions are
  // in Valores afterwards. Returns empty text.
  QString CheckOpciones(const QString &Titulo, const QStringList &Opc);
  // One-pick menu: the caption picked, empty text when none.
  QString MenuOpciones(const QString &Titulo, const QStringList &Opc);
  void ConsultaSearch(const QString &SQL);
  void ConsultaSearch(const QString &SQL, ArgumentosConsulta &args);
  // One-pick list of the lines of a text file.
  QString ConsultaDesdeArchivo(const QString &Titulo, const QString &QueArchivo,
                               const QString &Separador = {});

  // The statement ConsultaSearch would show, and its search column; nullopt when the catalogue
  // entry must be configured first (the message has been shown).
  std::optional<QString> ArmarSentencia(const QString &SQL, ArgumentosConsulta &args);

  bool usaConsultaLike() const { return usaConsultaLike_; }

private:
  QString opciones(const QString &Titulo, const QStringList &Opc, bool tildes, const QStringList *lineas);
  QStringList columnasDeTabla(const QString &tabla);

  bool usaConsultaLike_ = false;
};

// The process-wide controller, made on first use with the start-up configuration: the shared
// connection's text and the catalogue in the program's directory.
Lib_ClsCons3 &Consultas();
// Drops it (the program's end, tests); the next use makes a new one.
void ReleaseConsultas();

}  // namespace lookup

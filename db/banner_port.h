#pragma once
// The progress banner as the libraries without widgets see it: the start-up and the document
// query show and close it through this port, which the banner library registers at start-up.
#include <QString>
#include <QVariant>
#include <optional>

namespace db {

class BannerPort {
public:
  virtual ~BannerPort() = default;
  // Opens the banner captioned `Titulo`; a non-zero `PermiteCancelar` shows its cancel button.
  virtual void CartelInicio(const QString &Titulo, qint16 PermiteCancelar) = 0;
  // Shows the lines given (a Null value as empty text; lines not given keep their text) and tells
  // whether the operator pressed cancel since the banner was opened.
  virtual void CartelMostrar(bool &Cancelado, const std::optional<QVariant> &L1,
                             const std::optional<QVariant> &l2, const std::optional<QVariant> &l3) = 0;
  virtual void CartelCerrar() = 0;
  // Whether the banner is up: a wait is told on it only then.
  virtual bool CartelVisible() const { return false; }
};

// The banner to use from now on; not owned, nullptr for none.
void SetBanner(BannerPort *banner);
// The registered banner, or one that shows nothing and is never cancelled.
BannerPort &Banner();

}  // namespace db

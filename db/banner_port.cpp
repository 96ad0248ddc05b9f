/*
 * Holds the banner registered at start-up in a function-local static pointer. Banner() falls back
 * to a banner that shows nothing, always reports not cancelled and is never visible.
 */
#include "banner_port.h"

namespace db {

namespace {
// Without windows (tests, tools) there is nothing to show.
class NoBanner : public BannerPort {
public:
  void CartelInicio(const QString &, qint16) override {}
  void CartelMostrar(bool &Cancelado, const std::optional<QVariant> &, const std::optional<QVariant> &,
                     const std::optional<QVariant> &) override {
    Cancelado = false;
  }
  void CartelCerrar() override {}
};

BannerPort *&registered() {
  static BannerPort *banner = nullptr;
  return banner;
}
}  // namespace

void SetBanner(BannerPort *banner) {
  registered() = banner;
}

BannerPort &Banner() {
  static NoBanner none;
  // The fallback is a function static, so the reference it returns stays valid for the program's
  // life.
  return registered() ? *registered() : none;
}

}  // namespace db

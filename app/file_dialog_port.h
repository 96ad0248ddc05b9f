#pragma once
// The connection class's file dialog, served by the maker's file dialog.
#include <memory>

#include "file_dialog.h"
#include "ports.h"

namespace app {

class MakerFileDialogPort : public db::FileDialogPort {
public:
  void setDialogTitle(const QString &title) override { dialog_.SetDialogTitle(title); }
  void setFilter(const QString &filter) override { dialog_.SetFileFilter(filter); }
  void showOpen() override { dialog_.ShowOpenDialog(); }
  QString fileName() const override { return dialog_.ChosenFileName(); }
  bool cancelled() const override { return dialog_.WasCancelled(); }

private:
  maker::FileDialog dialog_;
};

// Registers it as the connection class's file dialog.
inline void RegisterFileDialog() {
  db::SetFileDialogFactory([] { return std::make_shared<MakerFileDialogPort>(); });
}

}  // namespace app

#include "platform/ui/impresoras.h"
#include "platform/ui/cuadros.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace ui {

namespace {
std::optional<QStringList> &dePrueba() {
  static std::optional<QStringList> l;
  return l;
}
QString &elegida() {
  static QString e;
  return e;
}
} // namespace

void fijarImpresorasPrueba(std::optional<QStringList> nombres) {
  dePrueba() = std::move(nombres);
  elegida().clear();
}

QStringList impresorasInstaladas() {
  if (dePrueba())
    return *dePrueba();
  return QPrinterInfo::availablePrinterNames();
}

int numeroImpresoras() {
  return int(impresorasInstaladas().size());
}

QString impresoraElegida() {
  const QStringList hay = impresorasInstaladas();
  if (!elegida().isEmpty() && hay.contains(elegida()))
    return elegida();
  if (dePrueba())
    return hay.value(0);
  return QPrinterInfo::defaultPrinterName();
}

bool elegirImpresora(QWidget *padre, const QString &titulo) {
  if (hayContestador()) {
    Cuadro c;
    c.titulo = titulo;
    c.texto = impresorasInstaladas().join('\n');
    c.pideTexto = true;
    c.eligeImpresora = true;
    c.valorInicial = impresoraElegida();
    const Contestacion r = contestar(c);
    if (r.respuesta == Respuesta::Cancelar || !impresorasInstaladas().contains(r.texto))
      return false;
    elegida() = r.texto;
    return true;
  }
  QPrinter impresora;
  if (!impresoraElegida().isEmpty())
    impresora.setPrinterName(impresoraElegida());
  QPrintDialog d(&impresora, padre);
  d.setWindowTitle(titulo);
  d.setOptions(QAbstractPrintDialog::PrintShowPageSize);
  if (d.exec() != QDialog::Accepted)
    return false;
  elegida() = impresora.printerName();
  return true;
}

} // namespace ui

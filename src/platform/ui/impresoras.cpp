#include "platform/ui/impresoras.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/modal.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPluginLoader>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <future>
#include <optional>
#include <system_error>

namespace ui {

namespace {
struct Prueba {
  QStringList nombres;
  QString carpeta;
};
std::optional<Prueba> &dePrueba() {
  static std::optional<Prueba> p;
  return p;
}
QString &elegida() {
  static QString e;
  return e;
}
// The loading adelantarImpresoras started, until something waits for it.
std::future<void> &carga() {
  static std::future<void> c;
  return c;
}
void esperarCarga() {
  if (carga().valid())
    carga().get();
}

// Sets p up for an installed printer by its name.
void usar(QPrinter &p, const QString &nombre) {
  if (dePrueba()) {
    QString archivo = nombre;
    archivo.replace(QLatin1Char('/'), QLatin1Char('_'));
    // Without a folder of the test's own, one of this process, so that test
    // programs running side by side never write the same file.
    static QTemporaryDir temporal;
    const QString carpeta = dePrueba()->carpeta.isEmpty() ? temporal.path() : dePrueba()->carpeta;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QDir(carpeta).filePath(archivo + QStringLiteral(".pdf")));
    return;
  }
  p.setPrinterName(nombre);
}
} // namespace

void fijarImpresorasPrueba(std::optional<QStringList> nombres, const QString &carpeta) {
  if (nombres)
    dePrueba() = Prueba{std::move(*nombres), carpeta};
  else
    dePrueba().reset();
  elegida().clear();
}

std::shared_ptr<void> adelantarImpresoras() {
  if (dePrueba() || carga().valid())
    return nullptr;
  QStringList archivos;
  for (const QString &ruta : QCoreApplication::libraryPaths()) {
    const QDir d(ruta + QStringLiteral("/printsupport"));
    for (const QString &a : d.entryList(QDir::Files))
      archivos << d.filePath(a);
  }
  try {
    carga() = std::async(std::launch::async, [archivos] {
      for (const QString &a : archivos)
        QPluginLoader(a).load(); // the code alone: no object of it yet
    });
  } catch (const std::system_error &) {
    return nullptr; // no thread: Qt loads it when first asked, as ever
  }
  return std::shared_ptr<void>(nullptr, [](void *) { esperarCarga(); });
}

QStringList impresorasInstaladas() {
  if (dePrueba())
    return dePrueba()->nombres;
  esperarCarga();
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

namespace {
// The printer a test's answerer picks in place of the dialog; none when it
// cancels or names a printer that is not installed.
std::optional<QString> impresoraContestada(const QString &titulo) {
  Cuadro c;
  c.titulo = titulo;
  c.texto = impresorasInstaladas().join('\n');
  c.pideTexto = true;
  c.eligeImpresora = true;
  c.valorInicial = impresoraElegida();
  const Contestacion r = contestar(c);
  if (r.respuesta == Respuesta::Cancelar || !impresorasInstaladas().contains(r.texto))
    return std::nullopt;
  return r.texto;
}
} // namespace

bool elegirImpresora(QWidget *padre, const QString &titulo, const QString &aceptar) {
  if (hayContestador()) {
    const std::optional<QString> r = impresoraContestada(titulo);
    if (r)
      elegida() = *r;
    return r.has_value();
  }
  esperarCarga();
  QPrinter impresora;
  if (!impresoraElegida().isEmpty())
    impresora.setPrinterName(impresoraElegida());
  auto *d = new QPrintDialog(&impresora, padre);
  d->setWindowTitle(titulo);
  d->setOptions(QAbstractPrintDialog::PrintShowPageSize);
  for (auto *b : d->findChildren<QDialogButtonBox *>(Qt::FindDirectChildrenOnly))
    if (QPushButton *ok = b->button(QDialogButtonBox::Ok))
      ok->setText(aceptar);
  if (ejecutar(d) != QDialog::Accepted)
    return false;
  elegida() = impresora.printerName();
  return true;
}

bool usarImpresoraElegida(QPrinter &p) {
  const QString nombre = impresoraElegida();
  if (nombre.isEmpty())
    return false;
  usar(p, nombre);
  return true;
}

bool dialogoImprimir(QWidget *padre, QPrinter &p, int paginas) {
  if (!usarImpresoraElegida(p))
    return false;
  if (hayContestador()) {
    const std::optional<QString> r = impresoraContestada(QString());
    if (r)
      usar(p, *r);
    return r.has_value();
  }
  auto *d = new QPrintDialog(&p, padre);
  d->setMinMax(1, std::max(1, paginas));
  return ejecutar(d) == QDialog::Accepted;
}

} // namespace ui

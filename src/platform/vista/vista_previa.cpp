#include "platform/vista/vista_previa.h"
#include "platform/archivo/archivo.h"
#include "platform/informes/error.h"
#include "platform/informes/pintor.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/manejadores.h"
#include "platform/vista/impresion.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace informes {

VistaPrevia::VistaPrevia(Documento d, Textos t, QWidget *padre)
    : QWidget(padre, Qt::Window), doc_(std::move(d)), t_(std::move(t)) {
  setObjectName(QStringLiteral("VistaPrevia"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(doc_.titulo);

  // The preview draws on a printer object of its own, laid out as the
  // document; nothing is sent to a real printer from here.
  impresora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  impresora_->setOutputFormat(QPrinter::PdfFormat);
  impresora_->setFullPage(true);
  impresora_->setPageLayout(disposicion(doc_));
  vista_ = new QPrintPreviewWidget(impresora_.get(), this);
  ui::conectar(vista_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *p) {
    try {
      pintar(doc_, *p);
    } catch (const Error &) {
      // Nothing to draw on: the preview stays empty.
    }
  });
  ui::conectar(vista_, &QPrintPreviewWidget::previewChanged, this, &VistaPrevia::actualizar);

  auto *barra = new QToolBar(this);
  auto accion = [&](QStyle::StandardPixmap icono, const QString &texto, auto f) {
    QAction *a = barra->addAction(style()->standardIcon(icono), texto);
    a->setToolTip(texto);
    ui::conectar(a, &QAction::triggered, this, f);
    return a;
  };
  accion(QStyle::SP_MediaSkipBackward, t_.primera, [this] { irAPagina(1); });
  accion(QStyle::SP_MediaSeekBackward, t_.anterior, [this] { irAPagina(paginaActual() - 1); });
  pagina_ = new QLabel(this);
  pagina_->setObjectName(QStringLiteral("LPagina"));
  barra->addWidget(pagina_);
  accion(QStyle::SP_MediaSeekForward, t_.siguiente, [this] { irAPagina(paginaActual() + 1); });
  accion(QStyle::SP_MediaSkipForward, t_.ultima, [this] { irAPagina(doc_.numPaginas()); });
  barra->addSeparator();
  QAction *mas =
      barra->addAction(QStringLiteral("+"), this, ui::protegido([this] { vista_->zoomIn(); }));
  mas->setToolTip(t_.ampliar);
  QAction *menos =
      barra->addAction(QStringLiteral("−"), this, ui::protegido([this] { vista_->zoomOut(); }));
  menos->setToolTip(t_.reducir);
  accion(QStyle::SP_TitleBarMaxButton, t_.ajustar, [this] { vista_->fitInView(); });
  barra->addSeparator();
  accion(QStyle::SP_DialogSaveButton, t_.guardar, [this] { guardar(); })->setObjectName("Guardar");
  QAction *imp = barra->addAction(t_.imprimir, this, ui::protegido([this] { imprimir(); }));
  imp->setObjectName(QStringLiteral("Imprimir"));
  accion(QStyle::SP_DialogCloseButton, t_.cerrar, [this] { close(); });
  // Icons with their names as tooltips; the actions without an icon show their text.
  barra->setToolButtonStyle(Qt::ToolButtonIconOnly);

  auto *capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(barra);
  capa->addWidget(vista_, 1);
  // A page's proportions where the screen has room; never taller or wider than
  // the screen's free area, less a title bar, or its buttons go out of reach.
  QSize tam(820, 940);
  if (const QScreen *pantalla = QGuiApplication::primaryScreen())
    tam = tam.boundedTo(pantalla->availableGeometry().size() - QSize(0, 32));
  resize(tam);
  vista_->fitToWidth();
  actualizar();
}

VistaPrevia::~VistaPrevia() = default;

int VistaPrevia::paginaActual() const {
  return vista_->currentPage();
}

void VistaPrevia::irAPagina(int n) {
  vista_->setCurrentPage(std::clamp(n, 1, std::max(1, doc_.numPaginas())));
  actualizar();
}

void VistaPrevia::actualizar() {
  pagina_->setText(QStringLiteral("  ") + t_.pagina.arg(paginaActual()).arg(doc_.numPaginas()) +
                   QStringLiteral("  "));
}

bool VistaPrevia::guardarComo(const QString &ruta) {
  QString texto;
  try {
    guardarPdf(doc_, ruta);
    return true;
  } catch (const archivo::Error &e) {
    texto = t_.escritura ? t_.escritura(ruta, e.causa(), e.codigo())
                         : t_.noGuardado.arg(QDir::toNativeSeparators(ruta));
  } catch (const Error &) {
    texto = t_.noGuardado.arg(QDir::toNativeSeparators(ruta));
  }
  ui::mensaje(this, texto, t_.titulo, ui::Icono::Critico);
  return false;
}

void VistaPrevia::guardar() {
  QString nombre = doc_.titulo;
  nombre.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral(" "));
  QString ruta;
  if (ui::pedirArchivoNuevo(this, t_.guardar, QStringLiteral("PDF|*.pdf"),
                            QDir::home().filePath(nombre.simplified() + QStringLiteral(".pdf")),
                            ruta))
    guardarComo(ruta);
}

void VistaPrevia::imprimir() {
  try {
    imprimirConDialogo(doc_, this);
  } catch (const Error &) {
    ui::mensaje(this, t_.sinImpresora, t_.titulo, ui::Icono::Critico);
  }
}

} // namespace informes

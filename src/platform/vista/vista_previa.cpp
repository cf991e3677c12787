#include "platform/vista/vista_previa.h"
#include "platform/archivo/archivo.h"
#include "platform/informes/error.h"
#include "platform/informes/pintor.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/manejadores.h"
#include "platform/vista/impresion.h"

#include <QDir>
#include <QGraphicsView>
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

  // Every action has its standard key, shown in its tooltip, and its button
  // takes the focus in the bar's order after the pages: the preview is used
  // from the keyboard as well as with the mouse.
  auto *barra = new QToolBar(this);
  // Name and, after it, the first key.
  const auto consejo = [](const QString &texto, const QList<QKeySequence> &teclas) {
    return QStringLiteral("%1 (%2)").arg(texto, teclas.first().toString(QKeySequence::NativeText));
  };
  // The icon SP_CustomBase is none: the button shows its text.
  const auto accion = [&](const char *nombre, QStyle::StandardPixmap icono, const QString &texto,
                          const QList<QKeySequence> &teclas, auto f) {
    QAction *a = icono == QStyle::SP_CustomBase
                     ? barra->addAction(texto)
                     : barra->addAction(style()->standardIcon(icono), texto);
    a->setObjectName(QLatin1String(nombre));
    a->setShortcuts(teclas);
    a->setToolTip(consejo(texto, teclas));
    ui::conectar(a, &QAction::triggered, this, f);
    return a;
  };
  accion("Primera", QStyle::SP_MediaSkipBackward, t_.primera,
         {QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home)},
         [this] { irAPagina(1); });
  accion("Anterior", QStyle::SP_MediaSeekBackward, t_.anterior, {QKeySequence(Qt::Key_PageUp)},
         [this] { irAPagina(paginaActual() - 1); });
  pagina_ = new QLabel(this);
  pagina_->setObjectName(QStringLiteral("LPagina"));
  barra->addWidget(pagina_);
  accion("Siguiente", QStyle::SP_MediaSeekForward, t_.siguiente, {QKeySequence(Qt::Key_PageDown)},
         [this] { irAPagina(paginaActual() + 1); });
  accion("Ultima", QStyle::SP_MediaSkipForward, t_.ultima,
         {QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)},
         [this] { irAPagina(doc_.numPaginas()); });
  barra->addSeparator();
  // "+" and "−" are the buttons' text; Ctrl with the key of "+" without
  // Shift ("=" on an English keyboard) zooms in too.
  const QList<QKeySequence> ampliar{QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                    QKeySequence(Qt::CTRL | Qt::Key_Equal)};
  const QList<QKeySequence> reducir{QKeySequence(Qt::CTRL | Qt::Key_Minus)};
  accion("Ampliar", QStyle::SP_CustomBase, QStringLiteral("+"), ampliar, [this] {
    vista_->zoomIn();
  })->setToolTip(consejo(t_.ampliar, ampliar));
  accion("Reducir", QStyle::SP_CustomBase, QStringLiteral("−"), reducir, [this] {
    vista_->zoomOut();
  })->setToolTip(consejo(t_.reducir, reducir));
  accion("Ajustar", QStyle::SP_TitleBarMaxButton, t_.ajustar, {QKeySequence(Qt::CTRL | Qt::Key_0)},
         [this] { vista_->fitInView(); });
  barra->addSeparator();
  accion("Guardar", QStyle::SP_DialogSaveButton, t_.guardar, {QKeySequence(Qt::CTRL | Qt::Key_S)},
         [this] { guardar(); });
  accion("Imprimir", QStyle::SP_CustomBase, t_.imprimir, {QKeySequence(Qt::CTRL | Qt::Key_P)},
         [this] { imprimir(); });
  accion("Cerrar", QStyle::SP_DialogCloseButton, t_.cerrar,
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W),
          QKeySequence(Qt::CTRL | Qt::Key_F4)},
         [this] { close(); });
  // Icons with their names as tooltips; the actions without an icon show their text.
  barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // A toolbar's buttons take no focus of their own: Tab goes from the pages
  // along the buttons and back.
  if (auto *paginas = vista_->findChild<QGraphicsView *>())
    vista_->setFocusProxy(paginas);
  QWidget *anterior = vista_;
  for (QAction *a : barra->actions())
    if (QWidget *b = barra->widgetForAction(a); b && !a->isSeparator() && b != pagina_) {
      b->setFocusPolicy(Qt::TabFocus);
      setTabOrder(anterior, b);
      anterior = b;
    }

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
  vista_->setFocus();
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

/*
 * A help window that shows HTML pages from a folder chosen by the interface language. The
 * constructor builds the back and contents buttons and a browser that follows no link by itself,
 * then shows the contents page. carpetaPaginas looks for the language folder with index.html under
 * the program folder, then next to the executable. contenido loads that index or, with no folder,
 * shows message 652 with the expected path. Every clicked link goes to seguir. Web links open in
 * the browser, same-page anchors scroll, and other local links open only inside the help folder.
 */
#include "main/VentanaAyuda.h"
#include "app/aplicacion.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/controles.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/web.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// IdiomaInterfaz 2 gives "ca" and 3 gives "gl"; any other value falls back to "es".
QString idioma(int n) {
  switch (n) {
  case 2:
    return QStringLiteral("ca");
  case 3:
    return QStringLiteral("gl");
  default:
    return QStringLiteral("es");
  }
}
constexpr const char *kIndice = "index.html";
} // namespace

VentanaAyuda::VentanaAyuda(Aplicacion &app, QWidget *padre)
    : QWidget(padre, Qt::Window), app_(app) {
  setObjectName(QStringLiteral("VentanaAyuda"));
  setAttribute(Qt::WA_DeleteOnClose);
  QString titulo = app.TextoMensaje(56);
  // The '&' that marks the menu shortcut is removed from the caption before it is used as a title.
  setWindowTitle(QStringLiteral("Norvi32 - ") + titulo.remove(QLatin1Char('&')));
  setWindowIcon(ui::icono(130));

  BtnAtras = new QToolButton(this);
  BtnAtras->setObjectName(QStringLiteral("BtnAtras"));
  BtnAtras->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  BtnAtras->setToolTip(app.TextoMensaje(653));
  BtnContenido = new QToolButton(this);
  BtnContenido->setObjectName(QStringLiteral("BtnContenido"));
  BtnContenido->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
  QString contenidoTexto = app.TextoMensaje(992);
  BtnContenido->setToolTip(contenidoTexto.remove(QLatin1Char('&')));
  Pagina = new QTextBrowser(this);
  Pagina->setObjectName(QStringLiteral("Pagina"));
  // With link opening off, every click reaches anchorClicked and so seguir, which decides what is
  // followed.
  Pagina->setOpenLinks(false);

  auto *barra = new QHBoxLayout;
  barra->addWidget(BtnAtras);
  barra->addWidget(BtnContenido);
  barra->addStretch();
  auto *todo = new QVBoxLayout(this);
  todo->addLayout(barra);
  todo->addWidget(Pagina, 1);
  resize(720, 560);
  ui::colocar(this);

  ui::conectar(BtnAtras, &QToolButton::clicked, Pagina, &QTextBrowser::backward);
  // The back button follows the browser's history; it starts disabled until a second page has been
  // shown.
  ui::conectar(Pagina, &QTextBrowser::backwardAvailable, BtnAtras, &QToolButton::setEnabled);
  ui::conectar(BtnContenido, &QToolButton::clicked, this, &VentanaAyuda::contenido);
  ui::conectar(Pagina, &QTextBrowser::anchorClicked, this, &VentanaAyuda::seguir);
  ui::escCierra(this);
  BtnAtras->setEnabled(false);
  contenido();
}

QString VentanaAyuda::carpetaPaginas() const {
  const QString sub = QStringLiteral("ayuda/") + idioma(app_.ajustes.IdiomaInterfaz);
  // The first folder that holds index.html wins, so a copy in the program folder comes before one
  // next to the executable.
  for (const QString &base : {app_.carpeta(), QCoreApplication::applicationDirPath()}) {
    const QDir d(QDir(base).filePath(sub));
    if (d.exists(QString::fromLatin1(kIndice)))
      return d.absolutePath();
  }
  return {};
}

void VentanaAyuda::contenido() {
  const QString carpeta = carpetaPaginas();
  if (carpeta.isEmpty()) {
    // The %1 in message 652 takes the expected help path, written with the system's separators.
    Pagina->setPlainText(
        app_.TextoMensaje(652).arg(QDir::toNativeSeparators(app_.ruta(QStringLiteral("ayuda")))));
    return;
  }
  Pagina->setSource(QUrl::fromLocalFile(QDir(carpeta).filePath(QString::fromLatin1(kIndice))));
}

void VentanaAyuda::seguir(const QUrl &u) {
  if (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https")) {
    ui::abrirWeb(u.toString());
    return;
  }
  // Pages of the help only: a link that leaves its folder is not followed.
  const QString carpeta = carpetaPaginas();
  // Relative links resolve against the page shown: "otro.html" from ".../ayuda/es/index.html"
  // becomes ".../ayuda/es/otro.html".
  const QUrl destino = Pagina->source().resolved(u);
  if (carpeta.isEmpty() || !destino.isLocalFile())
    return;
  // cleanPath removes "..", so a link climbing out of the folder fails the prefix test. Adding '/'
  // keeps a sibling such as ".../ayuda/es2/x.html" from passing for ".../ayuda/es".
  const QString ruta = QDir::cleanPath(destino.toLocalFile());
  if (!ruta.startsWith(carpeta + QLatin1Char('/')))
    return;
  // An anchor in the page already shown only scrolls to it, without loading the page again.
  if (destino.hasFragment() &&
      destino.adjusted(QUrl::RemoveFragment) == Pagina->source().adjusted(QUrl::RemoveFragment)) {
    Pagina->scrollToAnchor(destino.fragment());
    return;
  }
  // Loading through setSource adds the page to the history that the back button uses.
  Pagina->setSource(destino);
}

/*
 * Checks the About box and the help window through a test session. The About test registers a
 * callback for the next modal window, which inspects it, activates its links and asks for system
 * information. Once the dispatcher returns, the test checks what the session recorded: the pages
 * opened, the boxes shown and the reset purpose. The help tests check that each language's pages
 * in the build's program folder link to one another. They also check that the window follows links
 * only within its language's folder, sends web links out and shows a message when no pages exist.
 */
#include "app/mensajes.h"
#include "main/VentanaAyuda.h"
#include "main/frmAbout.h"
#include "main/sesion_prueba.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using prueba::Sesion;

QString enlaceDe(const QLabel *l) {
  // Takes the first href value and turns &amp; back into &, so the URL matches what the label
  // emits; empty when there is no link.
  return QRegularExpression("href=\"([^\"]*)\"").match(l->text()).captured(1).replace("&amp;", "&");
}

TEST(frmAbout, MuestraVersionCarpetaEnlacesEInformacionDelSistema) {
  Sesion s;
  Aplicacion &app = s.app();
  app.instalacion.webAutor = "https://norvi32.example.org/contacto";
  // Only one page is expected to open below, the author's, so activating this link must open
  // nothing.
  app.instalacion.webPrograma = "file:///bin/sh"; // not a web page: never opened
  // Expected to be back at Ninguno once the About box closes.
  app.estado.Proposito = Proposito::Prestamo;     // as a road left it
  bool visto = false;
  // The callback runs inside mAyud_Click while the modal is open. An ASSERT here returns only from
  // the lambda, so visto is checked afterwards.
  prueba::alAbrirModal([&](QWidget *m) {
    auto *a = qobject_cast<frmAbout *>(m);
    ASSERT_TRUE(a);
    visto = true;
    EXPECT_EQ(a->windowTitle(), app.TextoMensaje(433) + "Norvi32");
    EXPECT_EQ(a->lblTitle->text(), "Norvi32");
    EXPECT_EQ(a->lblVersion->text(), app.TextoMensaje(432) + NORVI_VERSION);
    EXPECT_EQ(a->Label2->text(), QDir::toNativeSeparators(app.ruta("QNT.MDB")));
    // Emitting the label's signal with its own link stands in for a click on it.
    emit a->Label3->linkActivated(enlaceDe(a->Label3));
    emit a->Label12->linkActivated(enlaceDe(a->Label12));
    // The system information box is recorded in s.cuadros.vistos, read after the dialog closes.
    a->cmdSysInfo->click();
    a->grab().save(QStringLiteral(NORVI_CAPTURAS "/frmAbout.png"));
    // Closing the dialog ends the modal, letting mAyud_Click return.
    a->cmdOK->click();
  });
  // The capture is saved inside the callback, so the folder must exist before the click.
  QDir().mkpath(QStringLiteral(NORVI_CAPTURAS));
  s.p->despacho().mAyud_Click(3);
  EXPECT_TRUE(visto);
  EXPECT_EQ(app.estado.Proposito, Proposito::Ninguno);
  ASSERT_EQ(s.paginas.size(), 1);
  EXPECT_EQ(s.paginas[0].toString(), "https://norvi32.example.org/contacto");
  ASSERT_EQ(s.cuadros.vistos.size(), 1);
  const QString info = s.cuadros.vistos[0].texto;
  EXPECT_TRUE(info.contains(QStringLiteral("Qt ") + qVersion())) << info.toStdString();
  EXPECT_TRUE(info.contains("SQLCipher 3.")) << info.toStdString();
  EXPECT_TRUE(info.contains(QDir::toNativeSeparators(app.carpeta())));
}

// The help pages of the build's program folder, as the installation copies them.
QString ayudaDelPrograma() {
  return QStringLiteral(NORVI_CARPETA_PROGRAMA "/ayuda");
}

TEST(Ayuda, CadaLenguaTieneElContenidoYUnaPaginaPorMenu) {
  const QStringList paginas{"index.html",         "gestion.html",     "listados.html",
                            "mantenimiento.html", "estadistica.html", "reclamaciones.html",
                            "herramientas.html",  "ayuda.html"};
  // Every language must hold exactly these pages; sorting the expected list matches entryList's
  // order by name.
  for (const char *lengua : {"es", "ca", "gl"}) {
    QDir d(ayudaDelPrograma() + '/' + lengua);
    QStringList hay = d.entryList({"*.html"}, QDir::Files, QDir::Name);
    QStringList esperadas = paginas;
    esperadas.sort();
    EXPECT_EQ(hay, esperadas) << lengua;
    for (const QString &p : paginas) {
      QFile f(d.filePath(p));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << lengua << p.toStdString();
      const QString html = QString::fromUtf8(f.readAll());
      EXPECT_TRUE(html.contains(QStringLiteral("lang=\"%1\"").arg(lengua)));
      if (p == "index.html") {
        // The index links to every other page, and every other page links back to the index.
        for (const QString &q : paginas.mid(1))
          EXPECT_TRUE(html.contains("href=\"" + q + "\"")) << lengua << q.toStdString();
      } else {
        EXPECT_TRUE(html.contains("href=\"index.html\"")) << lengua << p.toStdString();
      }
    }
  }
}

TEST(Ayuda, LaVentanaMuestraLasPaginasDeLaLenguaYNoSaleDeEllas) {
  prueba::OpcionesSesion o;
  // The assertions below expect the Catalan folder for this language setting.
  o.app.idioma = 2;
  Sesion s(o);
  // The window reads from the session's program folder, so the build's help tree is copied there
  // first.
  QDirIterator it(ayudaDelPrograma(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    const QString destino = s.app().ruta("ayuda/" + QDir(ayudaDelPrograma()).relativeFilePath(f));
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QFile::copy(f, destino);
  }
  s.p->item("mAyud", 0)->trigger();
  auto *v = qobject_cast<VentanaAyuda *>(s.app().ventanas().abierta("VentanaAyuda"));
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->isVisible());
  EXPECT_TRUE(v->Pagina->source().toLocalFile().endsWith("/ayuda/ca/index.html"));
  EXPECT_TRUE(v->Pagina->toPlainText().contains("Ajuda de Norvi32"));

  emit v->Pagina->anchorClicked(QUrl("herramientas.html"));
  EXPECT_TRUE(v->Pagina->source().toLocalFile().endsWith("/ayuda/ca/herramientas.html"));
  EXPECT_TRUE(v->Pagina->toPlainText().contains("Compactar el catàleg"));
  // A relative path out of the folder and a file URL elsewhere are both refused: the page stays
  // where it was.
  emit v->Pagina->anchorClicked(QUrl("../../datos.rpt"));
  emit v->Pagina->anchorClicked(QUrl("file:///etc/passwd"));
  EXPECT_TRUE(v->Pagina->source().toLocalFile().endsWith("/ayuda/ca/herramientas.html"));
  // A web link goes to the session's opened pages instead of the window.
  emit v->Pagina->anchorClicked(QUrl("https://norvi32.example.org/ajuda"));
  ASSERT_EQ(s.paginas.size(), 1);
  EXPECT_EQ(s.paginas[0].host(), "norvi32.example.org");
  // Back lands on the index, so the refused links added nothing to the history.
  v->BtnAtras->click();
  EXPECT_TRUE(v->Pagina->source().toLocalFile().endsWith("/ayuda/ca/index.html"));
  v->resize(640, 480);
  QDir().mkpath(QStringLiteral(NORVI_CAPTURAS));
  v->grab().save(QStringLiteral(NORVI_CAPTURAS "/VentanaAyuda_ca.png"));
}

TEST(Ayuda, SinPaginasLoDiceEnLaVentana) {
  Sesion s;
  // Nothing is copied here, so the window shows message 652 with the missing folder's path.
  s.p->despacho().Toolbar1_ButtonClick("Ayuda");
  auto *v = qobject_cast<VentanaAyuda *>(s.app().ventanas().abierta("VentanaAyuda"));
  ASSERT_TRUE(v);
  // The test program's own folder has no help pages either.
  EXPECT_EQ(v->Pagina->toPlainText(), Mensajes::integrada().texto(1, 652).arg(
                                          QDir::toNativeSeparators(s.app().ruta("ayuda"))));
}

} // namespace

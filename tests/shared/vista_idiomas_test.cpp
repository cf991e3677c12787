// The dialogs the preview window opens from Qt (print, save as PDF) speak the
// interface language, as the rest of the window does.
#include "app/fcrystal.h"
#include "ayuda.h"
#include "platform/ui/impresoras.h"
#include "shared/informes_comunes.h"
#include "support/app_temporal.h"
#include "support/modal_prueba.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// The preview of the marked documents, with a test printer that prints into
// a folder of its own; the printer goes when the preview does.
struct VistaConImpresora {
  prueba::AppTemporal a;
  prueba::CarpetaTemporal salida;
  informes::VistaPrevia *v = nullptr;

  explicit VistaConImpresora(int idioma) : a({idioma}) {
    a.copiarDelPrograma("Fichados.rpt");
    ui::fijarImpresorasPrueba(QStringList{"Láser"}, salida.ruta());
    ImprimirMarcados(a.app());
    v = fcrystal(a.app()).vistas().value(0);
  }
  ~VistaConImpresora() {
    if (v)
      v->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::fijarImpresorasPrueba(std::nullopt);
  }
};

} // namespace

TEST(VistaPreviaIdiomas, ImprimirYGuardarComoPdfSalianEnIngles) {
  struct Caso {
    int idioma;
    const char *sufijo;
    QString imprimir, guardar;
  } casos[] = {
      {1, "es", "Imprimir", "Guardar"},
      {2, "ca", "Imprimeix", "Desa"},
      {3, "gl", "Imprimir", "Gardar"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.sufijo);
    VistaConImpresora p(c.idioma);
    prueba::CasaTemporal casa;
    informes::VistaPrevia *v = p.v;
    ASSERT_NE(v, nullptr);
    const QString sufijo = QString::fromUtf8(c.sufijo);
    prueba::capturar(v, "VistaPrevia_" + sufijo);

    QString imprimir;
    prueba::conModal([&] { v->findChild<QAction *>("Imprimir")->trigger(); },
                     [&](QWidget *w) {
                       auto *d = qobject_cast<QPrintDialog *>(w);
                       ASSERT_NE(d, nullptr);
                       auto *b = d->findChild<QDialogButtonBox *>();
                       ASSERT_NE(b, nullptr);
                       imprimir = prueba::leido(b->button(QDialogButtonBox::Ok));
                       prueba::capturar(d, "VistaPrevia_imprimir_" + sufijo);
                       d->reject();
                     });
    EXPECT_EQ(imprimir, c.imprimir);

    QString guardar;
    prueba::conModal([&] { v->findChild<QAction *>("Guardar")->trigger(); },
                     [&](QWidget *w) {
                       auto *d = qobject_cast<QFileDialog *>(w);
                       ASSERT_NE(d, nullptr);
                       auto *b = d->findChild<QDialogButtonBox *>();
                       ASSERT_NE(b, nullptr);
                       guardar = prueba::leido(b->button(QDialogButtonBox::Save));
                       prueba::capturar(d, "VistaPrevia_guardar_" + sufijo);
                       d->reject();
                     });
    EXPECT_EQ(guardar, c.guardar);
  }
}

// The preview opened at 820×940, taller than a 1366×768 screen: its lower
// part and the page's foot could not be reached.
TEST(VistaPrevia, CabeEnLaPantalla) {
  prueba::AppTemporal a({1});
  a.copiarDelPrograma("Fichados.rpt");
  ImprimirMarcados(a.app());
  informes::VistaPrevia *v = fcrystal(a.app()).vistas().value(0);
  ASSERT_NE(v, nullptr);
  const QSize libre = QGuiApplication::primaryScreen()->availableGeometry().size();
  EXPECT_LE(v->height(), libre.height() - 32);
  EXPECT_LE(v->width(), libre.width());
  v->close();
}

// Qt has no Galician print dialog of its own, and its Spanish one lacks a
// few texts: the dialog read "Pages", "Page Set:", "All Pages" and the
// Portuguese "até a", and "Write PDF file" once the PDF file was chosen as
// the printer. The message table gives them.
TEST(VistaPreviaIdiomas, ElDialogoDeImprimirNoQuedaEnInglesNiEnPortugues) {
  const QStringList ingles{"Pages",     "Page Set:",         "All Pages",
                           "Odd Pages", "Even Pages",        "Double Sided Printing",
                           "Off",       "Long side binding", "Short side binding",
                           "até a",     "As páxinas da",     "Write PDF file"};
  for (int idioma : {1, 2, 3}) {
    SCOPED_TRACE(idioma);
    VistaConImpresora p(idioma);
    informes::VistaPrevia *v = p.v;
    ASSERT_NE(v, nullptr);
    QStringList vistos;
    prueba::conModal([&] { v->findChild<QAction *>("Imprimir")->trigger(); },
                     [&](QWidget *w) {
                       // The PDF file, last in the list, shows its own kind.
                       if (auto *p = w->findChild<QComboBox *>("printers"))
                         p->setCurrentIndex(p->count() - 1);
                       for (QLabel *l : w->findChildren<QLabel *>())
                         vistos << l->text();
                       for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
                         vistos << b->text();
                       for (QGroupBox *g : w->findChildren<QGroupBox *>())
                         vistos << g->title();
                       for (QComboBox *c : w->findChildren<QComboBox *>())
                         for (int i = 0; i < c->count(); ++i)
                           vistos << c->itemText(i);
                       w->close();
                     });
    QStringList restos;
    for (const QString &t : vistos)
      if (ingles.contains(QString(t).remove('&')))
        restos << t;
    EXPECT_TRUE(restos.isEmpty()) << restos.join(" | ").toStdString();
    if (idioma == 3) {
      EXPECT_TRUE(vistos.contains(QString::fromUtf8("Páxinas")))
          << vistos.join(" | ").toStdString();
      EXPECT_TRUE(vistos.contains(QStringLiteral("ata")));
      EXPECT_TRUE(vistos.contains(QStringLiteral("Escribir un ficheiro PDF")))
          << vistos.join(" | ").toStdString();
    }
  }
}

// Qt's own texts in the interface language: the buttons of the program's
// message boxes come from Qt's translations, loaded at start, and where Qt
// has no text of a language (Galician standard buttons) from the message
// table.
#include "app/aplicacion.h"
#include "app/arranque.h"
#include "app/contrasenas.h"
#include "support/app_temporal.h"
#include "support/carpeta_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/modal_prueba.h"
#include "support/primera_instalacion.h"

#include <QFileIconProvider>
#include <QLocale>
#include <QMimeDatabase>
#include <gtest/gtest.h>

TEST(TextosDeQt, LosBotonesDeLosCuadrosSalianEnInglesEnTodosLosIdiomas) {
  struct Caso {
    int idioma;
    const char *captura;
    prueba::Leidos esperados;
  } casos[] = {
      {1, "cuadro_es", {"Sí", "No", "Aceptar", "Cancelar"}},
      {2, "cuadro_ca", {"Sí", "No", "D'acord", "Cancel·la"}},
      // Qt has no Galician standard buttons: the message table gives them.
      {3, "cuadro_gl", {"Sí", "Non", "Aceptar", "Cancelar"}},
  };
  contrasena::usarCosteMinimo(true);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.captura);
    prueba::CarpetaTemporal carpeta;
    {
      // A new installation in that language, started as the program starts.
      prueba::Cuadros cuadros;
      prueba::instalarCon(QStringLiteral("IES Norvi"), QStringLiteral("admin"),
                          QStringLiteral("clave"));
      Aplicacion app(carpeta.ruta());
      app.fijarHoy([] { return QDate(2024, 3, 10); });
      Arranque a;
      a.idiomaNuevo = c.idioma;
      a.carpetaRecursos = QStringLiteral(NORVI_CARPETA_PROGRAMA);
      ASSERT_EQ(Main(app, a), FinArranque::Seguir) << cuadros.ultimoTexto().toStdString();
    }
    const prueba::Leidos l = prueba::botonesDeUnCuadro(QString::fromUtf8(c.captura));
    EXPECT_EQ(l.si, c.esperados.si);
    EXPECT_EQ(l.no, c.esperados.no);
    EXPECT_EQ(l.aceptar, c.esperados.aceptar);
    EXPECT_EQ(l.cancelar, c.esperados.cancelar);
  }
}

// A Galician button that the message table lacks comes from Qt's older
// Galician catalogue rather than in English.
TEST(TextosDeQt, ReintentarEnGallegoNoQuedaEnIngles) {
  prueba::AppTemporal t({3});
  QString reintentar;
  prueba::conModal(
      [] {
        ui::mensaje(nullptr, QStringLiteral("Erro"), QStringLiteral("Norvi32"), ui::Icono::Critico,
                    ui::Botones::ReintentarCancelar);
      },
      [&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        reintentar = prueba::leido(box->button(QMessageBox::Retry));
        box->reject();
      });
  EXPECT_EQ(reintentar, "Tentar de novo");
}

// The file dialogs named a folder "Folder" and a text file "plain text
// document", and the date picker spoke English, on a system set to C or
// English: Qt's own names follow the interface language, not the system.
TEST(TextosDeQt, LosNombresDeQtSiguenElIdiomaYNoElSistema) {
  const struct {
    int idioma;
    const char *locale, *carpeta, *texto, *dia;
  } casos[] = {
      {1, "es_ES", "Carpeta", "documento de texto sencillo", "lunes"},
      {2, "ca_ES", "Carpeta", "document de text pla", "dilluns"},
      // Qt's Galician catalogue has no kinds of files: the message table gives them.
      {3, "gl_ES", "Cartafol", "documento de texto sinxelo", "luns"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.locale);
    prueba::AppTemporal t({c.idioma});
    EXPECT_EQ(QLocale().name(), c.locale);
    EXPECT_EQ(QLocale().dayName(1), QString::fromUtf8(c.dia));
    QFileIconProvider tipos;
    EXPECT_EQ(tipos.type(QFileInfo(t.carpeta())), QString::fromUtf8(c.carpeta));
    EXPECT_EQ(QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment(),
              QString::fromUtf8(c.texto));
  }
}

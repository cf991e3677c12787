// The centre's name typed at the first start is the one the reports print:
// it stayed "Biblioteca" for good, since no window edits it.
#include "app/aplicacion.h"
#include "app/arranque.h"
#include "app/contrasenas.h"
#include "app/fcrystal.h"
#include "main/informes_principal.h"
#include "platform/informes/pintor.h"
#include "support/carpeta_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/primera_instalacion.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(PrimeraInstalacion, ElNombreDelCentroLlegaAlInforme) {
  contrasena::usarCosteMinimo(true);
  prueba::CarpetaTemporal carpeta;
  prueba::Cuadros cuadros;
  Aplicacion app(carpeta.ruta());
  // The date is fixed so the first start and the report do not depend on the machine's clock.
  app.fijarHoy([] { return QDate(2024, 3, 10); });
  Arranque a;
  a.idiomaNuevo = 1;
  a.carpetaRecursos = QStringLiteral(NORVI_CARPETA_PROGRAMA);
  // Set up before Main runs the first start; this name, apostrophe included, is the one checked
  // afterwards in the settings and in the printed text.
  prueba::instalarCon(QString::fromUtf8("IES Castelao d'Ourense"), "admin", "LLAVE");
  ASSERT_EQ(Main(app, a), FinArranque::Seguir) << cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(app.ajustes.NombreCentro, QString::fromUtf8("IES Castelao d'Ourense"));

  app.estado.Proposito = Proposito::Prestamo;
  ASSERT_TRUE(principal::ListadoPrestamosAula(app)) << cuadros.ultimoTexto().toStdString();
  const ControlInforme *cr = fcrystal(app).ultimo();
  ASSERT_TRUE(cr && cr->documento());
  // The report is saved as a PDF and read back through pdftotext, so the check sees what is
  // printed rather than the stored setting.
  const QString pdf = app.ruta("informe.pdf");
  informes::guardarPdf(*cr->documento(), pdf);
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished();
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(texto.contains(QString::fromUtf8("IES Castelao d'Ourense"))) << texto.toStdString();
  // The default name must no longer reach the page.
  EXPECT_FALSE(texto.contains("Biblioteca")) << texto.toStdString();
  // The previews are deleted before app goes out of scope.
  for (informes::VistaPrevia *v : fcrystal(app).vistas())
    delete v;
}

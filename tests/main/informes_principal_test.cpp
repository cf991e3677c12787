/*
 * Tests the report listings of the main window: loans by classroom, reservations, desiderata and
 * CDU lists. The Informes fixture copies report templates into the temporary application, gathers
 * shown message boxes in cuadros, and deletes the preview windows fcrystal keeps when it ends.
 * Each test calls a principal:: function, then checks the message boxes shown, the document of the
 * last ControlInforme, and the report text after writing it to PDF and reading it back with
 * pdftotext. Failure cases expect a false return, one message box, and a last report whose indice
 * is still 0.
 */
#include "app/aplicacion.h"
#include "app/fcrystal.h"
#include "app/frontera.h"
#include "main/informes_principal.h"
#include "platform/db/consulta.h"
#include "platform/informes/pintor.h"
#include "shared/exportar.h"
#include "support/app_temporal.h"
#include "support/casa_temporal.h"
#include "support/cuadros_prueba.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Informes : prueba::AppTemporal {
  prueba::Cuadros cuadros;
  explicit Informes(int idioma = 1) : prueba::AppTemporal(prueba::OpcionesApp{idioma}) {
    // The templates the listings open; UnaPlantillaQueFaltaLoDice removes one to reach the
    // missing-template message.
    for (const char *p : {"Preaula.rpt", "Reservas.rpt", "desidera.rpt", "CDUCasC.rpt",
                          "CDUCatC.rpt", "CDUGalC.rpt"})
      copiarDelPrograma(p);
  }
  // Deletes each preview window fcrystal lists, at fixture end.
  ~Informes() {
    for (informes::VistaPrevia *v : fcrystal(app()).vistas())
      delete v;
  }
  // What the main window does with what a report says: a box titled 112.
  Decir decir() { return decirEn(nullptr, app().TextoMensaje(112)); }
  // Null when no report control exists; pdf checks for that.
  const ControlInforme *ultimo() { return fcrystal(app()).ultimo(); }
  // The report as it prints: laid out, written to PDF and read back; a copy
  // stays among the captures for the eye.
  QString pdf(const QString &captura = {}) {
    const ControlInforme *cr = ultimo();
    EXPECT_TRUE(cr && cr->documento());
    // With no document the test records a failure and returns empty text, so later contiene checks
    // fail instead of dereferencing null.
    if (!cr || !cr->documento())
      return {};
    const QString ruta = app().ruta("informe.pdf");
    informes::guardarPdf(*cr->documento(), ruta);
    if (!captura.isEmpty()) {
      QDir().mkpath(QStringLiteral(NORVI_CAPTURAS));
      // QFile::copy does not overwrite an existing file, so the old capture is removed first.
      QFile::remove(QStringLiteral(NORVI_CAPTURAS "/") + captura);
      QFile::copy(ruta, QStringLiteral(NORVI_CAPTURAS "/") + captura);
    }
    QProcess p;
    // "-layout" keeps columns so a row's cells stay on one line; "-" sends the text to standard
    // output, read below.
    p.start("pdftotext", {"-layout", ruta, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

// Reports each missing part together with the whole text, to show what was found instead.
void contiene(const QString &texto, const QStringList &partes) {
  for (const QString &p : partes)
    EXPECT_TRUE(texto.contains(p)) << p.toStdString() << "\n---\n" << texto.toStdString();
}

} // namespace

TEST(InformesPrincipal, PrestamosPorAulaAgrupadosPorCurso) {
  Informes t;
  // The listing must reset Proposito from Prestamo to Ninguno, checked below.
  t->estado.Proposito = Proposito::Prestamo;
  ASSERT_TRUE(principal::ListadoPrestamosAula(t.app(), t.decir()))
      << t.cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(t->estado.Proposito, Proposito::Ninguno);
  EXPECT_TRUE(t.cuadros.vistos.isEmpty()) << t.cuadros.ultimoTexto().toStdString();
  EXPECT_EQ(t.ultimo()->documento()->titulo, "Préstamos por aula");
  const QString texto = t.pdf("Preaula.pdf");
  contiene(texto, {"IES Prueba", "Préstamos por aula", "Curso: 1º ESO A", "Curso: 2º ESO B T",
                   "Curso: Profesorado", "Nº Reg.", "Nº Soc", "Socio", "Devolver", "Título",
                   "Platero y yo", "García Fernández, Lucía", "Don Quijote de la Mancha",
                   "Martín López, Pablo", "9/3/2024"});
  // The two loans of 1º ESO A under one heading.
  EXPECT_EQ(texto.count("Curso: 1º ESO A"), 1);
  // Both loans of 1º ESO A must appear after its single heading.
  const qsizetype grupo = texto.indexOf("Curso: 1º ESO A");
  EXPECT_GT(texto.indexOf("Platero y yo"), grupo);
  EXPECT_GT(texto.indexOf("Canciones populares españolas"), grupo);
}

TEST(InformesPrincipal, ReservasDesdeLaTablaDeTrabajo) {
  Informes t;
  t->conexion().Execute("INSERT INTO RESERVAS (NUSO, NULI, FEDE, CURS) VALUES "
                        "(2, 6, '2024-03-01', '1º ESO A'), (4, 6, '2024-03-05', ''), "
                        "(5, 10, '2024-03-08', '2º ESO B')");
  // Rows another filler left: a negative registration number stays.
  t->conexion().Execute("INSERT INTO ESTPREST (NULI, NUSO) VALUES (-1, 9), (7, 3)");
  ASSERT_TRUE(principal::ListadoReservas(t.app(), t.decir()))
      << t.cuadros.ultimoTexto().toStdString();
  QStringList filas;
  for (const QVariantList &f : t->conexion()
                                   .consulta("SELECT NULI, NUSO, SOLI, CURS FROM ESTPREST "
                                             "ORDER BY NULI, NUSO")
                                   .todas())
    filas << QStringLiteral("%1|%2|%3|%4")
                 .arg(f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString());
  EXPECT_EQ(filas, (QStringList{"-1|9||", "6|2|2024-03-01|1º ESO A", "6|4|2024-03-05|",
                                "10|5|2024-03-08|2º ESO B"}));
  const QString texto = t.pdf("Reservas.pdf");
  contiene(texto, {"Información sobre reservas", "Nº Soc", "Socio", "Nº Reg.", "Fecha", "Título",
                   "Platero y yo", "Martín López, Pablo", "Moreno Díaz, Javier", "Marianela",
                   "1/3/2024", "8/3/2024"});
  // Book 6 has two reservations, so its title appears twice.
  EXPECT_EQ(texto.count("Platero y yo"), 2); // one line per reservation
}

TEST(InformesPrincipal, SinReservasLoDiceYNoHayInforme) {
  Informes t;
  // No reservations: false, only message 64, and no report made.
  EXPECT_FALSE(principal::ListadoReservas(t.app(), t.decir()));
  ASSERT_EQ(t.cuadros.vistos.size(), 1);
  EXPECT_EQ(t.cuadros.vistos[0].texto, t->TextoMensaje(64));
  EXPECT_EQ(fcrystal(t.app()).ultimo()->indice(), 0);
}

TEST(InformesPrincipal, DesiderataSeExportaYSeLista) {
  prueba::CasaTemporal casa;
  Informes t;
  t->conexion().Execute("UPDATE LIBROS SET DESI = -1 WHERE NULI = 10");
  QDir().mkpath(CarpetaExportacion());
  // An old export file with content, so the test sees it replaced by the new export.
  QFile viejo(ArchivoDocumentos());
  ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
  viejo.write("antiguo");
  viejo.close();
  ASSERT_TRUE(principal::ListadoDesiderata(t.app(), t.decir()))
      << t.cuadros.ultimoTexto().toStdString();
  // The export, then what it wrote is said, then the report.
  ASSERT_EQ(t.cuadros.vistos.size(), 1);
  EXPECT_EQ(t.cuadros.vistos[0].texto, MensajeExportado(t.app(), 121));
  QFile f(ArchivoDocumentos());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lineas = f.readAll().split('\n');
  ASSERT_GE(lineas.size(), 3);
  EXPECT_TRUE(lineas[1].startsWith("23\t")); // by title: Lazarillo, then Marianela
  EXPECT_TRUE(lineas[2].startsWith("10\t"));
  const QString texto = t.pdf("desidera.pdf");
  contiene(texto, {"Documentos solicitados", "Nº Reg.", "Título y autor", "Fecha", "Editorial",
                   "Lazarillo de Tormes / Anónimo", "Marianela / Pérez Galdós, Benito", "Cátedra",
                   "Alianza"});
  // Book 6 is not in the desiderata, so its title must not appear.
  EXPECT_FALSE(texto.contains("Platero y yo"));
}

TEST(InformesPrincipal, SinDesiderataLoDiceYQuitaLaExportacionVieja) {
  prueba::CasaTemporal casa;
  Informes t;
  // With no desiderata the old export file must be removed and the message must not be the export
  // one.
  t->conexion().Execute("UPDATE LIBROS SET DESI = 0");
  QDir().mkpath(CarpetaExportacion());
  QFile viejo(ArchivoDocumentos());
  ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
  viejo.close();
  EXPECT_FALSE(principal::ListadoDesiderata(t.app(), t.decir()));
  ASSERT_EQ(t.cuadros.vistos.size(), 1);
  EXPECT_NE(t.cuadros.vistos[0].texto, MensajeExportado(t.app(), 121));
  EXPECT_FALSE(QFile::exists(ArchivoDocumentos()));
  EXPECT_EQ(fcrystal(t.app()).ultimo()->indice(), 0);
}

TEST(InformesPrincipal, ListasDeLaCDUPorClaseYPorMateriaEnCadaIdioma) {
  struct Caso {
    int idioma;
    const char *tabla;
  } casos[] = {{1, "CDU"}, {2, "Catalan"}, {3, "Gallego"}};
  for (const Caso &c : casos) {
    Informes t(c.idioma);
    // The first and the last subject of the table in each order.
    auto primera = [&](const char *campo) {
      return t->conexion()
          .escalar(QStringLiteral("SELECT MATE FROM %1 ORDER BY %2 LIMIT 1").arg(c.tabla, campo))
          .toString();
    };
    // Indice 1 orders by NUCO under title 236; indice 2 orders by MATE under title 606.
    for (int indice : {1, 2}) {
      ASSERT_TRUE(principal::ListadoCDU(t.app(), indice)) << c.idioma << " " << indice;
      const QString texto = t.pdf(QStringLiteral("CDU_%1_%2.pdf").arg(c.idioma).arg(indice));
      contiene(texto, {t->TextoMensaje(indice == 1 ? 236 : 606), t->TextoMensaje(140),
                       t->TextoMensaje(237), "IES Prueba"});
      const QString p = primera(indice == 1 ? "NUCO" : "MATE");
      const QString otra = primera(indice == 1 ? "MATE" : "NUCO");
      // When one subject comes first in both orders there is nothing to compare.
      if (p != otra) {
        EXPECT_LT(texto.indexOf(p), texto.indexOf(otra)) << c.idioma << " " << indice;
      }
    }
    EXPECT_TRUE(t.cuadros.vistos.isEmpty()) << t.cuadros.ultimoTexto().toStdString();
  }
}

TEST(InformesPrincipal, UnaPlantillaQueFaltaLoDice) {
  Informes t;
  QFile::remove(t->ruta("Preaula.rpt"));
  EXPECT_FALSE(principal::ListadoPrestamosAula(t.app(), t.decir()));
  ASSERT_EQ(t.cuadros.vistos.size(), 1);
  // The message must name the missing template.
  EXPECT_TRUE(t.cuadros.vistos[0].texto.contains("Preaula.rpt"));
}

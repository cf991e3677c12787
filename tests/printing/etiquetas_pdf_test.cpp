// The shipped card and label templates on paper: three marked documents (one
// without second author, one whose title has accents and apostrophes) printed
// as the four card kinds, the spine labels in each order and the barcode
// labels. Every recorded run is replayed to a PDF; its text is read back with
// pdftotext, its pages go to the captures as pictures, and each barcode is
// decoded with zbarimg from the page rendered at 200 dpi.
#include "catalogo_marcas.h"
#include "printing/impresos.h"

#include <QDir>
#include <QProcess>

using prueba::Marcas;

namespace {

QString salida(const QString &programa, const QStringList &argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

struct Papel : Marcas {
  QString carpeta = QStringLiteral(NORVI_CAPTURAS);

  Papel() {
    QDir().mkpath(carpeta);
    for (const char *p :
         {"autori.rpt", "tituloi.rpt", "materiai.rpt", "auto2i.rpt", "Tj65.rpt", "Brc24.rpt"})
      a.copiarDelPrograma(p);
    app().ajustes.InformeTejuelos = "Tj65.rpt";
    app().ajustes.InformeCodigos = "Brc24.rpt";
    // 2 has a second author, 12 has none and an accented title with apostrophes.
    marcar({2, 8, 12});
  }

  // The run replayed to <captures>/<nombre>.pdf, with a picture of each page.
  QString pdf(const EjecucionInforme &e, const QString &nombre) {
    ControlInforme &cr = NuevoInforme(app());
    cr.archivo = e.peticion.plantilla;
    cr.titulo = e.peticion.titulo;
    cr.seleccion = e.peticion.seleccion;
    for (int i = 0; i < e.peticion.formulas.size(); ++i)
      cr.setFormula(i, e.peticion.formulas[i]);
    for (int i = 0; i < e.peticion.orden.size(); ++i)
      cr.setOrden(i, e.peticion.orden[i]);
    cr.destino = ControlInforme::Archivo;
    cr.archivoPdf = QDir(carpeta).filePath(nombre + ".pdf");
    EXPECT_TRUE(cr.ejecutar()) << cr.textoError().toStdString();
    salida("pdftoppm", {"-png", "-r", "70", cr.archivoPdf, QDir(carpeta).filePath(nombre)});
    return cr.archivoPdf;
  }
  QString texto(const QString &pdf) { return salida("pdftotext", {"-layout", pdf, "-"}); }
  int paginas(const QString &pdf) {
    const QString info = salida("pdfinfo", {pdf});
    for (const QString &l : info.split('\n'))
      if (l.startsWith("Pages:"))
        return l.mid(6).trimmed().toInt();
    return 0;
  }
};

// The parts appear in this order in the text.
void enOrden(const QString &texto, const QStringList &partes) {
  qsizetype desde = 0;
  for (const QString &p : partes) {
    const qsizetype i = texto.indexOf(p, desde);
    EXPECT_GE(i, 0) << p.toStdString() << " (in order)\n---\n" << texto.toStdString();
    if (i >= 0)
      desde = i + p.size();
  }
}

} // namespace

TEST(EnPapel, FichasDeLasCuatroClases) {
  Papel m;
  impresos::Fichas f;
  f.autores = f.titulos = f.materias = f.autor2 = true;
  ASSERT_TRUE(impresos::ImprimirFichas(m.app(), f, m.decir()))
      << m.textosVistos().join(" | ").toStdString();
  ASSERT_EQ(m.grabados.ejecuciones().size(), 4u);
  struct Caso {
    const char *nombre;
    QStringList orden; // the card headings, then what each card says, in order
  } casos[] = {
      {"fichas_autores",
       {"Bach, Johann", "78 BAC mis", "Misa", "Orquesta de Cámara", "C", "860 C cam", "Camino",
        "novela", "Segundo, Sara", "Destino", "Évole, Ana", "82 EVO lav", "L'àvia i l'ós",
        "Barcelona: Edicions 62, 2001", "96 p.", "ISBN 8429750000", "12"}},
      {"fichas_titulos", {"Camino", "L'àvia i l'ós", "Misa"}},
      {"fichas_materias", {"78", "Misa", "82", "L'àvia i l'ós", "860", "Camino"}},
      {"fichas_segundo_autor", {"Orquesta de Cámara", "Misa", "Segundo, Sara", "Camino"}},
  };
  for (size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(casos[i].nombre);
    const QString pdf = m.pdf(m.grabados.ejecuciones()[i], casos[i].nombre);
    const QString t = m.texto(pdf);
    EXPECT_EQ(m.paginas(pdf), 1);
    enOrden(t, casos[i].orden);
    if (i == 3) {
      EXPECT_FALSE(t.contains("L'àvia")) << "no second author, no card";
    }
  }
}

TEST(EnPapel, TejuelosEnCadaOrden) {
  Papel m;
  m->ajustes.TejueloCentro = "S";
  m->ajustes.TextoTejuelo = "IES L'Alba";
  const QStringList letras[] = {
      {"mis", "cam", "lav"}, // BAC, C, EVO
      {"cam", "lav", "mis"},
      {"mis", "lav", "cam"}, // 78, 82, 860
      {"cam", "mis", "lav"}, // 2, 8, 12
  };
  for (int orden = 0; orden < 4; ++orden) {
    SCOPED_TRACE(orden);
    m.grabados.limpiar();
    impresos::Etiquetas e;
    e.orden = orden;
    ASSERT_EQ(
        impresos::ImprimirTejuelos(m.app(), m.etiquetas(e, plantillas::Clase::Tejuelos), m.decir()),
        impresos::Final::Hecho);
    const QString pdf = m.pdf(m.grabados.ultima(), QStringLiteral("tejuelos_orden%1").arg(orden));
    const QString t = m.texto(pdf);
    EXPECT_EQ(m.paginas(pdf), 1);
    enOrden(t, letras[orden]);
    EXPECT_EQ(t.count("IES L'Alba"), 3) << t.toStdString();
  }
  // Each element as its setting says: no centre, no registration number.
  m->ajustes.TejueloCentro = "N";
  m->ajustes.TejueloRegistro = "N";
  m.grabados.limpiar();
  ASSERT_EQ(
      impresos::ImprimirTejuelos(m.app(), m.etiquetas({}, plantillas::Clase::Tejuelos), m.decir()),
      impresos::Final::Hecho);
  const QString t = m.texto(m.pdf(m.grabados.ultima(), "tejuelos_sin_centro"));
  EXPECT_FALSE(t.contains("IES")) << t.toStdString();
  EXPECT_FALSE(t.contains("12")) << t.toStdString();
  enOrden(t, {"78", "BAC", "mis"});
}

TEST(EnPapel, CodigosDeBarrasQueUnLectorLee) {
  Papel m;
  ASSERT_EQ(
      impresos::ImprimirCodigos(m.app(), m.etiquetas({}, plantillas::Clase::Codigos), m.decir()),
      impresos::Final::Hecho);
  const QString pdf = m.pdf(m.grabados.ultima(), "codigos");
  EXPECT_EQ(m.paginas(pdf), 1);
  // By author and title, side by side: the numbers in clear, then the titles.
  enOrden(m.texto(pdf), {"8", "2", "12", "Misa", "Camino", "L'àvia i l'ós"});
  QTemporaryDir d;
  const QString png = d.filePath("pagina");
  salida("pdftoppm", {"-png", "-r", "200", "-singlefile", pdf, png});
  QStringList leidos = salida("zbarimg", {"--quiet", png + ".png"}).split('\n', Qt::SkipEmptyParts);
  leidos.sort();
  EXPECT_EQ(leidos, (QStringList{"CODE-39:12", "CODE-39:2", "CODE-39:8"}));
}

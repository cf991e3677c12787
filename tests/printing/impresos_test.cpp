// Catalogue cards, spine labels and barcode labels without their windows:
// what each run hands the report engine (recorded), what the export writes
// and when the marks are cleared, on the ten documents of catalogo_marcas.h.
#include "catalogo_marcas.h"
#include "printing/impresos.h"

#include <QDir>

using impresos::Final;
using prueba::Marcas;

namespace {

using Lista = QList<qint64>;

QStringList corridas(const prueba::InformesGrabados &g) {
  QStringList l;
  for (const EjecucionInforme &e : g.ejecuciones())
    l << prueba::InformesGrabados::plantilla(e);
  return l;
}

struct ConPlantillas : Marcas {
  explicit ConPlantillas(QStringList archivos = {"autori.rpt", "tituloi.rpt", "materiai.rpt",
                                                 "auto2i.rpt", "Tj65.rpt", "kestor.rpt",
                                                 "Brc24.rpt"}) {
    // The loop variable `a` shadows the member of the same name, so `this->a` is needed to reach
    // the member and copy each template into its folder. Tests pass a shorter list, or an empty
    // one, to leave a template missing while the settings below still name it.
    for (const QString &a : archivos)
      this->a.copiarDelPrograma(a);
    // These names are set even when the file was not copied, which is how the tests below get a
    // template that cannot be opened.
    app().ajustes.InformeTejuelos = "Tj65.rpt";
    app().ajustes.InformeCodigos = "Brc24.rpt";
    // Every expectation on marks in this file starts from these four documents, 2, 5, 12 and 25.
    marcar({2, 5, 12, 25});
  }
};

// Turns on all four card classes. Export and unmarking stay off unless asked for, so a plain
// `todas()` leaves the marks and writes no file.
impresos::Fichas todas(bool exportar = false, bool desmarcar = false) {
  impresos::Fichas f;
  f.autores = f.titulos = f.materias = f.autor2 = true;
  f.exportar = exportar;
  f.desmarcar = desmarcar;
  return f;
}

} // namespace

// --- ModFicha --------------------------------------------------------------

TEST(Fichas, CuatroClasesCuatroEjecucionesEnOrdenALaImpresora) {
  ConPlantillas m;
  // With all four templates present, the run reports success and gives no message box.
  EXPECT_TRUE(impresos::ImprimirFichas(m.app(), todas(), m.decir()));
  // The runs come in a fixed class order: authors, titles, subjects, second authors.
  EXPECT_EQ(corridas(m.grabados),
            (QStringList{"autori.rpt", "tituloi.rpt", "materiai.rpt", "auto2i.rpt"}));
  for (const EjecucionInforme &e : m.grabados.ejecuciones()) {
    SCOPED_TRACE(prueba::InformesGrabados::plantilla(e).toStdString());
    EXPECT_EQ(e.destino, TrabajoInforme::Impresora);
    // The cards pass no title: the run takes the table's, not the template's.
    EXPECT_EQ(e.peticion.titulo, tituloInforme(m.app(), prueba::InformesGrabados::plantilla(e)));
    EXPECT_FALSE(e.peticion.titulo.isEmpty());
    EXPECT_TRUE(e.peticion.formulas.isEmpty());
    EXPECT_TRUE(e.peticion.orden.isEmpty());
    // Only the second-author cards restrict their rows, to those with a non-empty `AUT1`. The
    // other three pass an empty selection.
    EXPECT_EQ(e.peticion.seleccion, prueba::InformesGrabados::plantilla(e) == "auto2i.rpt"
                                        ? "Length({Fichados.AUT1}) > 0"
                                        : "");
  }
  // Unmarking was not requested, so the four marks survive the print.
  EXPECT_EQ(m.marcados(), (Lista{2, 5, 12, 25}));
  EXPECT_TRUE(m.cuadros.vistos.isEmpty()) << m.textosVistos().join(" | ").toStdString();
  // A printer run leaves its output as `Impresora.pdf` in the test's printers folder. Export was
  // not requested, so no documents file appears.
  EXPECT_TRUE(QFile::exists(QDir(m.impresoras.path()).filePath("Impresora.pdf")));
  EXPECT_FALSE(QFile::exists(ArchivoDocumentos()));
}

// The flags are set subjects first, yet the runs still follow the fixed class order: authors, then
// subjects.
TEST(Fichas, SoloLasClasesMarcadas) {
  ConPlantillas m;
  impresos::Fichas f;
  f.materias = f.autores = true;
  EXPECT_TRUE(impresos::ImprimirFichas(m.app(), f, m.decir()));
  EXPECT_EQ(corridas(m.grabados), (QStringList{"autori.rpt", "materiai.rpt"}));
}

// Author then title gives 5, 2, 12, 25. The export is written from the marks before they are
// cleared, otherwise it would be empty.
TEST(Fichas, LaExportacionLlevaLosMarcadosPorAutorYTituloAntesDeDesmarcar) {
  ConPlantillas m;
  EXPECT_TRUE(impresos::ImprimirFichas(m.app(), todas(true, true), m.decir()));
  // Baroja, C, Évole, Zurita.
  EXPECT_EQ(m.exportados(), (Lista{5, 2, 12, 25}));
  EXPECT_EQ(m.marcados(), Lista{});
  EXPECT_TRUE(m.cuadros.vistos.isEmpty()) << m.textosVistos().join(" | ").toStdString();
}

// `tituloi.rpt` is missing. A run is still recorded for it and the other three print. The call
// returns false, the export is still written, and every mark stays. The two boxes are one naming
// the missing file and then message 787.
TEST(Fichas, UnaPlantillaQueFaltaSeCallabaYSeDesmarcabaLoNoImpreso) {
  ConPlantillas m({"autori.rpt", "materiai.rpt", "auto2i.rpt"});
  EXPECT_FALSE(impresos::ImprimirFichas(m.app(), todas(true, true), m.decir()));
  // The other three print, the export is written, every mark stays.
  EXPECT_EQ(corridas(m.grabados),
            (QStringList{"autori.rpt", "tituloi.rpt", "materiai.rpt", "auto2i.rpt"}));
  EXPECT_EQ(m.exportados(), (Lista{5, 2, 12, 25}));
  EXPECT_EQ(m.marcados(), (Lista{2, 5, 12, 25}));
  const QStringList vistos = m.textosVistos();
  ASSERT_EQ(vistos.size(), 2) << vistos.join(" | ").toStdString();
  EXPECT_TRUE(vistos[0].contains("tituloi.rpt")) << vistos[0].toStdString();
  EXPECT_EQ(vistos[1], m.msg(787));
}

// No card class is set here, so only the export and the unmarking are tried.
TEST(Fichas, UnaExportacionFallidaNoDesmarcaba) {
  ConPlantillas m;
  // A file where the export folder should be: the folder cannot be made.
  QFile estorbo(CarpetaExportacion());
  ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
  estorbo.close();
  impresos::Fichas f;
  f.exportar = f.desmarcar = true;
  // The failed export makes the call return false and keeps every mark.
  EXPECT_FALSE(impresos::ImprimirFichas(m.app(), f, m.decir()));
  EXPECT_EQ(m.marcados(), (Lista{2, 5, 12, 25}));
  const QStringList vistos = m.textosVistos();
  ASSERT_EQ(vistos.size(), 2) << vistos.join(" | ").toStdString();
  // `startsWith` is used because the box may carry more text after message 669 with the file's
  // path.
  EXPECT_TRUE(vistos[0].startsWith(m.msg(669).arg(QDir::toNativeSeparators(ArchivoDocumentos()))));
  EXPECT_EQ(vistos[1], m.msg(787));
}

// --- Tejuelos --------------------------------------------------------------

TEST(Tejuelos, CadaOrdenOrdenaElInformeYLaExportacion) {
  // Each case gives the order index, the sort fields the run must get, and the export order that
  // follows from them.
  struct Caso {
    int orden;
    QStringList campos;
    Lista exportados;
  } casos[] = {
      // BAR, C, EVO, ZUR
      {0, {"+{LIBROS.SIGL}", "+{LIBROS.LETI}"}, {5, 2, 12, 25}},
      // atl, cam, lav, zal
      {1, {"+{LIBROS.LETI}", "+{LIBROS.NUCO}"}, {25, 2, 12, 5}},
      // 82, 821, 860, 91
      {2, {"+{LIBROS.NUCO}", "+{LIBROS.LETI}"}, {12, 5, 2, 25}},
      {3, {"+{LIBROS.NULI}"}, {2, 5, 12, 25}},
  };
  // A fresh fixture per case keeps the recorded runs, the marks and the export file from carrying
  // over.
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.orden);
    ConPlantillas m;
    impresos::Etiquetas e;
    e.orden = k.orden;
    e.exportar = true;
    EXPECT_EQ(
        impresos::ImprimirTejuelos(m.app(), m.etiquetas(e, plantillas::Clase::Tejuelos), m.decir()),
        Final::Hecho);
    ASSERT_EQ(m.grabados.ejecuciones().size(), 1u);
    const EjecucionInforme &r = m.grabados.ultima();
    EXPECT_EQ(prueba::InformesGrabados::plantilla(r), "Tj65.rpt");
    // Order 3 sorts on the registration number alone. The other orders add a second field, `LETI`
    // or `NUCO`.
    EXPECT_EQ(r.peticion.orden, k.campos);
    EXPECT_EQ(r.peticion.seleccion, "{LIBROS.FICH}");
    // Five formulas, one per spine-label setting. The next test checks their contents.
    EXPECT_EQ(r.peticion.formulas.size(), 5);
    EXPECT_EQ(r.destino, TrabajoInforme::Ventana);
    EXPECT_EQ(r.peticion.titulo, m->TextoMensaje(137)) << "the spine labels' own title";
    EXPECT_EQ(m.exportados(), k.exportados);
    // Without unmarking, the marks stay even though the export was written.
    EXPECT_EQ(m.marcados(), (Lista{2, 5, 12, 25}));
    EXPECT_TRUE(m.cuadros.vistos.isEmpty()) << m.textosVistos().join(" | ").toStdString();
    // A window destination leaves exactly one preview open per run.
    ASSERT_EQ(fcrystal(m.app()).vistas().size(), 1);
  }
}

// The centre formula carries the text only when `TejueloCentro` is exactly "S": "N" and lowercase
// "s" both give `FCentro=''`. An apostrophe in the text is doubled inside the quoted formula, as
// in 'IES L''Alba'. Each other flag is copied into its quoted formula as set.
TEST(Tejuelos, LasFormulasSonLosAjustesDelTejuelo) {
  struct Caso {
    const char *centro, *texto, *autor, *registro, *cdu, *titulo;
    QStringList formulas;
  } casos[] = {
      {"N",
       "IES Norte",
       "S",
       "S",
       "S",
       "S",
       {"FCentro=''", "FfAutor='S'", "FFRegistro='S'", "FFSignatura='S'", "FfTitulo='S'"}},
      {"S",
       "IES L'Alba",
       "N",
       "S",
       "N",
       "S",
       {"FCentro='IES L''Alba'", "FfAutor='N'", "FFRegistro='S'", "FFSignatura='N'",
        "FfTitulo='S'"}},
      {"s",
       "IES Norte",
       "S",
       "N",
       "S",
       "N",
       {"FCentro=''", "FfAutor='S'", "FFRegistro='N'", "FFSignatura='S'", "FfTitulo='N'"}},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.texto);
    ConPlantillas m;
    Ajustes &a = m->ajustes;
    a.TejueloCentro = k.centro;
    a.TextoTejuelo = QString::fromUtf8(k.texto);
    a.TejueloAutor = k.autor;
    a.TejueloRegistro = k.registro;
    a.TejueloCDU = k.cdu;
    a.TejueloTitulo = k.titulo;
    EXPECT_EQ(impresos::ImprimirTejuelos(m.app(), m.etiquetas({}, plantillas::Clase::Tejuelos),
                                         m.decir()),
              Final::Hecho);
    ASSERT_FALSE(m.grabados.vacio());
    EXPECT_EQ(m.grabados.ultima().peticion.formulas, k.formulas);
  }
}

// Only the exact upper-case name "KESTOR" switches to `kestor.rpt`. Lowercase or a trailing blank
// falls back to the configured `Tj65.rpt`.
TEST(Tejuelos, ElCentroKestorUsaSuPropiaPlantilla) {
  struct Caso {
    const char *centro, *plantilla;
  } casos[] = {{"KESTOR", "kestor.rpt"}, {"kestor", "Tj65.rpt"}, {"KESTOR ", "Tj65.rpt"}};
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.centro);
    ConPlantillas m;
    m->ajustes.NombreCentro = k.centro;
    impresos::Etiquetas e;
    e.orden = 2;
    e.exportar = true;
    EXPECT_EQ(
        impresos::ImprimirTejuelos(m.app(), m.etiquetas(e, plantillas::Clase::Tejuelos), m.decir()),
        Final::Hecho);
    ASSERT_EQ(m.grabados.ejecuciones().size(), 1u);
    const EjecucionInforme &r = m.grabados.ultima();
    EXPECT_EQ(prueba::InformesGrabados::plantilla(r), k.plantilla);
    // The kestor template gets no selection, formulas or order, and its export stays in the marks'
    // own order. With order 2 the other template sorts by `NUCO` then `LETI`, giving 12, 5, 2, 25.
    if (QString(k.plantilla) == "kestor.rpt") {
      EXPECT_TRUE(r.peticion.seleccion.isEmpty());
      EXPECT_TRUE(r.peticion.formulas.isEmpty());
      EXPECT_TRUE(r.peticion.orden.isEmpty());
      // Without an order of its own the export keeps the table's.
      EXPECT_EQ(m.exportados(), (Lista{2, 5, 12, 25}));
    } else {
      EXPECT_EQ(r.peticion.orden, (QStringList{"+{LIBROS.NUCO}", "+{LIBROS.LETI}"}));
      EXPECT_EQ(m.exportados(), (Lista{12, 5, 2, 25}));
    }
  }
}

// With nothing marked, both the spine labels and the barcodes stop before any run or export. They
// return `NadaMarcado` and show only message 220.
TEST(Tejuelos, SinMarcadosSeImprimiaUnaHojaVaciaOSeCallaba) {
  for (bool codigos : {false, true}) {
    SCOPED_TRACE(codigos ? "Barcodes" : "Tejuelos");
    ConPlantillas m;
    m.marcar({});
    impresos::Etiquetas e;
    e.exportar = e.desmarcar = true;
    EXPECT_EQ(codigos ? impresos::ImprimirCodigos(
                            m.app(), m.etiquetas(e, plantillas::Clase::Codigos), m.decir())
                      : impresos::ImprimirTejuelos(
                            m.app(), m.etiquetas(e, plantillas::Clase::Tejuelos), m.decir()),
              Final::NadaMarcado);
    EXPECT_TRUE(m.grabados.vacio());
    EXPECT_FALSE(QFile::exists(ArchivoDocumentos()));
    EXPECT_EQ(m.textosVistos(), QStringList{m.msg(220)});
  }
}

// With no template copied, both the default centre and "KESTOR" record one attempted run. The call
// returns to template choice with no box, no export and no unmarking.
TEST(Tejuelos, UnaPlantillaQueNoSeAbreVuelveAlSelectorSinExportarNiDesmarcar) {
  for (const char *centro : {"IES", "KESTOR"}) {
    SCOPED_TRACE(centro);
    ConPlantillas m(QStringList{});
    m->ajustes.NombreCentro = centro;
    impresos::Etiquetas e;
    e.exportar = e.desmarcar = true;
    EXPECT_EQ(
        impresos::ImprimirTejuelos(m.app(), m.etiquetas(e, plantillas::Clase::Tejuelos), m.decir()),
        Final::ElegirPlantilla);
    EXPECT_EQ(m.grabados.ejecuciones().size(), 1u);
    EXPECT_TRUE(m.cuadros.vistos.isEmpty()) << m.textosVistos().join(" | ").toStdString();
    EXPECT_FALSE(QFile::exists(ArchivoDocumentos()));
    EXPECT_EQ(m.marcados(), (Lista{2, 5, 12, 25}));
  }
}

// A template file whose table does not exist makes the call return `Fallo`. One box names the
// file, and neither the export nor the unmarking happens.
TEST(Tejuelos, UnFalloDeLaPlantillaTerminabaLaPulsacionSinDecirNada) {
  ConPlantillas m;
  QFile f(QDir(m.a.carpeta()).filePath("TjRoto.rpt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[informe]\ntipo = etiquetas\ntabla = NOEXISTE\n");
  f.close();
  m->ajustes.InformeTejuelos = "TjRoto.rpt";
  impresos::Etiquetas e;
  e.exportar = e.desmarcar = true;
  EXPECT_EQ(
      impresos::ImprimirTejuelos(m.app(), m.etiquetas(e, plantillas::Clase::Tejuelos), m.decir()),
      Final::Fallo);
  const QStringList vistos = m.textosVistos();
  ASSERT_EQ(vistos.size(), 1);
  EXPECT_TRUE(vistos[0].contains("TjRoto.rpt")) << vistos[0].toStdString();
  EXPECT_FALSE(QFile::exists(ArchivoDocumentos()));
  EXPECT_EQ(m.marcados(), (Lista{2, 5, 12, 25}));
}

// A file whose name belongs to another report class is refused before any run. Message 772 names
// it and the pattern `Tj*.rpt`.
TEST(Tejuelos, UnNombreDeOtraClaseNoSeEjecuta) {
  ConPlantillas m;
  m.a.copiarDelPrograma("Fichados.rpt");
  m->ajustes.InformeTejuelos = "Fichados.rpt";
  EXPECT_EQ(
      impresos::ImprimirTejuelos(m.app(), m.etiquetas({}, plantillas::Clase::Tejuelos), m.decir()),
      Final::ElegirPlantilla);
  EXPECT_TRUE(m.grabados.vacio());
  EXPECT_EQ(m.textosVistos(), QStringList{m.msg(772).arg("Fichados.rpt", "Tj*.rpt")});
}

// Unmarking without export clears the marks and writes no file.
TEST(Tejuelos, DesmarcarTrasImprimir) {
  ConPlantillas m;
  impresos::Etiquetas e;
  e.desmarcar = true;
  EXPECT_EQ(
      impresos::ImprimirTejuelos(m.app(), m.etiquetas(e, plantillas::Clase::Tejuelos), m.decir()),
      Final::Hecho);
  EXPECT_EQ(m.marcados(), Lista{});
  EXPECT_FALSE(QFile::exists(ArchivoDocumentos()));
}

// --- Barcodes --------------------------------------------------------------

TEST(Codigos, LaExportacionVaAntesYPorAutorYTitulo) {
  // Barcodes export before printing, by author then title. The run gets no selection, formulas or
  // order.
  ConPlantillas m;
  impresos::Etiquetas e;
  e.orden = 3; // no order of its own: the window has none
  e.exportar = e.desmarcar = true;
  EXPECT_EQ(
      impresos::ImprimirCodigos(m.app(), m.etiquetas(e, plantillas::Clase::Codigos), m.decir()),
      Final::Hecho);
  ASSERT_EQ(m.grabados.ejecuciones().size(), 1u);
  const EjecucionInforme &r = m.grabados.ultima();
  EXPECT_EQ(prueba::InformesGrabados::plantilla(r), "Brc24.rpt");
  EXPECT_TRUE(r.peticion.seleccion.isEmpty());
  EXPECT_TRUE(r.peticion.formulas.isEmpty());
  EXPECT_TRUE(r.peticion.orden.isEmpty());
  EXPECT_EQ(r.destino, TrabajoInforme::Ventana);
  EXPECT_EQ(m.exportados(), (Lista{5, 2, 12, 25}));
  EXPECT_EQ(m.marcados(), Lista{});
  EXPECT_TRUE(m.cuadros.vistos.isEmpty()) << m.textosVistos().join(" | ").toStdString();
}

// Unlike spine labels, the barcode export is already written when the template fails to open. The
// marks stay and no box is shown.
TEST(Codigos, UnaPlantillaQueNoSeAbreDejaLaExportacionYLasMarcas) {
  ConPlantillas m(QStringList{});
  impresos::Etiquetas e;
  e.exportar = e.desmarcar = true;
  EXPECT_EQ(
      impresos::ImprimirCodigos(m.app(), m.etiquetas(e, plantillas::Clase::Codigos), m.decir()),
      Final::ElegirPlantilla);
  EXPECT_EQ(m.exportados(), (Lista{5, 2, 12, 25}));
  EXPECT_EQ(m.marcados(), (Lista{2, 5, 12, 25}));
  EXPECT_TRUE(m.cuadros.vistos.isEmpty()) << m.textosVistos().join(" | ").toStdString();
}

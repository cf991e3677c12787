// The three member lists and the export of the alphabetical one: what each run
// passes, and which members the templates then print (PDF text), over a few
// members whose surnames, ages and end dates tell the cases apart.
#include "app/frontera.h"
#include "ayuda.h"

#include "members/listados.h"
#include "support/cuadros_prueba.h"
#include "support/informes_grabados.h"
#include "support/mesa_prestamos.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

using prueba::dia;
using socios::Orden;
using socios::Tipo;

namespace {

// What the list window does with the export's result: a box titled 112.
Decir caja(Aplicacion &app) {
  // Passed as the last argument of the exporting runs, so their outcome reaches cuadros as a box.
  return decirEn(nullptr, app.TextoMensaje(112));
}

// Each fixture member has one of these surnames; impresos looks only for them, so a member added
// later, such as Elorza, is checked directly.
const char *const kNombres[] = {"Azcona", "Bravo", "Castro", "O'Neill", "Zubiri"};

// Today 10/4/2024, EdadAdulto 18.
struct Listas : ::testing::Test {
  prueba::MesaPrestamos m;
  prueba::InformesGrabados grabados;
  prueba::Cuadros cuadros;
  prueba::CasaTemporal casa;

  // On 10/4/2024 with EdadAdulto 18: Azcona, born 1/5/2014, is 9, her birthday not yet come;
  // Bravo, Castro and O'Neill are adults; Zubiri, with no birth date, has age 0. Memberships
  // ended: Azcona today, Bravo 1/3, Castro 1/4.
  Listas() {
    m.app.ajustes.EdadAdulto = 18;
    for (const char *p : {"Socios.rpt", "SociosCu.rpt", "SociosLi.rpt"})
      m.t.copiarDelPrograma(p);
    //       number  surname    born              end of membership
    alta(5, "Ana", "Azcona", dia(1, 5, 2014), dia(10));   // child of 9, ends today
    alta(2, "Luis", "Bravo", dia(1, 1, 1980), dia(1, 3)); // adult, ended
    alta(6, "Pía", "Castro", dia(1, 1, 1990), dia(1, 4)); // adult, ended
    alta(3, "Sean", "O'Neill", dia(1, 6, 2000), dia(1, 1, 2025));
    alta(4, "Eva", "Zubiri", {}, dia(11)); // no birth date: age 0; ends tomorrow
  }
  // An invalid date writes NCTO as Null, as for Zubiri.
  void alta(qint64 n, const char *nomb, const char *apel, const QDate &ncto, const QDate &baja) {
    m.socio(n, QString::fromUtf8(nomb), QString::fromUtf8(apel), baja);
    m.c.Execute("UPDATE SOCIOS SET NCTO = ? WHERE NUSO = ?",
                {ncto.isValid() ? QVariant(ncto) : QVariant(), n});
  }
  // The surnames the last run printed, in their order.
  QStringList impresos(const QString &captura = {}) {
    // Each known surname's first position in the printed text is paired with it and the pairs are
    // sorted by position, so the result is the printed surnames in print order; a surname absent
    // from the print is left out.
    const QString texto = prueba::imprimirEjecucion(m.app, grabados.ultima(), captura);
    QList<QPair<int, QString>> vistos;
    for (const char *n : kNombres) {
      const int i = texto.indexOf(QString::fromUtf8(n));
      if (i >= 0)
        vistos << qMakePair(i, QString::fromUtf8(n));
    }
    std::sort(vistos.begin(), vistos.end());
    QStringList r;
    for (const auto &v : vistos)
      r << v.second;
    return r;
  }
  // Closes every open report view so none outlives the round or fixture that opened it.
  void cerrarVistas() {
    for (auto *v : fcrystal(m.app).vistas())
      v->close();
  }
  ~Listas() override { cerrarVistas(); }
};

// The range is compared as text: Bravo sorts after "B", so "A" to "B" leaves it out; two empty
// ends select nobody; lower-case "a" to "zz" still takes every surname. Infantil wants an age
// above 0 and below 18, so Zubiri's 0 falls in neither type.
TEST_F(Listas, AlfabeticoPorTramoDeApellidosYTipo) {
  const struct {
    const char *desde, *hasta;
    Tipo tipo;
    QStringList lista;
  } casos[] = {
      {"A", "B", Tipo::Todos, {"Azcona"}}, // Bravo sorts after "B"
      {"A", "Bz", Tipo::Todos, {"Azcona", "Bravo"}},
      {"", "", Tipo::Todos, {}},
      {"O'Neill", "O'Neill", Tipo::Todos, {"O'Neill"}},
      {"a", "zz", Tipo::Todos, {"Azcona", "Bravo", "Castro", "O'Neill", "Zubiri"}},
      {"A", "Zz", Tipo::Infantil, {"Azcona"}}, // Zubiri's age of 0 is nobody's
      {"A", "Zz", Tipo::Adultos, {"Bravo", "Castro", "O'Neill"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(
        QStringLiteral("%1 - %2 (%3)").arg(c.desde, c.hasta).arg(int(c.tipo)).toStdString());
    // Clearing the record each case leaves exactly one run to check.
    grabados.limpiar();
    socios::ListadoAlfabetico(m.app, c.desde, c.hasta, "1", c.tipo, false);
    ASSERT_EQ(grabados.ejecuciones().size(), 1u);
    EXPECT_EQ(prueba::InformesGrabados::plantilla(grabados.ultima()), "Socios.rpt");
    EXPECT_EQ(impresos(QString::fromUtf8(c.desde) == "A" && QString::fromUtf8(c.hasta) == "Bz"
                           ? QStringLiteral("socios_alfabetico")
                           : QString()),
              c.lista);
    EXPECT_TRUE(cuadros.vistos.isEmpty()) << cuadros.ultimoTexto().toStdString();
  }
}

// xcol8 is the first page asked for minus one: "5" gives 4, "x" read as 0 gives -1, and "12 hojas"
// reads its leading 12. Both very large values give the same held xcol8.
TEST_F(Listas, AlfabeticoPasaTituloFormulasYPrimeraPagina) {
  const struct {
    const char *primera, *xcol8;
  } casos[] = {{"5", "xcol8=4"},
               {"1", "xcol8=0"},
               {"x", "xcol8=-1"},
               {"12 hojas", "xcol8=11"},
               // Beyond a whole number: held at the largest, not an undefined
               // conversion that wrapped round.
               {"100000000000000000000", "xcol8=9007199254740990"},
               {"9007199254740991", "xcol8=9007199254740990"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.primera);
    grabados.limpiar();
    socios::ListadoAlfabetico(m.app, "A", "Zz", c.primera, Tipo::Adultos, false);
    const informes::Peticion &p = grabados.ultima().peticion;
    EXPECT_EQ(p.titulo, "Listado de socios de IES Prueba");
    EXPECT_EQ(p.seleccion, "{SOCIOS.APEL} in 'A' to 'Zz' and {@EdadBuena} >=18");
    EXPECT_EQ(p.formulas,
              (QStringList{"cabecera='Relación alfabética de Socios'", "xcol1='Nº Soc'",
                           "xcol2='Datos personales'", "xcol3='Alta'", "xcol4='Teléfono'",
                           "xcol5='Observaciones'", "wctr='IES Prueba'", c.xcol8}));
    EXPECT_EQ(grabados.ultima().destino, TrabajoInforme::Ventana);
  }
  // The page numbers start at the first page asked for.
  grabados.limpiar();
  socios::ListadoAlfabetico(m.app, "A", "Zz", "5", Tipo::Todos, false);
  // The print's last line is its page number, 5 here rather than 1.
  const QStringList lineas = prueba::imprimirEjecucion(m.app, grabados.ultima()).split('\n');
  EXPECT_EQ(lineas.last(), "5");
}

// Apostrophes in either end are doubled inside the quoted range; Infantil adds both age bounds,
// with the double space as built.
TEST_F(Listas, ApostrofeEnUnExtremoSeSeleccionaComoSeEscribio) {
  EXPECT_EQ(socios::seleccionAlfabetica("O'Neill", "O'Z", Tipo::Todos, 18),
            "{SOCIOS.APEL} in 'O''Neill' to 'O''Z'");
  EXPECT_EQ(socios::seleccionAlfabetica("A", "B", Tipo::Infantil, 18),
            "{SOCIOS.APEL} in 'A' to 'B' and {@EdadBuena} > 0 and  {@EdadBuena} <18");
}

TEST_F(Listas, EnEneroElNacidoEnDiciembreEsAdultoEnLaExportacionYNinoEnLaLista) {
  // On 15/1/2024 Elorza, born 20/12/2006, has not turned 18: the printed lists count him a child,
  // while the adult export gives 1 and the child export 0.
  m.app.fijarHoy([] { return QDate(2024, 1, 15); });
  alta(9, "Iker", "Elorza", dia(20, 12, 2006), dia(1, 1, 2030)); // 17 years old today
  grabados.limpiar();
  socios::ListadoAlfabetico(m.app, "E", "Ez", "1", Tipo::Infantil, false);
  EXPECT_TRUE(prueba::imprimirEjecucion(m.app, grabados.ultima()).contains("Elorza"));
  socios::ListadoAlfabetico(m.app, "E", "Ez", "1", Tipo::Adultos, false);
  EXPECT_FALSE(prueba::imprimirEjecucion(m.app, grabados.ultima()).contains("Elorza"));

  EXPECT_EQ(
      ExportarSociosExcel(m.app, socios::exportacionAlfabetica(m.app, "E", "Ez", Tipo::Adultos)),
      1);
  EXPECT_EQ(
      ExportarSociosExcel(m.app, socios::exportacionAlfabetica(m.app, "E", "Ez", Tipo::Infantil)),
      0);
}

// Reads the export as Latin-1, lines ending in CR LF, the first line holding tab-separated
// headings, and returns each later line's "Apellidos" column. No file gives an empty list.
QStringList apellidosExportados() {
  QFile f(ArchivoSocios());
  if (!f.open(QIODevice::ReadOnly))
    return {};
  QStringList r;
  const QStringList lineas = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
  const int col = lineas.value(0).split('\t').indexOf("Apellidos");
  for (int i = 1; i < lineas.size(); ++i)
    r << lineas[i].split('\t').value(col);
  return r;
}

// The export takes the same range and type as the list, with surnames in alphabetical order: "B"
// to "O'Neill" reaches the apostrophe surname itself. Each run's first box carries the 168 export
// message.
TEST_F(Listas, LaExportacionEligeTramoTipoYOrden) {
  const struct {
    const char *desde, *hasta;
    Tipo tipo;
    QStringList apellidos;
  } casos[] = {
      {"A", "Zz", Tipo::Todos, {"Azcona", "Bravo", "Castro", "O'Neill", "Zubiri"}},
      {"A", "Zz", Tipo::Infantil, {"Azcona"}}, // Zubiri has no birth date
      {"A", "Zz", Tipo::Adultos, {"Bravo", "Castro", "O'Neill"}},
      {"B", "O'Neill", Tipo::Todos, {"Bravo", "Castro", "O'Neill"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(
        QStringLiteral("%1 - %2 (%3)").arg(c.desde, c.hasta).arg(int(c.tipo)).toStdString());
    cuadros.vistos.clear();
    socios::ListadoAlfabetico(m.app, c.desde, c.hasta, "1", c.tipo, true, caja(m.app));
    EXPECT_EQ(apellidosExportados(), c.apellidos);
    ASSERT_FALSE(cuadros.vistos.isEmpty());
    EXPECT_EQ(cuadros.vistos[0].texto, MensajeExportado(m.app, 168));
  }
}

// The first export makes sure a file exists; after the empty range it is gone, and the box shows
// message 668 without the export message.
TEST_F(Listas, UnTramoVacioNoEscribeArchivoYAvisaCon668) {
  socios::ListadoAlfabetico(m.app, "A", "Zz", "1", Tipo::Todos, true, caja(m.app));
  ASSERT_TRUE(QFile::exists(ArchivoSocios()));
  cuadros.vistos.clear();
  socios::ListadoAlfabetico(m.app, "", "", "1", Tipo::Todos, true, caja(m.app));
  EXPECT_FALSE(QFile::exists(ArchivoSocios()));
  ASSERT_FALSE(cuadros.vistos.isEmpty());
  EXPECT_EQ(cuadros.vistos[0].texto, m.app.TextoMensaje(668));
  EXPECT_FALSE(cuadros.vistos[0].texto.contains(MensajeExportado(m.app, 168)));
}

// Only memberships ending today or earlier count: Azcona 10/4, Castro 1/4, Bravo 1/3; O'Neill ends
// in 2025 and Zubiri tomorrow. By end date descending that is Azcona, Castro, Bravo; by numbers 5,
// 6 and 2 it is Bravo, Azcona, Castro.
TEST_F(Listas, RenovarLosQueAcabaronHoyOAntesEnCadaOrden) {
  const struct {
    Orden orden;
    const char *campo;
    Tipo tipo;
    QStringList lista;
  } casos[] = {
      {Orden::Baja, "-{SOCIOS.BAJA}", Tipo::Todos, {"Azcona", "Castro", "Bravo"}},
      {Orden::Apellidos, "+{SOCIOS.APEL}", Tipo::Todos, {"Azcona", "Bravo", "Castro"}},
      {Orden::Numero, "+{SOCIOS.NUSO}", Tipo::Todos, {"Bravo", "Azcona", "Castro"}},
      {Orden::Numero, "+{SOCIOS.NUSO}", Tipo::Adultos, {"Bravo", "Castro"}},
      {Orden::Apellidos, "+{SOCIOS.APEL}", Tipo::Infantil, {"Azcona"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.campo);
    grabados.limpiar();
    socios::ListadoRenovar(m.app, c.orden, c.tipo);
    const informes::Peticion &p = grabados.ultima().peticion;
    EXPECT_EQ(prueba::InformesGrabados::plantilla(grabados.ultima()), "SociosCu.rpt");
    EXPECT_EQ(p.orden.value(0), c.campo);
    EXPECT_EQ(p.titulo, "Listado de socios de IES Prueba que deben renovar la cuota");
    EXPECT_EQ(p.formulas.size(), 6);
    EXPECT_EQ(impresos(c.orden == Orden::Baja && c.tipo == Tipo::Todos
                           ? QStringLiteral("socios_renovar")
                           : QString()),
              c.lista);
  }
  EXPECT_EQ(socios::seleccionRenovar(Tipo::Todos, 18),
            "{SOCIOS.BAJA} <= Date (Year (Today), Month (Today), Day (Today))");
}

TEST_F(Listas, ConPrestamosTodosNoPasaSeleccion) {
  m.libro(100, "Uno");
  m.libro(101, "Dos");
  m.libro(102, "Tres");
  m.prestamo(100, 5, dia(1), dia(20));
  m.prestamo(101, 5, dia(1), dia(20));
  m.prestamo(102, 2, dia(1), dia(20));
  const struct {
    Tipo tipo;
    const char *seleccion;
    QStringList lista;
  } casos[] = {{Tipo::Todos, "", {"Bravo", "Azcona"}}, // by member number
               {Tipo::Infantil, "{@EdadBuena} > 0 and  {@EdadBuena} <18", {"Azcona"}},
               {Tipo::Adultos, "{@EdadBuena} >=18", {"Bravo"}}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.seleccion);
    grabados.limpiar();
    socios::ListadoPrestamos(m.app, c.tipo);
    const informes::Peticion &p = grabados.ultima().peticion;
    EXPECT_EQ(prueba::InformesGrabados::plantilla(grabados.ultima()), "SociosLi.rpt");
    EXPECT_EQ(p.seleccion, c.seleccion);
    EXPECT_EQ(p.titulo, "Socios con préstamos");
    EXPECT_EQ(p.formulas.size(), 7);
    EXPECT_EQ(impresos(c.tipo == Tipo::Todos ? QStringLiteral("socios_prestamos") : QString()),
              c.lista);
  }
  socios::ListadoPrestamos(m.app, Tipo::Todos);
  const QString texto = prueba::imprimirEjecucion(m.app, grabados.ultima());
  EXPECT_TRUE(texto.contains("Total de préstamos: 3")) << texto.toStdString();
}

// The last heading of the list broke as "Documento / s".
TEST_F(Listas, ConPrestamosLaCabeceraDocumentosNoSeParte) {
  m.libro(100, "Uno");
  m.prestamo(100, 5, dia(1), dia(20));
  socios::ListadoPrestamos(m.app, Tipo::Todos);
  const QString texto = prueba::imprimirEjecucion(m.app, grabados.ultima(),
                                                  QStringLiteral("socios_prestamos_cabecera"));
  // The heading passes only if one printed line holds both "Apellidos, Nombre" and "Documentos".
  bool enUnaLinea = false;
  for (const QString &linea : texto.split('\n'))
    enUnaLinea =
        enUnaLinea || (linea.contains("Apellidos, Nombre") && linea.contains("Documentos"));
  EXPECT_TRUE(enUnaLinea) << texto.toStdString();
}

} // namespace

namespace {

// ListadoRenovar only reports the missing template in its Resultado; mostrar then shows one
// critical box naming the file, and no report view opens.
TEST_F(Listas, UnaPlantillaQueFaltaSeDiceEnVezDeCallar) {
  QFile::remove(m.app.ruta("SociosCu.rpt"));
  const Resultado r = socios::ListadoRenovar(m.app, Orden::Baja, Tipo::Todos);
  EXPECT_TRUE(r.fallo());
  EXPECT_TRUE(cuadros.vistos.isEmpty()) << "la regla no muestra nada";
  mostrar(nullptr, r, "Listado");
  ASSERT_EQ(cuadros.vistos.size(), 1);
  EXPECT_TRUE(cuadros.vistos[0].texto.contains("SociosCu.rpt"));
  EXPECT_EQ(cuadros.vistos[0].icono, ui::Icono::Critico);
  EXPECT_TRUE(fcrystal(m.app).vistas().isEmpty());
}

} // namespace

// The Catalan titles read "Llistat de socis de Escola Prova": "de" is
// elided before the centre's vowel; and the number column's heading "Núm.
// soci" wrapped onto two lines.
TEST_F(Listas, ElTituloEnCatalanEllideYLaCabeceraDelNumeroCabe) {
  // IdiomaInterfaz 1, 2 and 3 pick the language; the Catalan titles turn "de" into "d'" before
  // "Escola". Message 818 must appear whole in the first page's text.
  const struct {
    int idioma;
    const char *alfabetico, *renovar;
  } casos[] = {
      {2, "Llistat de socis d'Escola Prova",
       "Llistat de socis d'Escola Prova que han de renovar la quota"},
      {1, "Listado de socios de Escola Prova",
       "Listado de socios de Escola Prova que deben renovar la cuota"},
      {3, "Lista de socios de Escola Prova",
       "Lista de socios de Escola Prova que deben renovar a cota"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.idioma);
    m.app.ajustes.IdiomaInterfaz = c.idioma;
    m.app.ajustes.NombreCentro = QStringLiteral("Escola Prova");
    socios::ListadoAlfabetico(m.app, "A", "Zz", "1", Tipo::Todos, false);
    ASSERT_FALSE(grabados.vacio());
    EXPECT_EQ(grabados.ultima().peticion.titulo, QString::fromUtf8(c.alfabetico));
    const informes::Documento *d = fcrystal(m.app).ultimo()->documento();
    ASSERT_TRUE(d);
    const QString cabecera = m.app.TextoMensaje(818);
    EXPECT_TRUE(d->textoPagina(0).contains(cabecera)) << d->textoPagina(0).toStdString();
    socios::ListadoRenovar(m.app, Orden::Numero, Tipo::Todos);
    EXPECT_EQ(grabados.ultima().peticion.titulo, QString::fromUtf8(c.renovar));
    // Closing the views each round keeps fcrystal's last view this round's own.
    cerrarVistas();
  }
}

// The shipped card and label templates on paper: three marked documents (one
// without second author, one whose title has accents and apostrophes) printed
// as the four card kinds, the spine labels in each order and the barcode
// labels. Every recorded run is replayed to a PDF; its text is read back with
// pdftotext, its pages go to the captures as pictures, and each barcode is
// decoded with zbarimg from the page rendered at 200 dpi.
#include "catalogo_marcas.h"
#include "platform/informes/informe.h"
#include "printing/impresos.h"
#include "shared/ejecutar_informe.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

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
    TrabajoInforme t;
    t.plantilla = e.peticion.plantilla;
    t.titulo = e.peticion.titulo;
    t.seleccion = e.peticion.seleccion;
    t.formulas = e.peticion.formulas;
    t.orden = e.peticion.orden;
    t.destino = TrabajoInforme::Archivo;
    t.archivoPdf = QDir(carpeta).filePath(nombre + ".pdf");
    const CorridaInforme r = EjecutarInforme(app(), t);
    EXPECT_TRUE(r.hecho) << r.textoError.toStdString();
    salida("pdftoppm", {"-png", "-r", "70", t.archivoPdf, QDir(carpeta).filePath(nombre)});
    return t.archivoPdf;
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

namespace {

// The text lines of each box of a laid-out sheet, top to bottom, by the box
// (of `ancho` x `alto` mm, `paso` mm apart across, from `x0`, `y0`) that holds
// the middle of each line.
QMap<QPair<int, int>, QStringList> porCaja(const informes::Pagina &p, double x0, double y0,
                                           double pasoX, double pasoY) {
  QMap<QPair<int, int>, QList<QPair<double, QString>>> cajas;
  for (const informes::ElementoPagina &e : p.elementos)
    if (e.tipo == informes::ElementoPagina::Tipo::Texto) {
      const QPointF c = e.caja.center();
      cajas[{int((c.y() - y0) / pasoY), int((c.x() - x0) / pasoX)}].append({e.caja.top(), e.texto});
    }
  QMap<QPair<int, int>, QStringList> out;
  for (auto it = cajas.begin(); it != cajas.end(); ++it) {
    std::stable_sort(it->begin(), it->end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &l : *it)
      out[it.key()] << l.second;
  }
  return out;
}

// A class is broken only between its parts: after a point, a closing bracket
// or quote, or before the sign of an auxiliary or an opening bracket or quote.
bool cortePermitido(const QString &antes, const QString &despues) {
  const QChar a = antes.back(), d = despues.front();
  const bool comillaAbierta = antes.count('"') % 2 == 1;
  if (a == '.' || a == ')' || a == ']' || (a == '"' && !comillaAbierta))
    return true;
  return QStringLiteral("-(=:+/[").contains(d) || (d == '"' && !comillaAbierta);
}

} // namespace

// The longest classes the CDU box holds, the widest letters and the highest
// numbers: every spine label carries its whole class, broken only between
// its parts, its author and title letters and its number, also with the
// centre text on.
TEST(EnPapel, UnaSignaturaLargaNoDejaFueraElNumero) {
  Papel m;
  const QStringList clases = {
      QStringLiteral("821.134.2-31\"19\"(460)"),
      QStringLiteral("37.015.3(460.1)\"19\""),
      QStringLiteral("821.134.2-31\"19\"(460.1)=134.2:3"),
      QStringLiteral("821.134.2-31\"19\"(460.1)=134.2:378"),
      QStringLiteral("821.134.1=134.2"),
      QStringLiteral("82"),
  };
  m.c().Execute("UPDATE LIBROS SET FICH = 0");
  for (int i = 0; i < clases.size(); ++i)
    m.c().Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, NUCO, SIGL, LETI, FICH) "
                  "VALUES (?, 0, 'Largo', ?, 'WWW', 'mmm', -1)",
                  {2147483647 - i, clases[i]});
  m->ajustes.TejueloCentro = "S";
  m->ajustes.TextoTejuelo = "WWWWWWWWWWWWW";
  impresos::Etiquetas e;
  e.orden = 3; // by number: the highest last
  ASSERT_EQ(
      impresos::ImprimirTejuelos(m.app(), m.etiquetas(e, plantillas::Clase::Tejuelos), m.decir()),
      impresos::Final::Hecho);
  const informes::Documento d = informes::generar(m.c(), m.grabados.ultima().peticion);
  ASSERT_EQ(d.numPaginas(), 1);
  // Tj65: 38.1 x 21.2 mm, 2.5 mm apart across, from 4.75 mm left and 10.7 mm top.
  const auto cajas = porCaja(d.paginas[0], 4.75, 10.7, 38.1 + 2.5, 21.2);
  ASSERT_EQ(cajas.size(), clases.size());
  int k = 0;
  for (const QStringList &lineas : cajas) {
    const QString clase = clases[clases.size() - 1 - k++];
    SCOPED_TRACE(clase.toStdString() + " | " + lineas.join(" / ").toStdString());
    ASSERT_GE(lineas.size(), 4);
    EXPECT_EQ(lineas.last(), QString::number(2147483647 - clases.indexOf(clase)));
    EXPECT_EQ(lineas[lineas.size() - 2], "mmm");
    EXPECT_EQ(lineas[lineas.size() - 3], "WWW");
    QStringList partes = lineas.mid(0, lineas.size() - 3);
    if (partes.first() == m->ajustes.TextoTejuelo)
      partes.removeFirst();
    EXPECT_EQ(partes.join(QString()), clase);
    for (qsizetype i = 1; i < partes.size(); ++i)
      EXPECT_TRUE(cortePermitido(partes[i - 1], partes[i])) << partes[i - 1].toStdString();
  }
  // A short class leaves room for the centre.
  EXPECT_EQ(cajas.first().first(), m->ajustes.TextoTejuelo);
  // On paper too: every number, letters and class.
  const QString t = m.texto(m.pdf(m.grabados.ultima(), "tejuelos_cdu_larga"));
  for (int i = 0; i < clases.size(); ++i)
    EXPECT_TRUE(t.contains(QString::number(2147483647 - i))) << t.toStdString();
  const QStringList palabras = t.split(QRegularExpression("\\s+"));
  EXPECT_EQ(palabras.count("WWW"), clases.size()) << t.toStdString();
  EXPECT_EQ(palabras.count("mmm"), clases.size()) << t.toStdString();
}

// A document with every field at its limit: each of the four cards keeps its
// heading, its call number, its description down to the collection and ISBN,
// and its number.
TEST(EnPapel, UnaFichaLlenaLlevaTodoHastaElNumero) {
  Papel m;
  auto largo = [](const char *palabra, int n) {
    QString s;
    while (s.size() < n)
      s += QString::fromUtf8(palabra);
    return s.left(n).trimmed();
  };
  const QString titu = largo("Historia general ", 125), tit1 = largo("Subtítulo largo ", 75),
                auto_ = largo("Martínez Fernández ", 75),
                aut1 = largo("Colaboradores varios ", 160), ciud = largo("Villanueva ", 45),
                edit = largo("Ediciones Escolares ", 60), pagi = largo("XVI ", 20),
                cole = largo("Biblioteca Juvenil ", 75),
                nuco = QStringLiteral("821.134.2-31\"19\"(460.1)=134.2:378");
  m.c().Execute("UPDATE LIBROS SET FICH = 0");
  m.c().Execute("INSERT INTO LIBROS (NULI, TIPO, TITU, TIT1, AUTO, AUT1, CIUD, EDIT, ANOP, PAGI, "
                "COLE, ISBN, NUCO, SIGL, LETI, FICH) VALUES (2147483647, 0, ?, ?, ?, ?, ?, ?, "
                "'19999', ?, ?, '9788412345678', ?, 'MAR', 'his', -1)",
                {titu, tit1, auto_, aut1, ciud, edit, pagi, cole, nuco});
  impresos::Fichas f;
  f.autores = f.titulos = f.materias = f.autor2 = true;
  ASSERT_TRUE(impresos::ImprimirFichas(m.app(), f, m.decir()))
      << m.textosVistos().join(" | ").toStdString();
  ASSERT_EQ(m.grabados.ejecuciones().size(), 4u);
  const QString cabeceras[] = {auto_, titu, nuco, aut1};
  const char *nombres[] = {"ficha_llena_autor", "ficha_llena_titulo", "ficha_llena_materia",
                           "ficha_llena_segundo_autor"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(nombres[i]);
    const informes::Documento d = informes::generar(m.c(), m.grabados.ejecuciones()[i].peticion);
    ASSERT_EQ(d.numPaginas(), 1);
    const QString texto = d.textoPagina(0);
    QString seguido = texto;
    seguido.replace('\n', ' ');
    EXPECT_TRUE(seguido.startsWith(cabeceras[i])) << texto.toStdString();
    for (const QString &parte : {nuco + "  MAR  his", titu, tit1, ciud + ": " + edit + ", 19999",
                                 pagi, "(" + cole + ")", QStringLiteral("ISBN 9788412345678")})
      EXPECT_TRUE(seguido.contains(parte)) << parte.toStdString() << "\n" << texto.toStdString();
    EXPECT_TRUE(texto.endsWith("2147483647")) << texto.toStdString();
    const QString pdf = m.texto(m.pdf(m.grabados.ejecuciones()[i], nombres[i]));
    EXPECT_TRUE(pdf.contains("2147483647")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("ISBN 9788412345678")) << pdf.toStdString();
  }
}

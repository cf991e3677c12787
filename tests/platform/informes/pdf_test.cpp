// Reports drawn into PDF: the text reads back, the pages count, and page 1 is
// saved as a picture (build/capturas) for a person to look at.
#include "banco.h"
#include "platform/archivo/archivo.h"
#include "platform/informes/pintor.h"
#include "shared/ayuda.h"
#include "support/disco_pequeno.h"

#include <QImage>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

QByteArray leer(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

// A list of a few pages, so that the file is larger than what a nearly full
// disk has left.
informes::Peticion lista(prueba::Banco &b) {
  {
    db::Transaccion t(b.conexion());
    for (int i = 100; i < 260; ++i)
      b.conexion().Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (?, ?)",
                           {i, QStringLiteral("Título del documento %1").arg(i)});
    t.confirmar();
  }
  b.escribir("lista.rpt", R"([informe]
tabla = LIBROS
orden = +{LIBROS.NULI}
[detalle]
texto : {LIBROS.NULI} {LIBROS.TITU}
)");
  return b.peticion("lista.rpt");
}

struct SinFallo {
  ~SinFallo() { archivo::fijarFalloPrueba({}); }
};

} // namespace

// A PDF was written by the PDF writer straight onto its file: on a full disk
// the old file was cut to what fitted and the run ended normally. Whatever
// step of the write fails now, the old file stays whole, no temporary file is
// left, and the failure names the step.
TEST(Pdf, CadaPasoQueFallaDejaElPdfAnteriorEntero) {
  SinFallo limpio;
  prueba::Banco b;
  const informes::Peticion pet = lista(b);
  prueba::CarpetaTemporal t;
  const QString pdf = t.archivo("informe.pdf");
  const int paginas = informes::generarPdf(b.conexion(), pet, pdf).second;
  ASSERT_GT(paginas, 1);
  const QByteArray antes = leer(pdf);
  for (archivo::Paso paso :
       {archivo::Paso::Abrir, archivo::Paso::Escribir, archivo::Paso::Sincronizar,
        archivo::Paso::Cerrar, archivo::Paso::Comprobar, archivo::Paso::Renombrar}) {
    SCOPED_TRACE(int(paso));
    archivo::fijarFalloPrueba(
        [&](archivo::Paso p, const QString &r) { return p == paso && r == pdf ? ENOSPC : 0; });
    for (const bool entero : {false, true}) {
      SCOPED_TRACE(entero ? "guardarPdf" : "generarPdf");
      try {
        if (entero)
          informes::guardarPdf(informes::generar(b.conexion(), pet), pdf);
        else
          informes::generarPdf(b.conexion(), pet, pdf);
        ADD_FAILURE() << "se ha dado por escrito";
      } catch (const archivo::Error &e) {
        EXPECT_EQ(e.paso(), paso);
        EXPECT_TRUE(e.lleno());
        EXPECT_EQ(e.ruta(), pdf);
      }
      EXPECT_EQ(leer(pdf), antes);
      EXPECT_EQ(QDir(t.ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"informe.pdf"});
    }
  }
  archivo::fijarFalloPrueba({});
  // With the disk back, the same run replaces it whole.
  QFile::remove(pdf);
  informes::generarPdf(b.conexion(), pet, pdf);
  EXPECT_EQ(prueba::paginasPdf(pdf), paginas);
}

// On a real full disk: the old PDF kept its bytes, the new one had no trailer
// and the run said "2 pages"; a new file on a disk with 4 KB left was cut at
// 4,096 bytes without a word.
TEST(Pdf, EnUnDiscoLlenoElPdfAnteriorQuedaYElFalloSeDice) {
  prueba::DiscoPequeno disco(3 * 1024 * 1024);
  if (!disco.montado())
    GTEST_SKIP() << "no se puede montar un tmpfs aquí";
  prueba::Banco b;
  const informes::Peticion pet = lista(b);
  const QString pdf = disco.archivo("informe.pdf");
  informes::generarPdf(b.conexion(), pet, pdf);
  const QByteArray antes = leer(pdf);
  ASSERT_GT(antes.size(), 8192);
  const struct {
    qint64 libres;
    const char *archivo;
  } casos[] = {{0, "informe.pdf"}, {4096, "informe.pdf"}, {4096, "nuevo.pdf"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.libres);
    SCOPED_TRACE(c.archivo);
    disco.llenar(c.libres);
    const QString ruta = disco.archivo(c.archivo);
    try {
      informes::generarPdf(b.conexion(), pet, ruta);
      ADD_FAILURE() << "se ha dado por escrito";
    } catch (const archivo::Error &e) {
      EXPECT_TRUE(e.lleno()) << e.what();
    }
    EXPECT_EQ(leer(pdf), antes);
    EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"informe.pdf", "relleno"}));
    QFile::remove(disco.archivo("relleno"));
  }
}

TEST(Pdf, EtiquetasConCodigoDeBarrasLegibles) {
  prueba::Banco b;
  {
    db::Transaccion t(b.conexion());
    for (int i = 1000; i < 1030; ++i)
      b.conexion().Execute("INSERT INTO LIBROS (NULI, TITU, AUTO, NUCO, SIGL, LETI, FICH) "
                           "VALUES (?, ?, 'Autor', '82-31', 'AUT', 'tít', -1)",
                           {i, QStringLiteral("Título %1").arg(i)});
    t.confirmar();
  }
  b.escribir("Brcprueba.rpt", R"([informe]
tipo = etiquetas
tabla = LIBROS
seleccion = {LIBROS.NULI} >= 1000
orden = +{LIBROS.NULI}
[pagina]
margenes = 12, 8, 12, 8
letra = DejaVu Sans, 8
[formulas]
centro = ''
[etiqueta]
ancho = 63
alto = 34
columnas = 3
filas = 7
separacion = 2.5, 2
borde = si
[detalle]
texto centro tamano=7 : {@centro}
barras code39 centro alto=14 ancho=50 : {LIBROS.NULI}
texto centro : {LIBROS.TITU}
)");
  const auto doc =
      informes::generar(b.conexion(), b.peticion("Brcprueba.rpt", {}, {"centro='IES d''Alba'"}));
  ASSERT_EQ(doc.numPaginas(), 2);
  prueba::CarpetaTemporal t;
  const QString pdf = t.archivo("etiquetas.pdf");
  informes::guardarPdf(doc, pdf);
  EXPECT_EQ(prueba::paginasPdf(pdf), 2);
  const QString texto = prueba::textoPdf(pdf);
  EXPECT_TRUE(texto.contains("IES d'Alba"));
  EXPECT_TRUE(texto.contains("Título 1029"));
  const QImage img(prueba::capturarPdf(pdf, "etiquetas"));
  ASSERT_FALSE(img.isNull());
  // The first label's bars: dark and light stripes along a line through them.
  const int y = int(img.height() * (12 + 3 + 7) / 297.0);
  int cambios = 0;
  bool oscuro = false;
  for (int x = 0; x < img.width() / 3; ++x) {
    const bool o = qGray(img.pixel(x, y)) < 100;
    cambios += o != oscuro;
    oscuro = o;
  }
  EXPECT_GT(cambios, 20) << "las barras se ven en la hoja";
}

TEST(Pdf, UnaCartaPorPagina) {
  prueba::Banco b;
  const QString par1 =
      QStringLiteral("Nos dirigimos a usted para recordarle que el plazo de préstamo de los "
                     "documentos que se relacionan a continuación ha vencido. Le rogamos "
                     "que los devuelva a la biblioteca lo antes posible.");
  for (const auto &[nuli, nuso, nomb, titu] :
       QList<std::tuple<int, int, QString, QString>>{{1, 7, "Ana", "La casa de los espíritus"},
                                                     {3, 7, "Ana", "O'Brien's Journey"},
                                                     {2, 9, "Luis", "Campos de Castilla"}})
    b.conexion().Execute(
        "INSERT INTO ESTPREST (NULI, NUSO, SOLI, NOMB, APEL, DIRE, CODI, TITU, PAR1, PAR2) "
        "VALUES (?, ?, '2024-03-01', ?, 'García', 'C/ Mayor, 1', '28001 Madrid', ?, ?, "
        "'Atentamente,')",
        {nuli, nuso, nomb, titu, par1});
  b.escribir("carta.rpt", R"([informe]
tipo = carta
tabla = ESTPREST
orden = +{ESTPREST.TITU}
[pagina]
margenes = 25, 25, 25, 25
letra = DejaVu Serif, 11
[formulas]
xcol1 = 'Nº Reg.'
xcol2 = 'Título'
xcol4 = 'Devolver'
xfirma = ''
xgfecha = ''
[grupo]
campo = {ESTPREST.NUSO}
texto derecha : {@xgfecha}
espacio 15
texto : {ESTPREST.NOMB} {ESTPREST.APEL}
texto : {ESTPREST.DIRE}
texto : {ESTPREST.CODI}
espacio 15
texto : {ESTPREST.PAR1}
espacio 5
[columnas]
columna 15 derecha : {@xcol1} | {ESTPREST.NULI}
columna 60 : {@xcol2} | {ESTPREST.TITU}
columna 25 derecha : {@xcol4} | {ESTPREST.SOLI}
[pie de grupo]
espacio 5
texto : {ESTPREST.PAR2}
espacio 15
texto : {@xfirma}
)");
  const auto doc = informes::generar(
      b.conexion(),
      b.peticion("carta.rpt", {}, {"xgfecha='10 de Marzo de 2024'", "xfirma='La bibliotecaria'"}));
  prueba::CarpetaTemporal t;
  const QString pdf = t.archivo("carta.pdf");
  informes::guardarPdf(doc, pdf);
  EXPECT_EQ(prueba::paginasPdf(pdf), 2);
  const QString texto = prueba::textoPdf(pdf);
  EXPECT_TRUE(texto.contains("Ana García"));
  EXPECT_TRUE(texto.contains("Luis García"));
  EXPECT_TRUE(texto.contains("O'Brien's Journey"));
  prueba::capturarPdf(pdf, "carta");
}

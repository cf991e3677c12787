#include "app/ajustes.h"
#include "app/contrasenas.h"
#include "app/mensajes.h"
#include "platform/texto/cp1252.h"
#include "support/carpeta_temporal.h"
#include "support/disco_pequeno.h"

#include <QFile>
#include <clocale>
#include <gtest/gtest.h>

namespace {

QByteArray leer(const QString &ruta) {
  QFile f(ruta);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}
void escribir(const QString &ruta, const QByteArray &b) {
  QFile f(ruta);
  f.open(QIODevice::WriteOnly);
  f.write(b);
}

const QByteArray k21 =
    "18,\"abc       \",\"N\",\"S\",15,0.5,\"365\",2,\"S\",\"S\",\"S\",\"N\",\"S\",\"IES Sur\","
    "\"IES Sur, Sevilla\",\"\",0,1,\"S\",\"N\",\"S\"\r\n";

struct Fijar {
  Fijar() { contrasena::usarCosteMinimo(true); }
} fijar;

} // namespace

TEST(DatosRpt, ArchivoDe21DatosSeActualizaUnaVez) {
  prueba::CarpetaTemporal d;
  const QString r = d.archivo("datos.rpt");
  escribir(r, k21);
  Ajustes a;
  LecturaDatos l = archivos::leerDatos(r, a);
  ASSERT_EQ(l.estado, EstadoDatos::Antiguo);
  EXPECT_EQ(a.IdiomaInterfaz, 1);
  archivos::actualizarDatosAntiguos(r, a);
  EXPECT_EQ(leer(r), k21 + "\"euros\",\"\",\"Nombre de usuario\",\"\"\r\n");

  Ajustes b;
  l = archivos::leerDatos(r, b);
  EXPECT_EQ(l.estado, EstadoDatos::Correcto);
  EXPECT_EQ(b.Moneda, "euros");
  EXPECT_EQ(b.NombreBibliotecario, "Nombre de usuario");
  EXPECT_EQ(b.NombreCentro, "IES Sur, Sevilla"); // a comma inside quotes
  EXPECT_EQ(b.ClaveAcceso, "abc       ");        // a plain value, kept as read
  EXPECT_FLOAT_EQ(b.MultaDiaria, 0.5f);
}

TEST(DatosRpt, ArchivoDanadoNoSeToca) {
  struct Caso {
    const char *nombre;
    QByteArray contenido;
  } casos[] = {
      {"20 datos", "18,\"a\",\"N\",\"S\",15,0.5,\"365\",2,\"S\",\"S\",\"S\",\"N\",\"S\",\"T\","
                   "\"C\",\"\",0,1,\"S\",\"N\"\r\n"},
      {"23 datos", k21.left(k21.size() - 2) + ",\"euros\",\"\"\r\n"},
      {"entero fuera de 16 bits", "99999" + k21.mid(2)},
      {"número con letras", "18x" + k21.mid(2)},
  };
  for (const Caso &c : casos) {
    prueba::CarpetaTemporal d;
    const QString r = d.archivo("datos.rpt");
    escribir(r, c.contenido);
    Ajustes a;
    LecturaDatos l = archivos::leerDatos(r, a);
    EXPECT_EQ(l.estado, EstadoDatos::Danado) << c.nombre;
    EXPECT_FALSE(l.error.isEmpty()) << c.nombre;
    EXPECT_EQ(leer(r), c.contenido) << c.nombre;
  }
}

// The reason a damaged file is not read goes into message 675, which is in
// the interface language; so must the reason be.
TEST(DatosRpt, LoQueEstaMalSeDiceEnCadaIdioma) {
  const Mensajes m = Mensajes::integrada();
  struct Caso {
    QByteArray contenido;
    int parte;
    QString a, b;
  } casos[] = {
      {k21.left(k21.size() - 2) + ",\"euros\",\"\"\r\n", 3, "23", "25"},
      {"18x" + k21.mid(2), 2, "1", "18x"},
  };
  for (const Caso &c : casos)
    for (int idioma : {1, 2, 3}) {
      prueba::CarpetaTemporal d;
      const QString r = d.archivo("datos.rpt");
      escribir(r, c.contenido);
      Ajustes a;
      const LecturaDatos l = archivos::leerDatos(r, a);
      ASSERT_EQ(l.estado, EstadoDatos::Danado);
      EXPECT_EQ(archivos::explicarDanos(l, m, idioma),
                m.texto(idioma, 703).section('|', c.parte, c.parte).arg(c.a, c.b))
          << idioma;
    }
}

TEST(DatosRpt, IdaYVueltaDeCadaDato) {
  prueba::CarpetaTemporal d;
  const QString r = d.archivo("datos.rpt");
  Ajustes a = Ajustes::porDefecto(2);
  a.EdadAdulto = -3;
  a.ClaveAcceso = "abc       ";
  a.DiasPrestamo = 32767;
  a.MultaDiaria = 0.5f;
  a.PeriodoSocio = "30/6/2025";
  a.LibrosPrestan = 3;
  a.TejueloTitulo = "N";
  a.TextoTejuelo = QString::fromUtf8("Biblioteca d'Òdena");
  a.NombreCentro = QString::fromUtf8("Escola \"Sant Jordi\",\r\nVic");
  a.Reservado1 = "opaco";
  a.Reservado2 = 1234.5678;
  a.EsColegio = "N";
  a.MultaEnDinero = "S";
  a.HayDatosDemo = ' ';
  a.Moneda = QString::fromUtf8("€");
  a.ServidorSmtp = "smtp.example.org";
  a.NombreBibliotecario = QString::fromUtf8("Núria");
  a.EmailBibliotecario = "nuria@example.org";

  // A locale that writes decimals with a comma must not change the file.
  const char *antes = std::setlocale(LC_ALL, nullptr);
  std::string guardado = antes ? antes : "C";
  std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
  archivos::escribirDatos(r, a);
  std::setlocale(LC_ALL, guardado.c_str());

  const QByteArray bytes = leer(r);
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_EQ(bytes.count("\r\n"), 1); // CR and LF inside a value never reach the file
  EXPECT_TRUE(bytes.contains(",0.5,")) << bytes.constData();
  EXPECT_TRUE(bytes.contains(",1234.5678,"));
  EXPECT_TRUE(bytes.contains("\x80")); // the euro sign in Windows-1252

  Ajustes b;
  LecturaDatos l = archivos::leerDatos(r, b);
  ASSERT_EQ(l.estado, EstadoDatos::Correcto) << l.error.toStdString();
  EXPECT_EQ(b.EdadAdulto, -3);
  EXPECT_TRUE(contrasena::esHash(b.ClaveAcceso)); // the plain key is hashed on save
  EXPECT_TRUE(contrasena::claveAccesoCorrecta("abc", b.ClaveAcceso));
  EXPECT_EQ(b.DiasPrestamo, 32767);
  EXPECT_FLOAT_EQ(b.MultaDiaria, 0.5f);
  EXPECT_EQ(b.PeriodoSocio, "30/6/2025");
  EXPECT_EQ(b.LibrosPrestan, 3);
  EXPECT_EQ(b.TejueloTitulo, "N");
  EXPECT_EQ(b.TextoTejuelo, a.TextoTejuelo);
  EXPECT_EQ(b.NombreCentro, QString::fromUtf8("Escola 'Sant Jordi',  Vic"));
  EXPECT_EQ(b.Reservado1, "opaco");
  EXPECT_DOUBLE_EQ(b.Reservado2, 1234.5678);
  EXPECT_EQ(b.IdiomaInterfaz, 2);
  EXPECT_EQ(b.EsColegio, "N");
  EXPECT_EQ(b.MultaEnDinero, "S");
  EXPECT_EQ(b.HayDatosDemo, QChar(' ')); // an empty item 21 is a blank, not "N"
  EXPECT_EQ(b.Moneda, QString::fromUtf8("€"));
  EXPECT_EQ(b.ServidorSmtp, "smtp.example.org");
  EXPECT_EQ(b.NombreBibliotecario, QString::fromUtf8("Núria"));
  EXPECT_EQ(b.EmailBibliotecario, "nuria@example.org");

  // A hash already there is written as it is.
  archivos::escribirDatos(r, b);
  Ajustes c;
  archivos::leerDatos(r, c);
  EXPECT_EQ(c.ClaveAcceso, b.ClaveAcceso);
}

TEST(DatosRpt, LecturaConBlancosYNumeroSinComillasComoTexto) {
  prueba::CarpetaTemporal d;
  const QString r = d.archivo("datos.rpt");
  QByteArray t = k21;
  t.replace("\"365\"", " 365  ");
  t.replace(",\"S\"\r\n", ",\"\"\r\n");
  escribir(r, t + "  \"euros\",\"\",\"Nombre de usuario\",\"\"\r\n");
  Ajustes a;
  ASSERT_EQ(archivos::leerDatos(r, a).estado, EstadoDatos::Correcto);
  EXPECT_EQ(a.PeriodoSocio, "365");
  EXPECT_EQ(a.HayDatosDemo, QChar(' '));
  EXPECT_EQ(a.Moneda, "euros");
}

TEST(ImprimirRpt, TresTextosVaciosYIdaYVuelta) {
  prueba::CarpetaTemporal d;
  const QString r = d.archivo("Imprimir.rpt");
  escribir(r, "\"\",\"\",\"\"\r\n");
  Ajustes a;
  a.InformeCarnets = "x";
  EXPECT_TRUE(archivos::leerImprimir(r, a));
  EXPECT_TRUE(a.InformeCarnets.isEmpty());
  a.InformeTejuelos = "TjNormal.rpt";
  a.InformeCarnets = QString::fromUtf8("CntAñoNuevo.rpt");
  a.InformeCodigos = "BrcAula.rpt";
  archivos::escribirImprimir(r, a);
  EXPECT_EQ(leer(r), texto::aCp1252(QString::fromUtf8(
                         "\"TjNormal.rpt\",\"CntAñoNuevo.rpt\",\"BrcAula.rpt\"\r\n")));
  Ajustes b;
  EXPECT_TRUE(archivos::leerImprimir(r, b));
  EXPECT_EQ(b.InformeCarnets, a.InformeCarnets);
  EXPECT_FALSE(archivos::leerImprimir(d.archivo("no.rpt"), b));
}

// Fixed notation of 1e64 and more does not fit the number buffer: the file got
// whatever bytes followed, and the next start refused it.
TEST(DatosRpt, NumerosGrandesYPequenosNoEscribenBasuraYVuelvenIguales) {
  const double casos[] = {1e63,   1e64,   1e300, -1e300, 1.7976931348623157e308,
                          1e-300, 5e-324, 0.1,   -0.0};
  for (double v : casos) {
    prueba::CarpetaTemporal d;
    const QString r = d.archivo("datos.rpt");
    Ajustes a = Ajustes::porDefecto(1);
    a.Reservado2 = v;
    archivos::escribirDatos(r, a);
    const QByteArray bytes = leer(r);
    for (char ch : bytes.left(bytes.size() - 2))
      ASSERT_TRUE(ch >= ' ' && ch < 0x7f) << v << ": " << bytes.toHex().constData();
    Ajustes b;
    const LecturaDatos l = archivos::leerDatos(r, b);
    ASSERT_EQ(l.estado, EstadoDatos::Correcto) << v << " " << l.error.toStdString();
    EXPECT_EQ(b.Reservado2, v) << bytes.constData();
  }
}

// The bytes Windows-1252 leaves undefined came back as "?" in an item the
// program writes back without using it.
TEST(DatosRpt, BytesSinAsignarDeUnDatoNoUsadoVuelvenIguales) {
  prueba::CarpetaTemporal d;
  const QString r = d.archivo("datos.rpt");
  const QByteArray raro = "a\x81\x8d\x8f\x90\x9d\x80z";
  QByteArray t = k21;
  t.replace(",\"\",0,1,", ",\"" + raro + "\",0,1,");
  ASSERT_TRUE(t.contains(raro));
  escribir(r, t.left(t.size() - 2) + ",\"euros\",\"\",\"Nombre de usuario\",\"\"\r\n");
  Ajustes a;
  ASSERT_EQ(archivos::leerDatos(r, a).estado, EstadoDatos::Correcto);
  archivos::escribirDatos(r, a);
  EXPECT_TRUE(leer(r).contains(",\"" + raro + "\",0,1,")) << leer(r).toHex().constData();
  EXPECT_EQ(texto::aCp1252(texto::desdeCp1252(raro)), raro);
}

// What editors leave after the last item was taken for a 26th item, and the
// file was called damaged at every start.
TEST(DatosRpt, LineaVaciaBlancosOFinDeArchivoTrasElUltimoDatoNoSonDanos) {
  const QByteArray k25 = k21.left(k21.size() - 2) + ",\"euros\",\"\",\"Nombre de usuario\",\"b@c\"";
  const QByteArray colas[] = {"\r\n", "\r\n\r\n", "\r\n   \r\n", "  ",
                              "\x1a", "\r\n\x1a", "\n\n",        "\r\n\t"};
  for (const QByteArray &cola : colas) {
    prueba::CarpetaTemporal d;
    const QString r = d.archivo("datos.rpt");
    escribir(r, k25 + cola);
    Ajustes a;
    const LecturaDatos l = archivos::leerDatos(r, a);
    EXPECT_EQ(l.estado, EstadoDatos::Correcto)
        << cola.toHex().constData() << " " << l.error.toStdString();
    EXPECT_EQ(a.EmailBibliotecario, "b@c") << cola.toHex().constData();
  }
}

// The upgrade appended its line inside a last item whose quote was never
// closed, or after a blank line: the file then had 24 or 26 items and was
// damaged at every start.
TEST(DatosRpt, ActualizarUn21ConComillaAbiertaOLineaVaciaDaUn25) {
  struct Caso {
    const char *nombre;
    QByteArray contenido;
    QChar demo;
  } casos[] = {
      {"comilla sin cerrar", k21.left(k21.size() - 3) + "\r\n", 'S'},
      {"comilla sin cerrar sin fin de línea", k21.left(k21.size() - 3), 'S'},
      {"línea vacía detrás", k21 + "\r\n", 'S'},
      {"fin de archivo detrás", k21 + "\x1a", 'S'},
  };
  for (const Caso &c : casos) {
    prueba::CarpetaTemporal d;
    const QString r = d.archivo("datos.rpt");
    escribir(r, c.contenido);
    Ajustes a;
    ASSERT_EQ(archivos::leerDatos(r, a).estado, EstadoDatos::Antiguo) << c.nombre;
    archivos::actualizarDatosAntiguos(r, a);
    Ajustes b;
    const LecturaDatos l = archivos::leerDatos(r, b);
    EXPECT_EQ(l.estado, EstadoDatos::Correcto) << c.nombre << ": " << l.error.toStdString();
    EXPECT_EQ(b.HayDatosDemo, c.demo) << c.nombre;
    EXPECT_EQ(b.Moneda, "euros") << c.nombre;
    EXPECT_EQ(b.NombreBibliotecario, "Nombre de usuario") << c.nombre;
  }
}

// datos.rpt holds the access key's hash.
TEST(DatosRpt, SeEscribeSoloParaSuPropietario) {
  prueba::CarpetaTemporal d;
  const QString r = d.archivo("datos.rpt");
  const auto ajenos = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
  escribir(r, k21);
  QFile::setPermissions(r,
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  Ajustes a;
  archivos::leerDatos(r, a);
  archivos::actualizarDatosAntiguos(r, a);
  EXPECT_EQ(QFile::permissions(r) & ajenos, 0) << "actualizado";
  QFile::setPermissions(r,
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  archivos::escribirDatos(r, a);
  EXPECT_EQ(QFile::permissions(r) & ajenos, 0) << "escrito";
  QFile::remove(r);
  archivos::escribirDatos(r, a);
  EXPECT_EQ(QFile::permissions(r) & ajenos, 0) << "nuevo";
}

// A damaged Imprimir.rpt had its first items used before its count was
// checked.
TEST(ImprimirRpt, UnArchivoDanadoNoSeUsaEnNada) {
  const QByteArray casos[] = {"\"Tj1.rpt\",\"Cnt1.rpt\"\r\n",
                              "\"Tj1.rpt\",\"Cnt1.rpt\",\"Brc1.rpt\",\"x\"\r\n", ""};
  for (const QByteArray &c : casos) {
    prueba::CarpetaTemporal d;
    const QString r = d.archivo("Imprimir.rpt");
    escribir(r, c);
    Ajustes a;
    a.InformeTejuelos = "antes";
    QString error;
    EXPECT_FALSE(archivos::leerImprimir(r, a, &error)) << c.constData();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(a.InformeTejuelos, "antes") << c.constData();
    EXPECT_TRUE(a.InformeCarnets.isEmpty()) << c.constData();
  }
  // A blank line after the three items is no damage.
  prueba::CarpetaTemporal d;
  escribir(d.archivo("Imprimir.rpt"), "\"Tj1.rpt\",\"Cnt1.rpt\",\"Brc1.rpt\"\r\n\r\n");
  Ajustes a;
  EXPECT_TRUE(archivos::leerImprimir(d.archivo("Imprimir.rpt"), a));
  EXPECT_EQ(a.InformeCodigos, "Brc1.rpt");
}

// On a real full disk: the write fails, says so, and the old file stays whole.
TEST(DatosRpt, EnUnDiscoLlenoSeFallaYElArchivoAnteriorQueda) {
  prueba::DiscoPequeno disco(128 * 1024);
  if (!disco.montado())
    GTEST_SKIP() << "no se puede montar un tmpfs aquí";
  contrasena::usarCosteMinimo(true);
  const Ajustes a = Ajustes::porDefecto(1);
  for (const char *nombre : {archivos::kDatos, archivos::kImprimir}) {
    SCOPED_TRACE(nombre);
    const QString ruta = disco.archivo(nombre);
    if (QString(nombre) == archivos::kDatos)
      archivos::escribirDatos(ruta, a);
    else
      archivos::escribirImprimir(ruta, a);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    disco.llenar();
    try {
      if (QString(nombre) == archivos::kDatos)
        archivos::escribirDatos(ruta, a);
      else
        archivos::escribirImprimir(ruta, a);
      ADD_FAILURE() << "no ha fallado";
    } catch (const archivos::ErrorEscritura &e) {
      EXPECT_EQ(e.codigo, ENOSPC);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    f.close();
    QFile::remove(disco.archivo("relleno"));
  }
}

// What a change cut short leaves to finish rides in item 21 after
// HayDatosDemo's one character, which is all a reader that knows nothing of
// it takes there: the file keeps its 25 items.
TEST(DatosRpt, LoQueQuedaPorTerminarVaEnElDato21) {
  struct Caso {
    const char *item21;
    QChar demo;
    QDate baja;
    bool suprimir;
  } casos[] = {
      {"S", 'S', {}, false},
      {"N;baja=2005-06-05", 'N', QDate(2005, 6, 5), false},
      {"S;demo", 'S', {}, true},
      {"S;baja=2031-12-31;demo", 'S', QDate(2031, 12, 31), true},
      {" ;demo", ' ', {}, true},
      // No mark: an older file's longer text, a date that is none, words
      // not known.
      {"Si", 'S', {}, false},
      {"Sí;demo", 'S', {}, false},
      {"S;baja=2005-13-40", 'S', {}, false},
      {"S;baja=5/6/2005", 'S', {}, false},
      {"S;otra", 'S', {}, false},
      {"", ' ', {}, false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.item21);
    prueba::CarpetaTemporal d;
    const QString r = d.archivo("datos.rpt");
    QByteArray t = k21;
    t.replace(",\"S\"\r\n", ",\"" + QByteArray(c.item21) + "\"\r\n");
    escribir(r, texto::aCp1252(QString::fromUtf8(t)) +
                    "\"euros\",\"\",\"Nombre de usuario\",\"\"\r\n");
    Ajustes a;
    ASSERT_EQ(archivos::leerDatos(r, a).estado, EstadoDatos::Correcto);
    EXPECT_EQ(a.HayDatosDemo, c.demo);
    EXPECT_EQ(a.pendiente.baja.value_or(QDate()), c.baja);
    EXPECT_EQ(a.pendiente.demo, c.suprimir);

    // Written back and read again: the same, in 25 items on one line.
    archivos::escribirDatos(r, a);
    Ajustes b;
    const LecturaDatos l = archivos::leerDatos(r, b);
    ASSERT_EQ(l.estado, EstadoDatos::Correcto);
    EXPECT_EQ(l.leidos, 25);
    EXPECT_EQ(b.HayDatosDemo, c.demo);
    EXPECT_EQ(b.pendiente.baja.value_or(QDate()), c.baja);
    EXPECT_EQ(b.pendiente.demo, c.suprimir);
    // Once finished the item is its one character again.
    b.pendiente = {};
    archivos::escribirDatos(r, b);
    EXPECT_TRUE(leer(r).contains(",\"" + QByteArray(1, char(c.demo.unicode())) + "\",\"euros\""));
  }
}

#include "app/mensajes.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

// The Spanish text of every number the table began with, kept verbatim in the
// fixture, every blank included: a text users, the help pages and the other
// two languages follow changes only on purpose, in the fixture too.
TEST(Mensajes, CadaNumeroConSuTextoEspanolExacto) {
  QFile f(QStringLiteral(NORVI_DATOS_PRUEBA "/mensajes_es_esperados.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const Mensajes m = Mensajes::integrada();
  QRegularExpression linea(QStringLiteral("^- (\\d+) \"(.*)\"$"));
  QList<int> esperados;
  for (const QString &l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
    auto r = linea.match(l);
    ASSERT_TRUE(r.hasMatch()) << l.toStdString();
    const int n = r.captured(1).toInt();
    esperados << n;
    EXPECT_EQ(m.texto(1, n), r.captured(2)) << n;
  }
  EXPECT_EQ(esperados.size(), 637);
  for (int n : esperados)
    EXPECT_TRUE(m.contiene(n)) << n;
  // Every number added since comes in the three languages from the start.
  for (int n : m.numeros()) {
    if (esperados.contains(n))
      continue;
    for (int idioma : {1, 2, 3})
      EXPECT_FALSE(m.texto(idioma, n).isEmpty()) << n << " idioma " << idioma;
  }
}

TEST(Mensajes, LasTresLenguasTienenCadaTexto) {
  const Mensajes m = Mensajes::integrada();
  for (int idioma : {2, 3}) {
    QStringList mal;
    for (int n : m.numeros()) {
      const QString es = m.texto(1, n), t = m.texto(idioma, n);
      if (!es.isEmpty() && t.isEmpty())
        mal << QStringLiteral("%1 vacío").arg(n);
      else if (es.contains('&') && !t.contains('&'))
        mal << QStringLiteral("%1 sin tecla de acceso").arg(n);
      else if (es == "-" && t != "-")
        mal << QStringLiteral("%1 no es un separador").arg(n);
      else if (es.startsWith(' ') != t.startsWith(' ') || es.endsWith(' ') != t.endsWith(' '))
        mal << QStringLiteral("%1 con otros blancos en los extremos").arg(n);
      else if (es.count('|') != t.count('|')) // parts are read by their position
        mal << QStringLiteral("%1 con otro número de partes").arg(n);
    }
    EXPECT_TRUE(mal.isEmpty()) << "idioma " << idioma << ": " << mal.join(", ").toStdString();
  }
}

namespace {

// A row's texts in the three languages, as the table must give them.
struct TresTextos {
  int n;
  const char *es, *ca, *gl;
};

void esperarTextos(const Mensajes &m, const TresTextos &c) {
  EXPECT_EQ(m.texto(1, c.n), QString::fromUtf8(c.es)) << c.n;
  EXPECT_EQ(m.texto(2, c.n), QString::fromUtf8(c.ca)) << c.n;
  EXPECT_EQ(m.texto(3, c.n), QString::fromUtf8(c.gl)) << c.n;
}

} // namespace

TEST(Mensajes, FilasDadasEnTresLenguas) {
  const Mensajes m = Mensajes::integrada();
  const TresTextos casos[] = {
      {50, "&Gestión", "&Gestió", "&Xestión"},
      {56, "A&yuda", "Aj&uda", "&Axuda"},
      {113, "¿Desea añadir ", "Desitja afegir ", "¿Desexa engadi-lo "},
      {751, "No", "No", "Non"},
  };
  for (const TresTextos &c : casos)
    esperarTextos(m, c);
  EXPECT_TRUE(m.texto(4, 50).isEmpty()); // no Basque texts
  EXPECT_TRUE(m.texto(1, 7).isEmpty());  // a gap in the numbering
}

TEST(Mensajes, ElFormatoConservaLosBlancosYRechazaLineasSinNumero) {
  Mensajes m = Mensajes::desdeTexto("n\tes\tca\tgl\n22\tSe han enviado \t\t\n");
  EXPECT_EQ(m.texto(1, 22), "Se han enviado ");
  EXPECT_EQ(m.faltantes(2), QList<int>{22});
  EXPECT_THROW(Mensajes::desdeTexto("n\tes\tca\tgl\nx\ty\t\t\n"), std::runtime_error);
}

// A message that holds several short texts has the same parts in each
// language, or a part asked for by number shows another text.
TEST(Mensajes, LasPartesSeparadasPorBarraSonLasMismasEnCadaLengua) {
  const Mensajes m = Mensajes::integrada();
  for (int n : m.numeros()) {
    const qsizetype partes = m.texto(1, n).count('|');
    for (int idioma : {2, 3})
      EXPECT_EQ(m.texto(idioma, n).count('|'), partes) << n << " idioma " << idioma;
  }
  EXPECT_EQ(parteMensaje(QStringLiteral("a|b|c"), 1), "b");
  EXPECT_EQ(parteMensaje(QStringLiteral("sin partes"), 0), "sin partes");
}

// A small table with what the file format allows: the header line, CRLF and
// LF line ends, empty lines, blanks at the ends of texts, accented letters
// (several bytes each), rows short of columns or with more, rows out of order
// and a number given twice (its later row holds), no line end at the end.
TEST(Mensajes, UnaTablaDeEjemploSeLeeTextoATexto) {
  const Mensajes m = Mensajes::desdeTexto("n\tes\tca\tgl\r\n"
                                          "10\t Camión \tCamió \t camión\r\n"
                                          "\r\n"
                                          "\n"
                                          "20\tSólo en español\r\n"
                                          "30\tá\tà\tã\tsobra\tmás\n"
                                          "5\tñu|«él»|ü\tnyu|ell|ü\tñu|el|ü\n"
                                          "40\tDos\t\n"
                                          "10\tÚltimo\t\tÚltimo gl");
  const TresTextos casos[] = {
      {5, "ñu|«él»|ü", "nyu|ell|ü", "ñu|el|ü"},
      {10, "Último", "", "Último gl"},
      {20, "Sólo en español", "", ""},
      {30, "á", "à", "ã"},
      {40, "Dos", "", ""},
  };
  for (const TresTextos &c : casos) {
    esperarTextos(m, c);
    EXPECT_TRUE(m.contiene(c.n)) << c.n;
    EXPECT_TRUE(m.texto(0, c.n).isEmpty()) << c.n;
    EXPECT_TRUE(m.texto(4, c.n).isEmpty()) << c.n;
  }
  EXPECT_EQ(m.numeros(), (QList<int>{5, 10, 20, 30, 40}));
  EXPECT_EQ(m.faltantes(2), (QList<int>{10, 20, 40}));
  EXPECT_EQ(m.faltantes(3), (QList<int>{20, 40}));
  for (int n : {0, 7, 11, 50}) {
    EXPECT_FALSE(m.contiene(n)) << n;
    EXPECT_TRUE(m.texto(1, n).isNull()) << n;
  }
  EXPECT_EQ(m.parte(1, 5, 1), QString::fromUtf8("«él»"));
  EXPECT_EQ(m.parte(3, 5, 2), QString::fromUtf8("ü"));
  EXPECT_TRUE(m.parte(2, 5, 3).isEmpty());

  // The blanks of a text that is not the last of its row, and of one that is.
  const Mensajes b = Mensajes::desdeTexto("n\tes\tca\tgl\n1\t Camión \tCamió \t camión\n");
  EXPECT_EQ(b.texto(1, 1), QString::fromUtf8(" Camión "));
  EXPECT_EQ(b.texto(2, 1), QString::fromUtf8("Camió "));
  EXPECT_EQ(b.texto(3, 1), QString::fromUtf8(" camión"));
}

// The line named is the file's, empty lines counted.
TEST(Mensajes, UnaLineaSinNumeroSeNombraPorSuLugar) {
  const struct {
    const char *tabla;
    const char *error;
  } casos[] = {
      {"n\tes\n\nx\ty\n", "Línea 3 de la tabla de mensajes sin número"},
      {"n\tes\r\n1\ta\r\n\r\n\tb\r\n", "Línea 4 de la tabla de mensajes sin número"},
      {"n\tes\n1\ta\n1x\tb", "Línea 3 de la tabla de mensajes sin número"},
  };
  for (const auto &c : casos) {
    try {
      Mensajes::desdeTexto(c.tabla);
      ADD_FAILURE() << c.tabla;
    } catch (const std::runtime_error &e) {
      EXPECT_STREQ(e.what(), c.error) << c.tabla;
    }
  }
}

// The texts point into the table's bytes: a table read from another's buffer
// keeps its own, and every copy of a table stays whole after the original
// goes.
TEST(Mensajes, LasCopiasNoDependenDeLosBytesDeOtro) {
  QByteArray buffer("n\tes\tca\tgl\n1\tañadir\tafegir\tengadir\n");
  auto m = std::make_unique<Mensajes>(
      Mensajes::desdeTexto(QByteArray::fromRawData(buffer.constData(), buffer.size())));
  buffer.fill('x');
  buffer.clear();
  const Mensajes copia = *m;
  m.reset();
  EXPECT_EQ(copia.texto(1, 1), QString::fromUtf8("añadir"));
  EXPECT_EQ(copia.texto(3, 1), QString::fromUtf8("engadir"));

  Mensajes integrada = Mensajes::integrada();
  const Mensajes otra = integrada;
  integrada = Mensajes::desdeTexto("n\tes\tca\tgl\n");
  EXPECT_EQ(otra.texto(3, 751), "Non");
  EXPECT_FALSE(integrada.contiene(751));
}

// Every text of the built-in table as the plain reading of its bytes gives
// it, line by line and field by field: no text cut a byte short or long.
TEST(Mensajes, LaTablaIntegradaDaCadaTextoDeSuArchivo) {
  QFile f(QStringLiteral(":/norvi32/mensajes.tsv"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QHash<int, QList<QByteArray>> filas;
  const QList<QByteArray> lineas = f.readAll().split('\n');
  for (qsizetype i = 1; i < lineas.size(); ++i) {
    QByteArray l = lineas[i];
    if (l.endsWith('\r'))
      l.chop(1);
    if (l.isEmpty())
      continue;
    const QList<QByteArray> campos = l.split('\t');
    bool ok = false;
    const int n = campos[0].toInt(&ok);
    ASSERT_TRUE(ok) << l.constData();
    filas.insert(n, campos);
  }
  const Mensajes m = Mensajes::integrada();
  QList<int> numeros = filas.keys();
  std::sort(numeros.begin(), numeros.end());
  EXPECT_EQ(m.numeros(), numeros);
  for (int n : numeros)
    for (int idioma : {1, 2, 3}) {
      const QList<QByteArray> &c = filas[n];
      const QString esperado = idioma < c.size() ? QString::fromUtf8(c[idioma]) : QString();
      EXPECT_EQ(m.texto(idioma, n), esperado) << n << " idioma " << idioma;
    }
}

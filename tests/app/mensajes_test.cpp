#include "app/mensajes.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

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

TEST(Mensajes, FilasDadasEnTresLenguas) {
  const Mensajes m = Mensajes::integrada();
  struct Caso {
    int n;
    const char *es, *ca, *gl;
  } casos[] = {
      {50, "&Gestión", "&Gestió", "&Xestión"},
      {56, "A&yuda", "Aj&uda", "&Axuda"},
      {113, "¿Desea añadir ", "Desitja afegir ", "¿Desexa engadi-lo "},
      {751, "No", "No", "Non"},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(m.texto(1, c.n), QString::fromUtf8(c.es));
    EXPECT_EQ(m.texto(2, c.n), QString::fromUtf8(c.ca));
    EXPECT_EQ(m.texto(3, c.n), QString::fromUtf8(c.gl));
  }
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

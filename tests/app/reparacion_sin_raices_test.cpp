// The repair of a file whose tables' roots were never kept beside it (an
// installation of an earlier version before its first start): a damaged page
// of definitions, alone or with a page of a table it defines, is repaired by
// what the pages themselves say. A whole tree that no readable page points
// to is never taken for part of another.
#include "app/aplicacion.h"
#include "data/datos.h"
#include "platform/db/consulta.h"
#include "platform/db/paginas.h"
#include "support/app_temporal.h"
#include "support/biblioteca_usada.h"
#include "support/carpeta_temporal.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

using prueba::textoFila;

// Every row of every table of the main file, as text, sorted.
QHash<QString, QStringList> filas(db::Conexion &c) {
  QHash<QString, QStringList> r;
  for (const QVariantList &t :
       c.consulta("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                  "'sqlite%' AND name <> 'PLEGADOS'")
           .todas()) {
    QStringList &l = r[t.value(0).toString()];
    for (const QVariantList &f :
         c.consulta(QStringLiteral("SELECT * FROM main.\"%1\"").arg(t.value(0).toString())).todas())
      l << textoFila(f);
    l.sort();
  }
  return r;
}

// A school's file after some use: lists it edited (a format added, a rating
// renamed, a class added), a history over several pages and open loans over
// several pages, an empty table (ESTPREST) among them. `Forma`: as the
// installation left it (table and index definitions mixed on the pages of
// definitions), or compacted (the tables' first, their indexes' after them).
// Made once each.
enum class Forma { SinCompactar, Compactada };

struct Escuela {
  prueba::CarpetaTemporal carpeta;
  db::Claves claves;
  QHash<QString, QStringList> antes;
  QHash<QString, qint64> definicion, raiz; // the page of each table's definition, its root
  QSet<QString> altas; // tables whose root is an inner page: their rows stand below it
  QString principal() const { return carpeta.archivo("QNT.MDB"); }
  QString usuarios() const { return carpeta.archivo("usuarios.mdb"); }
};

// The leaf of the tree below `raiz` that holds `rowid`.
qint64 hoja(db::paginas::Lector &l, qint64 raiz, qint64 rowid) {
  for (db::paginas::Pagina p = l.leer(raiz); p.clase == db::paginas::Clase::InteriorTabla;
       p = l.leer(raiz))
    raiz = p.hijas.value(std::lower_bound(p.claves.cbegin(), p.claves.cend(), rowid) -
                         p.claves.cbegin());
  return raiz;
}

std::unique_ptr<Escuela> hacerEscuela(Forma forma) {
  auto e = std::make_unique<Escuela>();
  prueba::AppTemporal modelo;
  db::Conexion &m = modelo->conexion();
  {
    db::Transaccion t(m);
    m.Execute("INSERT INTO FORMATOS (NUFO, NOMB) VALUES ((SELECT max(NUFO) + 1 FROM FORMATOS), "
              "'Libro electrónico')");
    m.Execute("UPDATE CALIFICACION SET NOMB = 'Infantil (3-6 años)' WHERE NUCA = "
              "(SELECT max(NUCA) FROM CALIFICACION)");
    m.Execute("INSERT INTO CDU (NUCO, MATE) VALUES ('821.134.2-93', 'Literatura infantil')");
    for (int i = 0; i < 150; ++i)
      m.Execute("INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) VALUES (?, ?, '', ?, ?)",
                {1 + i % 18, 1 + i % 5, QStringLiteral("2024-01-%1").arg(10 + i % 18),
                 QStringLiteral("2024-02-%1").arg(10 + i % 18)});
    m.Execute("DELETE FROM ALUMNOS");
    for (int i = 0; i < 90; ++i) {
      m.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (?, ?)",
                {5000 + i, QStringLiteral("Préstamo %1").arg(i)});
      m.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (?, ?, ?, ?, '')",
                {1 + i % 5, 5000 + i, QStringLiteral("2024-03-%1").arg(10 + i % 18),
                 QStringLiteral("2024-04-%1").arg(10 + i % 18)});
    }
    t.confirmar();
  }
  if (forma == Forma::Compactada)
    modelo->CompactarBiblioteca();
  EXPECT_EQ(m.escalar("SELECT count(*) FROM ESTPREST").toInt(), 0);
  e->antes = filas(m);
  e->claves = modelo->instalacion.claves;
  const int tamano = m.escalar("PRAGMA page_size").toInt();
  modelo->CerrarBasesDatos();
  m.cerrar();
  QFile::copy(modelo->ruta("QNT.MDB"), e->principal());
  QFile::copy(modelo->ruta("usuarios.mdb"), e->usuarios());
  db::Conexion c;
  c.abrir(e->principal(), e->claves.principal, e->usuarios(), e->claves.usuarios);
  db::paginas::Lector l(e->principal(), e->claves.principal, tamano);
  for (const QVariantList &f :
       c.consulta("SELECT name, rowid, rootpage FROM sqlite_master WHERE type = 'table'").todas()) {
    e->definicion.insert(f.value(0).toString(), hoja(l, 1, f.value(1).toLongLong()));
    e->raiz.insert(f.value(0).toString(), f.value(2).toLongLong());
    if (l.leer(f.value(2).toLongLong()).clase == db::paginas::Clase::InteriorTabla)
      e->altas.insert(f.value(0).toString());
  }
  c.cerrar();
  return e;
}

const Escuela &escuela(Forma forma) {
  static const std::unique_ptr<Escuela> sinCompactar = hacerEscuela(Forma::SinCompactar),
                                        compactada = hacerEscuela(Forma::Compactada);
  return forma == Forma::Compactada ? *compactada : *sinCompactar;
}

const char *nombreDe(Forma forma) {
  return forma == Forma::Compactada ? "compactada" : "sin compactar";
}

// A copy of the school's file with `paginas` zeroed and no roots kept beside
// it, repaired as the start repairs it: every row of each table.
QHash<QString, QStringList> reparada(const Escuela &e, const QList<qint64> &paginas,
                                     db::Reparacion &r) {
  prueba::CarpetaTemporal d;
  const QString pr = d.archivo("QNT.MDB"), us = d.archivo("usuarios.mdb");
  EXPECT_TRUE(QFile::copy(e.principal(), pr));
  EXPECT_TRUE(QFile::copy(e.usuarios(), us));
  for (const QString &f : QDir(d.ruta()).entryList({"QNT.MDB-*"}))
    QFile::remove(d.archivo(f));
  {
    QFile f(pr);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    for (qint64 p : paginas) {
      f.seek((p - 1) * 1024);
      f.write(QByteArray(1024, '\0'));
    }
  }
  db::Conexion c;
  r = db::repararArchivo(
      c, pr, us, e.claves, [](db::Conexion &c) { return datos::esquemaConocido(c); },
      datos::versionActual());
  EXPECT_TRUE(r.reconstruida);
  QHash<QString, QStringList> despues = filas(c);
  c.cerrar();
  return despues;
}

} // namespace

// A lost list's whole tree whose rows were a part of another list's with the
// same first row (every number list begins with "Sin especificar"; the
// shipped Vasco equals the Spanish classes) was taken for a page below it,
// and the list filled again as shipped. An empty table's shape fits every
// page of loans: its definition lost with the root of the open loans or of
// the history, no table took their leaves. Without kept roots, a table whose
// definition was lost takes a page only where its whole indexes name every
// row of it: a table whose indexes' definitions went with its own keeps its
// rows in the damaged copy, and is named (a list filled again as shipped,
// any other with its loss, counted where an index names its rows); every
// other table comes back whole and unnamed, and no table holds a row of
// another.
TEST(RepararSinRaices, UnArbolEnteroQueNingunaPaginaApuntaNoEsParteDeOtro) {
  const struct Caso {
    const char *nombre, *definida, *raiz;
  } casos[] = {
      {"las definiciones de FORMATOS", "FORMATOS", nullptr},
      {"las definiciones de Vasco", "Vasco", nullptr},
      {"las definiciones de ESTPREST y la raíz de ALUMNOS", "ESTPREST", "ALUMNOS"},
      {"las definiciones de ESTPREST y la raíz de ARCHPRES", "ESTPREST", "ARCHPRES"},
      {"las definiciones de ESTPREST y la raíz de CDU", "ESTPREST", "CDU"},
  };
  for (Forma forma : {Forma::SinCompactar, Forma::Compactada}) {
    SCOPED_TRACE(nombreDe(forma));
    const Escuela &e = escuela(forma);
    for (const Caso &k : casos) {
      SCOPED_TRACE(k.nombre);
      QList<qint64> paginas{e.definicion.value(k.definida)};
      if (k.raiz) {
        // A root above leaves: its damage alone costs no row.
        ASSERT_TRUE(e.altas.contains(k.raiz));
        ASSERT_NE(e.definicion.value(k.raiz), paginas.first());
        paginas << e.raiz.value(k.raiz);
      }
      db::Reparacion r;
      const QHash<QString, QStringList> despues = reparada(e, paginas, r);
      for (auto it = e.antes.cbegin(); it != e.antes.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QStringList faltan = it.value();
        if (r.tablasRestauradas.contains(it.key())) {
          EXPECT_EQ(e.definicion.value(it.key()), paginas.first());
          continue;
        }
        for (const QString &f : despues.value(it.key()))
          EXPECT_TRUE(faltan.removeOne(f)) << "fila ajena: " << f.toStdString();
        const int dichas = r.perdidasPorTabla.value(it.key(), 0);
        if (e.definicion.value(it.key()) == paginas.first() &&
            dichas == db::Reparacion::kFilasSinContar)
          continue;
        EXPECT_EQ(dichas, faltan.size()) << "la primera perdida: " << faltan.value(0).toStdString();
        if (faltan.isEmpty()) {
          EXPECT_FALSE(r.tablasPerdidas.contains(it.key()));
        }
      }
    }
  }
}

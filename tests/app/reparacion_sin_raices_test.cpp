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
#include "support/carpeta_temporal.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString textoFila(const QVariantList &f) {
  QStringList t;
  for (const QVariant &v : f)
    t << (v.isNull() ? QStringLiteral("∅") : v.toString());
  return t.join(QChar(0x1f));
}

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
// several pages, an empty table (ESTPREST) among them. Made once.
struct Escuela {
  prueba::CarpetaTemporal carpeta;
  db::Claves claves;
  QHash<QString, QStringList> antes;
  QHash<QString, qint64> definicion, raiz; // the page of each table's definition, its root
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

const Escuela &escuela() {
  static const std::unique_ptr<Escuela> e = [] {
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
         c.consulta("SELECT name, rowid, rootpage FROM sqlite_master WHERE type = 'table'")
             .todas()) {
      e->definicion.insert(f.value(0).toString(), hoja(l, 1, f.value(1).toLongLong()));
      e->raiz.insert(f.value(0).toString(), f.value(2).toLongLong());
    }
    c.cerrar();
    return e;
  }();
  return *e;
}

// A copy of the school's file with `paginas` zeroed and no roots kept beside
// it, repaired as the start repairs it: every row of each table.
QHash<QString, QStringList> reparada(const QList<qint64> &paginas, db::Reparacion &r) {
  const Escuela &e = escuela();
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
// shipped Vasco equals the Spanish classes) was taken for a page below it.
// Without kept roots, a whole tree no readable page points to is a root:
// each list gets back its own rows where its pages tell it from the others
// (its indexes, its shape), and lists nothing tells apart (FORMATOS and
// IDIOMAS, their definitions and indexes' on the page) come back as shipped,
// never with another list's rows. Every other table gets back all its rows.
TEST(RepararSinRaices, UnArbolEnteroQueNingunaPaginaApuntaNoEsParteDeOtro) {
  const Escuela &e = escuela();
  const struct Caso {
    const char *nombre, *definida;
    QStringList dudosas;
  } casos[] = {
      {"las definiciones de FORMATOS", "FORMATOS", {"FORMATOS", "IDIOMAS"}},
      {"las definiciones de Vasco", "Vasco", {}},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    db::Reparacion r;
    const QHash<QString, QStringList> despues = reparada({e.definicion.value(k.definida)}, r);
    for (auto it = e.antes.cbegin(); it != e.antes.cend(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      const QStringList vueltas = despues.value(it.key());
      if (!k.dudosas.contains(it.key())) {
        EXPECT_EQ(vueltas.join('\n').toStdString(), it.value().join('\n').toStdString());
        EXPECT_FALSE(r.perdidasPorTabla.contains(it.key()));
        continue;
      }
      for (const QString &f : vueltas)
        EXPECT_TRUE(it.value().contains(f)) << "fila ajena: " << f.toStdString();
    }
  }
}

/*
 * Builds the campaign's sample libraries by running the program's core in temporary installations
 * and copying each closed installation folder into a subfolder named by `nombre(Biblioteca)`, with
 * the copied files' salts written into its installation record. `hacerBibliotecas` makes two new
 * installations (idioma 1 and 2), a used idioma-2 one, a used one, its compacted copy and then
 * that copy with a team of users added; each save closes the databases first. `analizar` reads one
 * saved file twice: through a connection for rows, objects, sequences and which indexes a full
 * read can use, and through a page reader that walks every tree listed in sqlite_master to label
 * each page. Pages no tree and no free list reaches are attributed by breaking one byte in a
 * throwaway copy and seeing which read fails.
 */
#include "bibliotecas.h"

#include "access/perfiles.h"
#include "app/contrasenas.h"
#include "app/instalacion.h"
#include "platform/db/consulta.h"
#include "platform/db/paginas.h"
#include "support/biblioteca_usada.h"
#include "support/carpeta_temporal.h"
#include "support/nucleo_temporal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace campana {

// The default branch covers `NuevaCatalana` and any other value.
QString nombre(Biblioteca b) {
  switch (b) {
  case Biblioteca::Nueva:
    return QStringLiteral("nueva");
  case Biblioteca::Usada:
    return QStringLiteral("usada");
  case Biblioteca::Compactada:
    return QStringLiteral("compactada");
  case Biblioteca::Catalana:
    return QStringLiteral("catalana");
  case Biblioteca::Equipo:
    return QStringLiteral("equipo");
  default:
    return QStringLiteral("nueva-catalana");
  }
}

QString nombre(Archivo a) {
  return a == Archivo::Principal ? QStringLiteral("QNT.MDB") : QStringLiteral("usuarios.mdb");
}

QString esquemaDe(Archivo a) {
  return a == Archivo::Principal ? QStringLiteral("main") : QStringLiteral("usuarios");
}

namespace {

// Page size for both files: `analizar` takes the page count as bytes / kPagina (a 204800-byte file
// gives 200 pages) and opens the page reader with it.
constexpr int kPagina = 1024;

// Every file of the installation's folder, into `destino` (made).
void copiarCarpeta(const QString &origen, const QString &destino) {
  // Only plain files are copied, not subfolders; `QFile::copy` refuses an existing target, so
  // copying into a folder that already holds these files throws.
  QDir().mkpath(destino);
  for (const QFileInfo &f : QDir(origen).entryInfoList(QDir::Files))
    if (!QFile::copy(f.filePath(), QDir(destino).filePath(f.fileName())))
      throw std::runtime_error("no se copia " + f.filePath().toStdString());
}

// The salts kept beside the keys, as the start keeps them.
void guardarSales(const QString &carpeta) {
  // The record is read from the copy and refilled from the copied database files, so
  // `clavesDe(destino)` returns keys that open that copy.
  Instalacion i = Instalacion::leer(carpeta);
  i.claves.salPrincipal = db::salDe(QDir(carpeta).filePath("QNT.MDB"));
  i.claves.salUsuarios = db::salDe(QDir(carpeta).filePath("usuarios.mdb"));
  i.escribir(carpeta);
}

void guardarRaicesDe(Nucleo &n) {
  const db::Claves &k = n.instalacion.claves;
  db::guardarRaices(n.conexion(), QStringLiteral("main"), n.ruta("QNT.MDB"), k.principal);
  db::guardarRaices(n.conexion(), QStringLiteral("usuarios"), n.ruta("usuarios.mdb"), k.usuarios);
}

// What a school does to the sample data in a year: lists edited as the
// authority windows edit them, documents catalogued (one with a note long
// enough to go on over other pages), loans open and a history over several
// pages, reservations.
void usarComoUnCentro(Nucleo &n) {
  prueba::usar(n);
  db::Conexion &c = n.conexion();
  // All edits commit together at `confirmar`; a throw before it leaves none of them.
  db::Transaccion t(c);
  // Targets the row whose rowid is five above the smallest; if there is no such rowid, nothing
  // changes.
  c.Execute("UPDATE CDU SET MATE = 'Matemáticas y ciencias exactas' WHERE rowid = "
            "(SELECT min(rowid) + 5 FROM CDU)");
  c.Execute("INSERT INTO GENECINE (TIPO, NUGE, NOMB) SELECT 1, max(NUGE) + 1, 'Novela gráfica' "
            "FROM GENECINE");
  c.Execute("INSERT INTO FORMATOS (NUFO, NOMB) SELECT max(NUFO) + 1, 'Libro electrónico' FROM "
            "FORMATOS");
  c.Execute("UPDATE CALIFICACION SET NOMB = NOMB || ' (3-6 años)' WHERE rowid = (SELECT "
            "min(rowid) + 1 FROM CALIFICACION)");
  // `coalesce` makes the first number 1 when REFERENC is empty.
  c.Execute("INSERT INTO REFERENC (NURE, REFE) SELECT coalesce(max(NURE), 0) + 1, "
            "'Premio Lazarillo' FROM REFERENC");
  // Ninety books, NULI 5000 to 5089.
  for (int i = 0; i < 90; ++i)
    c.Execute("INSERT INTO LIBROS (NULI, TITU) VALUES (?, ?)",
              {5000 + i, QStringLiteral("Préstamo entre centros %1").arg(i)});
  c.Execute("INSERT INTO CL_REFE (NULI, NURE) SELECT 5000, max(NURE) FROM REFERENC");
  // The 35-character phrase repeated 75 times gives 2625 characters, more than a 1024-byte page
  // holds.
  c.Execute("UPDATE LIBROS SET NOTA = ? WHERE NULI = 5001",
            {QStringLiteral("Reseña del préstamo entre centros, ").repeated(75)});
  // Loan history: `i % 90` cycles the books, so 5000–5059 appear twice; users cycle 1–5 and days
  // 10–27, e.g. i = 95 gives book 5005, user 1, days 01-15 and 02-15.
  for (int i = 0; i < 150; ++i)
    c.Execute("INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) VALUES (?, ?, '1º ESO', ?, ?)",
              {5000 + i % 90, 1 + i % 5, QStringLiteral("2024-01-%1").arg(10 + i % 18),
               QStringLiteral("2024-02-%1").arg(10 + i % 18)});
  // Forty open loans on books 5040–5079, users cycling 1–5.
  for (int i = 0; i < 40; ++i)
    c.Execute("INSERT INTO ALUMNOS (NUSO, NULI, FEPE, FEDE, CURS) VALUES (?, ?, ?, ?, '2º ESO')",
              {1 + i % 5, 5040 + i, QStringLiteral("2024-03-%1").arg(10 + i % 18),
               QStringLiteral("2024-04-%1").arg(10 + i % 18)});
  t.confirmar();
}

// A school's team, each saved as the users window saves a new profile (its
// rights, its hashed password, its name through the unique index):
// librarians with every right, teachers on duty without the maintenance and
// tools menus, pupils who help at the desk with loans alone; two pupils who
// left, deleted as the window deletes them. Long names, as the window takes
// them: the index needs more than one page.
void darDeAltaAlEquipo(Nucleo &n) {
  // The window's own hash at the least cost the library allows: the same
  // stored form, without a second per user.
  contrasena::usarCosteMinimo(true);
  n.estado.UsuarioActual = perfiles::kAdministrador;
  perfiles::volverAlUsuarioActual(n);
  const QStringList bibliotecarios{"Bibliotecaria Marta", "Bibliotecaria Lucía",
                                   "Bibliotecario Jorge", "Bibliotecario Andrés"};
  const QStringList deGuardia{"Guardia Carmen Ruiz", "Guardia Nerea Gil",   "Guardia Iker Sanz",
                              "Guardia Paula Vidal", "Guardia Álvaro Peña", "Guardia Sergio Mora",
                              "Guardia Noelia Cano", "Guardia Irene Soto",  "Guardia Hugo Rubio",
                              "Guardia Martina Paz"};
  const QStringList alumnos{
      "Ayudante 1ºA Daniela", "Ayudante 2ºB Adrián", "Ayudante 3ºC Claudia", "Ayudante 4ºA Diego",
      "Ayudante 1ºB Sara",    "Ayudante 2ºC Rubén",  "Ayudante 3ºA Alba",    "Ayudante 4ºB Óscar",
      "Ayudante 1ºC Julia",   "Ayudante 2ºA Marcos", "Ayudante 3ºB Lorena",  "Ayudante 4ºC Iván",
      "Ayudante 1ºA Aitana",  "Ayudante 2ºB Raúl",   "Ayudante 3ºC Candela", "Ayudante 4ºA Gael",
      "Ayudante 1ºB Olivia",  "Ayudante 2ºC Bruno",  "Ayudante 3ºA Vega",    "Ayudante 4ºB Izan",
      "Ayudante 1ºC Carla",   "Ayudante 2ºA Leo",    "Ayudante 3ºB Elena",   "Ayudante 4ºC Mateo"};
  // The template is taken by value, so each call fills its own copy; each password is "clave de "
  // plus the name, and any result but `Hecho` throws with the reported error.
  const auto darDeAlta = [&](perfiles::Perfil p, const QString &usuario) {
    p.usuario = usuario;
    p.clave = QStringLiteral("clave de ") + usuario;
    const perfiles::Salida s = perfiles::guardar(n, p, true, QStringLiteral("admin"));
    if (s.r != perfiles::Resultado::Hecho)
      throw std::runtime_error("no se da de alta " + usuario.toStdString() + ": " +
                               s.error.toStdString());
  };
  perfiles::Perfil todo = perfiles::nuevo();
  todo.prestar = true;
  for (const QString &u : bibliotecarios)
    darDeAlta(todo, u);
  // The lists between management (0) and help (6): a desk helper has none,
  // a teacher on duty all but maintenance (2) and tools (5).
  perfiles::Perfil guardia = perfiles::nuevo(), mostrador = perfiles::nuevo();
  // For each list l from 1 to kListas − 2, the pointer list holds `&mostrador` and either
  // `&guardia` (only when l is 2 or 5) or null, which is skipped: l = 3 clears only the desk
  // helper's items and header, while l = 2 clears both.
  for (int l = 1; l < perfiles::kListas - 1; ++l)
    for (perfiles::Perfil *p : {&mostrador, l == 2 || l == 5 ? &guardia : nullptr})
      if (p) {
        p->items[size_t(l)].fill(false);
        p->cabeceras[size_t(l)] = false;
      }
  mostrador.prestar = true;
  for (const QString &u : deGuardia)
    darDeAlta(guardia, u);
  for (const QString &u : alumnos)
    darDeAlta(mostrador, u);
  // The fourth and twelfth helpers are deleted, leaving 36 of the 38 profiles saved above.
  for (const QString &u : {alumnos.at(3), alumnos.at(11)})
    if (perfiles::eliminar(n, u).r != perfiles::Resultado::Hecho)
      throw std::runtime_error("no se da de baja " + u.toStdString());
  contrasena::usarCosteMinimo(false);
}

} // namespace

void hacerBibliotecas(const QString &carpeta) {
  // The databases are closed before copying, so the caller must reopen them before using the core
  // again.
  const auto guardar = [&](Nucleo &n, Biblioteca b) {
    n.CerrarBasesDatos();
    const QString destino = QDir(carpeta).filePath(nombre(b));
    copiarCarpeta(n.carpeta(), destino);
    guardarSales(destino);
  };
  // Both new libraries are made with `demo` off; idioma 1 gives `Nueva` and 2 gives
  // `NuevaCatalana`.
  for (const int idioma : {1, 2}) {
    prueba::OpcionesApp o;
    o.demo = false;
    o.idioma = idioma;
    prueba::NucleoTemporal n(o);
    guardarRaicesDe(n.app());
    guardar(n.app(), idioma == 1 ? Biblioteca::Nueva : Biblioteca::NuevaCatalana);
  }
  {
    prueba::OpcionesApp o;
    o.idioma = 2;
    prueba::NucleoTemporal n(o);
    usarComoUnCentro(n.app());
    guardarRaicesDe(n.app());
    guardar(n.app(), Biblioteca::Catalana);
  }
  prueba::NucleoTemporal n;
  usarComoUnCentro(n.app());
  guardarRaicesDe(n.app());
  // The schema number is read before compaction so it can be written back afterwards.
  const qint64 numero = n->conexion().escalar("PRAGMA main.schema_version").toLongLong();
  guardar(n.app(), Biblioteca::Usada);
  n->AbrirBasesDatos();
  n->CompactarBiblioteca();
  n->CerrarBasesDatos();
  // A separate connection sets main's schema number back, closes, reopens, and stores roots for
  // main only before the compacted copy is saved.
  db::Conexion c;
  const db::Claves &k = n->instalacion.claves;
  c.abrir(n->ruta("QNT.MDB"), k.principal, n->ruta("usuarios.mdb"), k.usuarios);
  c.Execute(QStringLiteral("PRAGMA main.schema_version = %1").arg(numero));
  c.cerrar();
  c.abrir(n->ruta("QNT.MDB"), k.principal, n->ruta("usuarios.mdb"), k.usuarios);
  db::guardarRaices(c, QStringLiteral("main"), n->ruta("QNT.MDB"), k.principal);
  c.cerrar();
  guardar(n.app(), Biblioteca::Compactada);
  // `Equipo` starts from the compacted state: reopened, then the team is added.
  n->AbrirBasesDatos();
  darDeAltaAlEquipo(n.app());
  guardarRaicesDe(n.app());
  guardar(n.app(), Biblioteca::Equipo);
}

db::Claves clavesDe(const QString &carpeta) {
  return Instalacion::leer(carpeta).claves;
}

namespace {

// Every page below `raiz` that a table's or an index's tree reaches.
void recorrer(db::paginas::Lector &l, int raiz, int paginas, QSet<int> &vistas, QSet<int> &arbol,
              QList<int> *interiores) {
  // Iterative depth-first walk with an explicit stack; pages outside 1..paginas or already in
  // `vistas` are skipped. `vistas` is shared across calls, so a page is claimed by the first tree
  // that reaches it. Only interior pages push their children; leaves are recorded but not followed
  // further.
  QList<int> pendientes{raiz};
  while (!pendientes.isEmpty()) {
    const int p = pendientes.takeLast();
    if (p < 1 || p > paginas || vistas.contains(p))
      continue;
    vistas.insert(p);
    arbol.insert(p);
    const db::paginas::Pagina g = l.leer(p);
    if (g.clase == db::paginas::Clase::InteriorTabla ||
        g.clase == db::paginas::Clase::InteriorIndice) {
      if (interiores)
        *interiores << p;
      for (qint64 h : g.hijas)
        pendientes << int(h);
    }
  }
}

} // namespace

Analisis analizar(const QString &carpeta, Archivo archivo, const db::Claves &k) {
  Analisis a;
  const QString principal = QDir(carpeta).filePath("QNT.MDB"),
                usuarios = QDir(carpeta).filePath("usuarios.mdb");
  a.ruta = QDir(carpeta).filePath(nombre(archivo));
  const QString esquema = esquemaDe(archivo);
  a.bytes = QFileInfo(a.ruta).size();
  // Integer division drops any partial trailing page.
  a.paginas = int(a.bytes / kPagina);
  struct Objeto {
    QString tipo, nombre, tabla;
    int raiz;
  };
  QList<Objeto> objetos;
  QStringList legibles; // the indexes a read goes through
  {
    db::Conexion c;
    c.abrir(principal, k.principal, usuarios, k.usuarios);
    a.numeroEsquema =
        c.escalar(QStringLiteral("PRAGMA %1.schema_version").arg(esquema)).toLongLong();
    a.tablas = prueba::tablasPrincipales(c, esquema);
    a.objetos = prueba::objetos(c, esquema);
    a.antes = prueba::filas(c, a.tablas, esquema);
    // sqlite_sequence exists only once some table uses automatic numbering, so its presence is
    // checked before it is read.
    if (!c.consulta(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = 'sqlite_sequence'")
                        .arg(esquema))
             .Eof())
      for (const QVariantList &f :
           c.consulta(QStringLiteral("SELECT name, seq FROM %1.sqlite_sequence").arg(esquema))
               .todas())
        a.secuencias.insert(f.value(0).toString(), f.value(1).toLongLong());
    // Objects with rootpage 0 (views, triggers) own no tree and are left out.
    for (const QVariantList &f :
         c.consulta(QStringLiteral("SELECT type, name, tbl_name, rootpage FROM %1.sqlite_master")
                        .arg(esquema))
             .todas())
      if (f.value(3).toInt() > 0)
        objetos << Objeto{f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                          f.value(3).toInt()};
    // Only an index a read can go through whole (a partial one cannot be
    // asked for every row) tells whose a page is.
    for (const Objeto &o : std::as_const(objetos)) {
      if (o.tipo != QLatin1String("index"))
        continue;
      // An index counts as readable if a full scan through INDEXED BY succeeds; a `db::Error`,
      // such as an index the planner cannot use for every row, leaves it out.
      try {
        c.consulta(QStringLiteral("SELECT * FROM %1.\"%2\" INDEXED BY \"%3\"")
                       .arg(esquema, o.tabla, o.nombre))
            .todas();
        legibles << o.nombre;
      } catch (const db::Error &) {
      }
    }
    c.cerrar();
  }
  // The reader uses the key of the file being analysed.
  db::paginas::Lector l(a.ruta, archivo == Archivo::Principal ? k.principal : k.usuarios, kPagina);
  if (!l.abierto())
    throw std::runtime_error("el lector de páginas no abre " + a.ruta.toStdString());
  QSet<int> vistas;
  QList<int> interiores;
  // Page 1 is sqlite_master's root; its tree goes into `a.esquema` and marks `vistas` first, so no
  // table claims those pages.
  recorrer(l, 1, a.paginas, vistas, a.esquema, &interiores);
  for (int p : a.esquema)
    a.queEs.insert(p, p == 1 ? QStringLiteral("primera página, raíz del esquema")
                             : QStringLiteral("página del esquema"));
  // `notables` collects page 1, the schema pages, each root and every interior page; it is sorted
  // and deduplicated at the end.
  a.notables << 1 << a.esquema.values();
  for (const Objeto &o : objetos) {
    QSet<int> arbol;
    recorrer(l, o.raiz, a.paginas, vistas, arbol, &interiores);
    const bool tabla = o.tipo == QLatin1String("table");
    (tabla ? a.paginasDe : a.indicesDe)[o.tabla] += arbol;
    if (tabla) {
      a.raices.insert(o.nombre, o.raiz);
      // Only table leaves with a nonnegative cell count are recorded.
      for (int p : arbol)
        if (const db::paginas::Pagina g = l.leer(p);
            g.clase == db::paginas::Clase::HojaTabla && g.celdas >= 0)
          a.filasEnHoja.insert(p, g.celdas);
    }
    for (int p : arbol)
      a.queEs.insert(p, (p == o.raiz ? QStringLiteral("raíz de ") : QStringLiteral("página de ")) +
                            (tabla ? o.nombre : QStringLiteral("el índice ") + o.nombre));
    a.notables << o.raiz;
  }
  a.notables << interiores;
  bool entera = false;
  for (qint64 p : l.libres(entera)) {
    a.libres.insert(int(p));
    a.queEs.insert(int(p), QStringLiteral("libre"));
  }
  // The pages no tree reaches and the free list does not hold carry long
  // values: each is broken in a copy to learn whose they are.
  for (int p = 1; p <= a.paginas; ++p) {
    // Each remaining page costs a fresh copy of both files and a reopen; a page whose flipped byte
    // makes no read fail stays unlabelled.
    if (vistas.contains(p) || a.libres.contains(p))
      continue;
    prueba::CarpetaTemporal d;
    const QString pr = d.archivo("QNT.MDB"), us = d.archivo("usuarios.mdb");
    QFile::copy(principal, pr);
    QFile::copy(usuarios, us);
    {
      QFile f(archivo == Archivo::Principal ? pr : us);
      if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("no se abre una copia");
      // Bit 0x08 of byte 500 inside the page is flipped in the copy; page 7 puts it at offset 6 ×
      // 1024 + 500 = 6644.
      f.seek(qint64(p - 1) * kPagina + 500);
      char c = 0;
      f.getChar(&c);
      f.seek(qint64(p - 1) * kPagina + 500);
      f.putChar(char(c ^ 0x08));
    }
    db::Conexion c;
    QString de;
    // If the copy will not open or its sqlite_master cannot be read, the page is counted as part
    // of the schema.
    try {
      c.abrir(pr, k.principal, us, k.usuarios);
      c.consulta(QStringLiteral("SELECT * FROM %1.sqlite_master").arg(esquema)).todas();
    } catch (const db::Error &) {
      a.esquema.insert(p);
      a.queEs.insert(p, QStringLiteral("continuación de una definición"));
      continue;
    }
    // Tables are tried in order, and the first whose full read fails claims the page.
    for (const QString &t : std::as_const(a.tablas)) {
      try {
        c.consulta(QStringLiteral("SELECT * FROM %1.\"%2\"").arg(esquema, t)).todas();
      } catch (const db::Error &) {
        a.paginasDe[t].insert(p);
        a.queEs.insert(p, QStringLiteral("continuación de una fila de ") + t);
        de = t;
        break;
      }
    }
    // Readable indexes are tried only when no table read failed.
    if (!de.isEmpty())
      continue;
    for (const Objeto &o : objetos) {
      if (!legibles.contains(o.nombre))
        continue;
      try {
        c.consulta(QStringLiteral("SELECT * FROM %1.\"%2\" INDEXED BY \"%3\"")
                       .arg(esquema, o.tabla, o.nombre))
            .todas();
      } catch (const db::Error &) {
        a.indicesDe[o.tabla].insert(p);
        a.queEs.insert(p, QStringLiteral("continuación de una entrada del índice ") + o.nombre);
        break;
      }
    }
  }
  // `std::unique` only merges adjacent repeats, hence the sort first.
  std::sort(a.notables.begin(), a.notables.end());
  a.notables.erase(std::unique(a.notables.begin(), a.notables.end()), a.notables.end());
  return a;
}

} // namespace campana

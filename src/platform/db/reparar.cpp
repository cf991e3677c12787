// The repair of a library file, from its two ways in to its report: at the
// start, `repararArchivo`, on the file closed, whose first page may not read
// (then mended through a stand-in first page, primera_pagina.cpp); from the
// menu and by the schedule, `reparar`, on the connection open on it. Then one
// way: a file cut short is read through a copy made whole; the engine's check
// says what is damaged; the folder is shown to have room for the copies
// (limites.cpp); a schema with a damaged page is read through a stand-in of
// its definitions (primera_pagina.cpp); and one rebuild (reparacion.cpp)
// copies what reads, looks for the rest among the pages (recuperacion.cpp)
// and puts the rebuilt file in the damaged one's place, which it keeps.
#include "platform/db/avance.h"
#include "platform/db/consulta.h"
#include "platform/db/interno.h"
#include "platform/db/mantenimiento.h"
#include "platform/db/mantenimiento_interno.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace db {

using namespace interno;

namespace {

// What the engine's check says of the main file; empty when it is whole.
// Its first answer is the check of every page's tree, which past a damaged
// page names each page no readable tree holds: the rows of a lost tree are
// looked for there. `entero`: that answer came whole, with every error (the
// check then goes on to each table's rows, and may stop at a damaged page).
QStringList comprobar(Conexion &c, bool &entero) {
  QStringList problemas;
  avanzar({QStringLiteral("comprobando")});
  AvanceEnSentencias avance(c);
  entero = false;
  try {
    for (Consulta q = c.consulta(QStringLiteral("PRAGMA main.integrity_check(%1)")
                                     .arg(std::numeric_limits<int>::max()));
         !q.Eof(); q.MoveNext()) {
      const QString linea = q.campo(0).toString();
      if (linea != QLatin1String("ok"))
        problemas << linea;
      entero = true;
    }
  } catch (const Error &e) {
    // The check itself stops at a page it cannot read: that is damage too.
    problemas << interno::texto(e);
  }
  return problemas;
}

// Whether every row of the file's schema reads.
bool esquemaEntero(Conexion &c) {
  try {
    for (Consulta q = c.consulta(
             QStringLiteral("SELECT type, name, tbl_name, rootpage, sql FROM main.sqlite_master"));
         !q.Eof(); q.MoveNext()) {
    }
    return true;
  } catch (const Error &) {
    return false;
  }
}

// The pages the check found that no readable tree holds.
QList<qint64> paginasSinUso(const QStringList &problemas) {
  static const QRegularExpression kSinUso(QStringLiteral("^Page (\\d+)(?: is|:) never used$"),
                                          QRegularExpression::MultilineOption);
  QList<qint64> paginas;
  for (const QString &l : problemas)
    for (auto it = kSinUso.globalMatch(l); it.hasNext();)
      paginas << it.next().captured(1).toLongLong();
  return paginas;
}

// What a repair is asked beyond the file `c` is open on.
struct Encargo {
  QString destino; // the file the rebuilt one replaces; empty: that same file
  // A damaged page among the definitions may be mended through a stand-in
  // (repararConEsquemaNuevo); a repair already on one does not make another.
  bool esquemaNuevo = true;
  QStringList problemas; // damage found already, which the engine's check does not see
  // The room for the repair's copies is to be looked at once damage is found
  // (comprobarSitio); a repair already within one has.
  bool sitio = true;
};

Reparacion repararEn(Conexion &c, const Claves &k, const Observador &obs, const Enlazador &enlazar,
                     const QList<Definicion> &esquema, const Aceptacion &aceptar,
                     const Encargo &encargo);

// The whole pages of `origen` copied to `copia`: how many, -1 where they
// could not be.
qint64 paginasEnteras(const QString &origen, const QString &copia, qint64 pagina) {
  borrarConDiario(copia);
  QFile de(origen), a(copia);
  if (!de.open(QIODevice::ReadOnly) || !a.open(QIODevice::WriteOnly))
    return -1;
  const qint64 enteras = de.size() / pagina * pagina;
  const qint64 tanda = std::max<qint64>(1, (1 << 20) / pagina) * pagina;
  while (a.pos() < enteras) {
    const QByteArray b = de.read(std::min(tanda, enteras - a.pos()));
    if (b.isEmpty() || a.write(b) != b.size())
      return -1;
  }
  return a.flush() ? enteras / pagina : -1;
}

// A file cut short (interno::cortado): the engine gives the pages past its
// end as zeros without reading them, so a long text whose last page was lost
// was copied cut, and a file whose lost pages held nothing was found whole
// and stayed cut, refused at every start. The file is read from a copy made
// whole, the pages it lost a hole that reads as damaged pages and takes no
// disk (Hueco): a row that needs one is lost and counted, and the file is
// rebuilt. The
// copy is gone afterwards; `c` is open again on the file as it was where
// nothing was rebuilt.
Reparacion repararCortado(Conexion &c, const Claves &k, const Observador &obs,
                          const Enlazador &enlazar, const QList<Definicion> &esquema,
                          const Aceptacion &aceptar, Encargo encargo) {
  const QString fuente = c.rutaPrincipal(), usuarios = c.rutaUsuarios();
  const qint64 pagina = c.escalar(QStringLiteral("PRAGMA main.page_size")).toLongLong();
  const qint64 paginas = c.escalar(QStringLiteral("PRAGMA main.page_count")).toLongLong();
  const qint64 bytes = QFileInfo(fuente).size();
  encargo.problemas << QStringLiteral("File is %1 bytes, %2 pages of %3 counted")
                           .arg(bytes)
                           .arg(paginas)
                           .arg(pagina);
  if (encargo.destino.isEmpty())
    encargo.destino = fuente;
  // Its first page reads (the count above is its header's): this asks the
  // header again, not every page.
  const qint64 permitidas = paginasPermitidas(fuente, k.principal);
  if (encargo.sitio)
    comprobarSitio(fuente, permitidas);
  encargo.sitio = false;
  c.cerrar();
  struct Borrar {
    QString ruta;
    ~Borrar() { borrarConDiario(ruta); }
  } copia{copiaCompleta(fuente)};
  auto comoEstaba = [&] {
    c.abrir(fuente, k.principal, usuarios, k.usuarios, Conexion::Apertura::ParaReparar);
  };
  const qint64 enteras = paginasEnteras(fuente, copia.ruta, pagina);
  if (enteras < 0) {
    comoEstaba();
    throw ErrorMantenimiento(SQLITE_IOERR, ErrorMantenimiento::CopiaNoGuardada, {copia.ruta},
                             QStringLiteral("No se puede guardar la copia %1").arg(copia.ruta));
  }
  // As long as its header says it was, never longer: the header's count is
  // read from its first page, which reads. The page cut through is lost.
  const Hueco hueco(copia.ruta, enteras,
                    std::max(std::min(paginas, permitidas), (bytes + pagina - 1) / pagina),
                    int(pagina));
  c.abrir(copia.ruta, k.principal, usuarios, k.usuarios, Conexion::Apertura::ParaReparar);
  Reparacion r = repararEn(c, k, obs, enlazar, esquema, aceptar, encargo);
  if (!r.reconstruida)
    comoEstaba();
  return r;
}

Reparacion repararEn(Conexion &c, const Claves &k, const Observador &obs, const Enlazador &enlazar,
                     const QList<Definicion> &esquema, const Aceptacion &aceptar,
                     const Encargo &encargo) {
  if (cortado(c.nativa(), "main"))
    return repararCortado(c, k, obs, enlazar, esquema, aceptar, encargo);
  Reparacion r;
  paso(obs, "comprobando");
  bool entero = false;
  r.problemas = encargo.problemas + comprobar(c, entero);
  if (r.problemas.isEmpty()) {
    olvidarDano(c.rutaPrincipal());
    return r;
  }
  if (encargo.sitio)
    comprobarSitio(c.rutaPrincipal(), paginasPermitidas(c.rutaPrincipal(), k.principal));
  // A damaged page among the definitions: the engine's schema stops at it,
  // and the tables defined past it would be looked for by the shape of their
  // rows through that same broken tree. The definitions that read are taken
  // into a new one first, whatever page they stand on.
  if (encargo.esquemaNuevo && !esquemaEntero(c)) {
    Reparacion n = repararConEsquemaNuevo(c, k, obs, enlazar, esquema, aceptar, encargo.destino);
    if (n.reconstruida)
      return n;
  }
  const std::optional<QList<qint64>> sinUso =
      entero ? std::optional(paginasSinUso(r.problemas)) : std::nullopt;
  return reconstruir(c, k, obs, enlazar, esquema, aceptar, encargo.destino, std::move(r), sinUso);
}

} // namespace

Reparacion reparar(Conexion &c, const Claves &k, const Observador &obs, const Enlazador &enlazar,
                   const QList<Definicion> &esquema, const Aceptacion &aceptar,
                   const QString &destino) {
  // Called on a stand-in of the file (`destino`), by a repair that has looked
  // at the room for its copies already. The file is damaged whatever the
  // stand-in's check finds: that of a file cut inside its first page is a
  // new first page alone, which checks whole, and the cut file was left.
  QStringList problemas;
  if (!destino.isEmpty())
    problemas << QStringLiteral("%1 read through a stand-in").arg(destino);
  return repararEn(c, k, obs, enlazar, esquema, aceptar,
                   {destino, destino.isEmpty(), problemas, destino.isEmpty()});
}

Reparacion repararArchivo(Conexion &c, const QString &principal, const QString &usuarios,
                          const Claves &k, const EsquemaDe &esquema, qint64 version,
                          const Observador &obs, const Aceptacion &aceptar) {
  const bool cortada = cortadaEnSuPrimeraPagina(principal);
  if (!cortada &&
      (examinar(principal, k.principal, {}, c.comoEsperar()) != EstadoArchivo::ClaveIncorrecta ||
       !primeraPaginaDanada(principal, k.principal, k.salPrincipal))) {
    c.abrir(principal, k.principal, usuarios, k.usuarios, Conexion::Apertura::ParaReparar);
    return reparar(c, k, obs, {}, esquema(c), aceptar);
  }
  return repararConPrimeraNueva(c, principal, usuarios, k, esquema, version, obs, aceptar, cortada);
}

} // namespace db

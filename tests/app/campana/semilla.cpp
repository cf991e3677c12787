#include "semilla.h"

#include "app/contrasenas.h"
#include "app/instalacion.h"
#include "app/nucleo.h"
#include "danos.h"
#include "data/datos.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento_interno.h"
#include "support/biblioteca_usada.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

namespace campana {

namespace {

constexpr int kPagina = 1024;

// What one repair of a damaged copy gave.
struct Resultado {
  bool leidaEntera = false;     // the start found no damage and opened it as it is
  std::optional<QString> error; // the repair, or a step after it, failed
  std::optional<db::ErrorMantenimiento::Motivo> motivo; // of a refusal of the repair's own
  bool noSeAbre = false; // the start found no damage, and the file does not open
  db::Reparacion r;
  QHash<QString, QStringList> despues;
  QStringList objetos;
  QString integridad;
  QHash<QString, qint64> secuencias;
  QHash<QString, qint64> mayores; // the largest each file of the folder was seen
  QStringList archivos;           // the folder once done
  QByteArray archivoTras;         // the damaged file's bytes once done
  // The rules of what the repair leaves for the next start, each broken one
  // with what it found (key, text).
  QList<std::pair<QString, QString>> despuesDe;
};

// The bytes of a regular file; none of a link, a pipe or a folder.
QByteArray contenido(const QString &ruta) {
  const QFileInfo i(ruta);
  if (!i.isFile() || i.isSymLink())
    return {};
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void medir(const QString &carpeta, QHash<QString, qint64> &mayores) {
  for (const QFileInfo &f : QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden))
    mayores[f.fileName()] = std::max(mayores.value(f.fileName()), f.size());
}

QString textoDe(const std::exception &e) {
  return textos_error::delMotor(e);
}

// The copy in `carpeta` repaired as the start repairs it: the users file
// through datos::repararUsuarios, the catalogue through Nucleo::RepararAlEmpezar,
// each only where the start's own examination finds it damaged.
Resultado reparar(const Plan &plan, const QString &carpeta) {
  Resultado res;
  Nucleo n(carpeta);
  n.instalacion = Instalacion::leer(carpeta);
  n.ajustes = Ajustes::porDefecto(1);
  // As the start reads them: the lists a repair fills again are in its language.
  archivos::leerDatos(n.ruta(archivos::kDatos), n.ajustes);
  const db::Claves &k = n.instalacion.claves;
  const QString p = n.ruta("QNT.MDB"), u = n.ruta("usuarios.mdb");
  const QString esquema = esquemaDe(plan.archivo);
  const db::Observador obs = [&](const char *) { medir(carpeta, res.mayores); };
  medir(carpeta, res.mayores);
  db::Conexion propia;
  db::Conexion *c = &n.conexion();
  try {
    if (plan.archivo == Archivo::Principal) {
      const bool danada =
          db::cortadaEnSuPrimeraPagina(p) ||
          db::examinarEntero(p, k.principal, k.salPrincipal) == db::EstadoArchivo::Danado;
      bool reparar = danada;
      if (!danada) {
        // A file the examination finds whole is opened; one that fails to
        // open from damage is repaired then.
        try {
          n.conexion().abrir(p, k.principal, u, k.usuarios);
          prueba::tablasPrincipales(n.conexion());
          res.leidaEntera = true;
        } catch (const db::Error &e) {
          n.CerrarBasesDatos();
          if (!db::vieneDeDano(e, p, k.principal, k.salPrincipal))
            throw;
          reparar = true;
        }
      }
      if (reparar)
        res.r = n.RepararAlEmpezar(obs);
    } else {
      c = &propia;
      if (!db::usuariosDanados(u, k.usuarios, k.salUsuarios)) {
        res.leidaEntera = true;
      } else {
        const bool contesta = plan.contestaAdministrador;
        res.r = datos::repararUsuarios(
            u, k.usuarios, k.salUsuarios,
            [contesta]() -> std::optional<QString> {
              if (!contesta)
                return std::nullopt;
              return contrasena::hash(QStringLiteral("nueva"));
            },
            obs);
      }
      propia.abrir(p, k.principal, u, k.usuarios);
    }
    medir(carpeta, res.mayores);
    res.objetos = prueba::objetos(*c, esquema);
    const QStringList tablas = prueba::tablasPrincipales(*c, esquema);
    res.despues = prueba::filas(*c, tablas, esquema);
    res.integridad =
        c->escalar(QStringLiteral("PRAGMA %1.integrity_check").arg(esquema)).toString();
    if (!c->consulta(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = 'sqlite_sequence'")
                         .arg(esquema))
             .Eof())
      for (const QVariantList &f :
           c->consulta(QStringLiteral("SELECT name, seq FROM %1.sqlite_sequence").arg(esquema))
               .todas())
        res.secuencias.insert(f.value(0).toString(), f.value(1).toLongLong());
    // A side file that reads under the file's own number is the file's
    // own: a later repair believes it.
    const QByteArray clave = plan.archivo == Archivo::Principal ? k.principal : k.usuarios;
    const QString ruta = QDir(carpeta).filePath(nombre(plan.archivo));
    if (!res.leidaEntera) {
      const db::Raices ahora = db::raicesDe(*c, esquema);
      for (const db::Raices &j : db::leerRaices(ruta, clave))
        if (j.esquema == ahora.esquema && j.objetos != ahora.objetos)
          res.despuesDe << std::pair{
              QStringLiteral("raices-tras"),
              QStringLiteral("el archivo de raíces que queda lleva el número "
                             "de esquema del archivo reparado (%1) con "
                             "otras raíces")
                  .arg(ahora.esquema)};
    }
    // What the start finishes from the record beside the file is what the
    // repair said.
    if (plan.archivo == Archivo::Principal && res.r.reconstruida) {
      const std::optional<db::ReparacionSinDecir> dicha = db::reparacionSinDecir(p);
      if (!dicha || !dicha->revisada)
        res.despuesDe << std::pair{
            QStringLiteral("registro"),
            QStringLiteral("no queda el registro de la reparación revisada")};
      else if (dicha->reparacion.perdidasPorTabla != res.r.perdidasPorTabla ||
               dicha->reparacion.tablasPerdidas != res.r.tablasPerdidas ||
               dicha->reparacion.tablasRestauradas != res.r.tablasRestauradas ||
               dicha->reparacion.tablasCompletadas != res.r.tablasCompletadas ||
               dicha->reparacion.filasPerdidas != res.r.filasPerdidas ||
               dicha->reparacion.archivoDanado != res.r.archivoDanado)
        res.despuesDe << std::pair{QStringLiteral("registro"),
                                   QStringLiteral("el registro de la reparación no dice lo que "
                                                  "dijo el informe")};
    }
    n.CerrarBasesDatos();
    propia.cerrar();
    // The next start finds the file whole and opens it.
    const bool danadaTras =
        plan.archivo == Archivo::Principal
            ? db::examinarEntero(p, k.principal, k.salPrincipal) != db::EstadoArchivo::SinDano
            : db::usuariosDanados(u, k.usuarios, k.salUsuarios);
    if (danadaTras)
      res.despuesDe << std::pair{QStringLiteral("segundo-arranque"),
                                 QStringLiteral("el arranque siguiente no encuentra el archivo "
                                                "entero")};
    try {
      db::Conexion otra;
      otra.abrir(p, k.principal, u, k.usuarios);
      prueba::filas(otra, prueba::tablasPrincipales(otra, esquema), esquema);
    } catch (const db::Error &e) {
      res.despuesDe << std::pair{QStringLiteral("segundo-arranque"),
                                 QStringLiteral("el arranque siguiente no lo lee: ") + textoDe(e)};
    }
  } catch (const db::ErrorMantenimiento &e) {
    res.error = textoDe(e);
    res.motivo = e.motivo();
  } catch (const db::Error &e) {
    res.error = textoDe(e);
    res.noSeAbre = e.tipo() == db::Error::Tipo::NoEsBase;
  } catch (const std::exception &e) {
    res.error = textoDe(e);
  }
  n.CerrarBasesDatos();
  propia.cerrar();
  medir(carpeta, res.mayores);
  res.archivos = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
  res.archivoTras = contenido(QDir(carpeta).filePath(nombre(plan.archivo)));
  return res;
}

// The rows of `despues` that `antes` held (each once), and those it did not.
struct Cuenta {
  int propias = 0;
  QStringList ajenas;
};
Cuenta contar(const QStringList &antes, const QStringList &despues) {
  Cuenta c;
  QHash<QString, int> quedan;
  for (const QString &f : antes)
    ++quedan[f];
  for (const QString &f : despues) {
    if (quedan.value(f) > 0) {
      --quedan[f];
      ++c.propias;
    } else {
      c.ajenas << f;
    }
  }
  return c;
}

QString fila(const QString &f) {
  QString t = f;
  t.replace(QChar(0x1f), QLatin1Char('|'));
  return t.size() > 100 ? t.left(100) + QStringLiteral("…") : t;
}

class Revision {
public:
  Revision(QTextStream &salida) : salida_(salida) {}
  void fallo(const QString &clave, const QString &texto) {
    salida_ << "FALLO " << clave << ": " << texto << "\n";
    ++fallos_;
  }
  int fallos() const { return fallos_; }

private:
  QTextStream &salida_;
  int fallos_ = 0;
};

// Whether the report names `tabla` as having lost rows, and with what.
std::optional<int> dicha(const db::Reparacion &r, const QString &tabla) {
  if (r.perdidasPorTabla.contains(tabla))
    return r.perdidasPorTabla.value(tabla);
  if (r.tablasPerdidas.contains(tabla))
    return db::Reparacion::kFilasSinContar;
  return std::nullopt;
}

QString numero(int n) {
  return n == db::Reparacion::kFilasSinContar ? QStringLiteral("número desconocido")
                                              : QString::number(n);
}

} // namespace

int ejecutarSemilla(const QString &bibliotecas, quint64 semilla, bool detalle,
                    QTextStream &salida) {
  QElapsedTimer reloj;
  reloj.start();
  Plan plan = elegir(semilla);
  const QString origen = QDir(bibliotecas).filePath(nombre(plan.biblioteca));
  const db::Claves claves = clavesDe(origen);
  const Analisis a = analizar(origen, plan.archivo, claves);
  generar(plan, a);
  const auto copiar = [&](const QTemporaryDir &d) {
    for (const QFileInfo &f : QDir(origen).entryInfoList(QDir::Files))
      QFile::copy(f.filePath(), QDir(d.path()).filePath(f.fileName()));
  };
  QTemporaryDir d;
  copiar(d);
  const QStringList dicho = aplicar(plan, a, d.path(), bibliotecas);
  const QString ruta = QDir(d.path()).filePath(nombre(plan.archivo));
  const QString raices = db::archivoDeRaices(ruta);
  const QByteArray danado = contenido(ruta), original = contenido(a.ruta);
  const bool raicesIntactas = QFileInfo(raices).isFile() && !QFileInfo(raices).isSymLink() &&
                              contenido(raices) == contenido(db::archivoDeRaices(a.ruta));
  // The side file as the damage left it is the damage's, not the repair's.
  const qint64 raicesDanadas = QFileInfo(raices).isFile() ? QFileInfo(raices).size() : 0;
  salida << "semilla " << semilla << ": " << nombre(plan.archivo) << " de la biblioteca "
         << nombre(plan.biblioteca) << " (" << a.paginas << " páginas)";
  if (plan.archivo == Archivo::Usuarios)
    salida << (plan.contestaAdministrador ? ", se da un Administrador nuevo si hace falta"
                                          : ", no se da ningún Administrador nuevo");
  salida << "\n";
  for (const QString &l : dicho)
    salida << "  " << l << "\n";
  salida << "CLASES " << clases(plan) << "\n";

  // The pages the damage changed, those past a cut included.
  QSet<int> tocadas;
  for (int p = 1; p <= a.paginas; ++p) {
    const qint64 desde = qint64(p - 1) * kPagina;
    if (desde + kPagina > danado.size() ||
        danado.mid(desde, kPagina) != original.mid(desde, kPagina))
      tocadas.insert(p);
  }
  const bool esquemaTocado = !(tocadas & a.esquema).isEmpty();
  const auto tocada = [&](const QString &t) {
    return esquemaTocado || !(tocadas & a.paginasDe.value(t)).isEmpty();
  };
  if (detalle) {
    QList<int> l = tocadas.values();
    std::sort(l.begin(), l.end());
    QStringList t;
    for (int p : l)
      t << QString::number(p);
    salida << "  páginas cambiadas: " << t.join(QLatin1String(" ")) << "; el esquema en "
           << a.esquema.size() << "\n";
  }
  // Said before the repair: a seed whose repair is killed is still told.
  salida.flush();

  Revision rev(salida);
  const Resultado res = reparar(plan, d.path());
  const db::Reparacion &r = res.r;
  if (detalle) {
    QStringList perdidas;
    for (auto it = r.perdidasPorTabla.cbegin(); it != r.perdidasPorTabla.cend(); ++it)
      perdidas << it.key() + QLatin1Char('=') + numero(it.value());
    salida << "  informe: " << (res.leidaEntera ? "sin daño visible, abierta como está; " : "")
           << "perdidas " << perdidas.join(QLatin1String(", ")) << "; sin encontrar "
           << r.tablasPerdidas.join(QLatin1String(", ")) << "; restauradas "
           << r.tablasRestauradas.join(QLatin1String(", ")) << "; completadas "
           << r.tablasCompletadas.join(QLatin1String(", ")) << "; dañadas "
           << r.tablasDanadas.join(QLatin1String(", ")) << "; copia "
           << QFileInfo(r.archivoDanado).fileName() << "\n";
  }

  // No file of the folder grows past what the damaged file and the roots a
  // whole side file names account for (or the count a whole first page
  // gives), nor past the file as it was; but for
  // the definitions a stand-in puts back past its end, which the program's
  // own schema bounds (twice the pages it took in the file: written anew,
  // they are not packed as they were). CAMPANA_COTA_ESTRICTA=1 allows them
  // nothing.
  {
    qint64 cota = danado.size();
    if (raicesIntactas)
      for (const db::Raices &j : db::leerRaices(
               a.ruta, plan.archivo == Archivo::Principal ? claves.principal : claves.usuarios))
        for (const db::Raices::Objeto &o : j.objetos)
          cota = std::max(cota, o.raiz * kPagina);
    if (!tocadas.contains(1))
      cota = original.size();
    cota = std::min<qint64>(cota, original.size());
    const bool estricta = qEnvironmentVariableIntValue("CAMPANA_COTA_ESTRICTA") == 1;
    const qint64 holgura = estricta ? 0 : 2 * a.esquema.size() * kPagina;
    // The rebuilt file (a schema anew and the lists as shipped, where
    // nothing of the file's own reads) is held to the file as it was.
    const QString nueva = QFileInfo(db::interno::archivoNuevo(ruta)).fileName();
    const QStringList reconstruidas{nombre(plan.archivo), nombre(plan.archivo) + "-journal", nueva,
                                    nueva + "-journal"};
    for (auto it = res.mayores.cbegin(); it != res.mayores.cend(); ++it)
      if (it.key().startsWith(nombre(plan.archivo)) &&
          it.value() > (reconstruidas.contains(it.key()) ? original.size() : cota) + holgura &&
          (it.key() != QFileInfo(raices).fileName() || it.value() > raicesDanadas))
        rev.fallo(QStringLiteral("cota"),
                  QStringLiteral("%1 llegó a %2 bytes, %3 páginas más que los %4 del dañado y "
                                 "las raíces")
                      .arg(it.key())
                      .arg(it.value())
                      .arg((it.value() - cota + kPagina - 1) / kPagina)
                      .arg(cota));
  }

  // Nothing is left in the folder but the library's files, the damaged copy
  // and the repair's record.
  {
    QStringList permitidos = QDir(origen).entryList(QDir::Files | QDir::Hidden);
    permitidos << QFileInfo(r.archivoDanado).fileName()
               << QFileInfo(db::registroDeReparacion(ruta)).fileName();
    for (const QString &f : res.archivos)
      if (!permitidos.contains(f))
        rev.fallo(QStringLiteral("restos"), QStringLiteral("queda %1 en la carpeta").arg(f));
  }

  if (res.error) {
    // A users file with no user left and no new Administrador given, or a
    // file of which nothing reads, stays as it was.
    bool todasTocadas = true;
    for (const QString &t : a.tablas)
      if (!a.antes.value(t).isEmpty() && t != QLatin1String("PLEGADOS") && !tocada(t))
        todasTocadas = false;
    const bool rehusada =
        (res.motivo == db::ErrorMantenimiento::TablasSinRecuperar &&
         plan.archivo == Archivo::Usuarios && !plan.contestaAdministrador) ||
        ((res.motivo == db::ErrorMantenimiento::NadaLegible || res.noSeAbre) && todasTocadas);
    if (detalle || !rehusada)
      salida << "  la reparación no se hizo: " << *res.error << "\n";
    if (!rehusada)
      rev.fallo(QStringLiteral("error"), QStringLiteral("la reparación falló: ") + *res.error);
    if (res.archivoTras != danado)
      rev.fallo(QStringLiteral("cambiado-sin-reparar"),
                QStringLiteral("la reparación falló y el archivo ya no es el dañado"));
    salida << "TIEMPO " << reloj.elapsed() << "\n";
    return rev.fallos() > 0 ? 1 : 0;
  }

  if (!res.leidaEntera) {
    if (r.archivoDanado.isEmpty() || !QFile::exists(r.archivoDanado))
      rev.fallo(QStringLiteral("copia-danada"), QStringLiteral("no se guardó el archivo dañado"));
    else if (contenido(r.archivoDanado) != danado)
      rev.fallo(QStringLiteral("copia-danada"),
                QStringLiteral("la copia %1 no es el archivo dañado byte a byte")
                    .arg(QFileInfo(r.archivoDanado).fileName()));
  }
  for (const auto &[clave, texto] : res.despuesDe)
    rev.fallo(clave, texto);
  if (res.integridad != QLatin1String("ok"))
    rev.fallo(QStringLiteral("integridad"), QStringLiteral("integrity_check: ") + res.integridad);
  if (res.objetos != a.objetos) {
    QStringList sobran, faltan;
    for (const QString &o : res.objetos)
      if (!a.objetos.contains(o))
        sobran << o;
    for (const QString &o : a.objetos)
      if (!res.objetos.contains(o))
        faltan << o;
    rev.fallo(QStringLiteral("esquema"),
              QStringLiteral("objetos que no define el programa: %1; "
                             "que faltan: %2")
                  .arg(sobran.join(QLatin1String(", ")), faltan.join(QLatin1String(", "))));
  }
  for (const QStringList &nombradas :
       {r.tablasDanadas, r.tablasPerdidas, r.tablasRecuperadas, r.tablasRestauradas,
        r.tablasCompletadas, QStringList(r.perdidasPorTabla.keys())})
    for (const QString &t : nombradas)
      if (!a.tablas.contains(t))
        rev.fallo(QStringLiteral("informe-ajeno"),
                  QStringLiteral("el informe nombra %1, que no es del programa").arg(t));

  // The shipped lists as a new installation has them.
  std::optional<QHash<QString, QStringList>> deSerie;
  const auto enviadas = [&](const QString &t) {
    if (!deSerie) {
      const QString nueva =
          QDir(bibliotecas)
              .filePath(nombre(plan.biblioteca == Biblioteca::Catalana ? Biblioteca::NuevaCatalana
                                                                       : Biblioteca::Nueva));
      db::Conexion c;
      const db::Claves k = clavesDe(nueva);
      c.abrir(QDir(nueva).filePath("QNT.MDB"), k.principal, QDir(nueva).filePath("usuarios.mdb"),
              k.usuarios);
      deSerie = prueba::filas(c, prueba::tablasPrincipales(c));
    }
    return deSerie->value(t);
  };

  const QString usuarios = QStringLiteral("usuarios");
  bool todasContadas = true;
  qint64 suma = 0;
  for (const QString &t : res.despues.keys())
    if (!a.tablas.contains(t))
      rev.fallo(QStringLiteral("tabla-ajena"),
                QStringLiteral("%1, que el programa no define, tiene %2 filas")
                    .arg(t)
                    .arg(res.despues.value(t).size()));
  for (const QString &t : a.tablas) {
    if (t == QLatin1String("PLEGADOS"))
      continue;
    const QStringList &antes = a.antes.value(t);
    const QStringList despues = res.despues.value(t);
    if (res.leidaEntera) {
      if (despues != antes)
        rev.fallo(QStringLiteral("leida-sin-dano"),
                  QStringLiteral("%1: el archivo se abrió como entero y tiene %2 filas de sus %3")
                      .arg(t)
                      .arg(despues.size())
                      .arg(antes.size()));
      continue;
    }
    if (r.tablasRestauradas.contains(t)) {
      if (despues != enviadas(t))
        rev.fallo(QStringLiteral("restaurada-distinta"),
                  QStringLiteral("%1 se dice restaurada y no tiene las filas de serie (%2 filas; "
                                 "de serie %3)")
                      .arg(t)
                      .arg(despues.size())
                      .arg(enviadas(t).size()));
      if (!tocada(t))
        rev.fallo(QStringLiteral("entera-no-vuelve"),
                  QStringLiteral("%1, con sus páginas y las del esquema enteras, se restauró de "
                                 "serie")
                      .arg(t));
      todasContadas = false;
      continue;
    }
    Cuenta cuenta = contar(antes, despues);
    // A list filled again in part may hold shipped rows it did not hold, in
    // place of rows the school changed (or deleted, where the loss is said
    // uncounted): those are said, and are no other table's.
    int repuestas = 0;
    if (r.tablasCompletadas.contains(t)) {
      QHash<QString, int> deSerie;
      for (const QString &f : enviadas(t))
        ++deSerie[f];
      QStringList ajenas;
      for (const QString &f : std::as_const(cuenta.ajenas))
        if (deSerie.value(f) > 0) {
          --deSerie[f];
          ++repuestas;
        } else {
          ajenas << f;
        }
      cuenta.ajenas = ajenas;
      if (!tocada(t))
        rev.fallo(QStringLiteral("entera-no-vuelve"),
                  QStringLiteral("%1, con sus páginas y las del esquema enteras, se completó de "
                                 "serie")
                      .arg(t));
    }
    // The new Administrador is the repair's own row, given where no user
    // came back.
    if (plan.archivo == Archivo::Usuarios && r.administradorNuevo &&
        t.compare(usuarios, Qt::CaseInsensitive) == 0 && cuenta.ajenas.size() == 1) {
      cuenta.ajenas.clear();
      if (cuenta.propias > 0)
        rev.fallo(QStringLiteral("administrador"),
                  QStringLiteral("un Administrador nuevo, aunque volvieron %1 usuarios")
                      .arg(cuenta.propias));
    }
    if (!cuenta.ajenas.isEmpty())
      rev.fallo(QStringLiteral("fila-ajena"),
                QStringLiteral("%1 tiene %2 filas que no tenía, como %3")
                    .arg(t)
                    .arg(cuenta.ajenas.size())
                    .arg(fila(cuenta.ajenas.first())));
    const int perdidas = std::max(0, int(antes.size()) - cuenta.propias - repuestas);
    const std::optional<int> n = dicha(r, t);
    if (n && *n == db::Reparacion::kFilasSinContar)
      todasContadas = false;
    else if (n)
      suma += *n;
    if (!tocada(t)) {
      if (perdidas > 0 || n)
        rev.fallo(QStringLiteral("entera-no-vuelve"),
                  QStringLiteral("%1, con sus páginas y las del esquema enteras, perdió %2 de "
                                 "sus %3 filas%4")
                      .arg(t)
                      .arg(perdidas)
                      .arg(antes.size())
                      .arg(n ? QStringLiteral(" y se nombra con ") + numero(*n) : QString()));
      continue;
    }
    // The schema whole and every page of the table's tree but some leaves:
    // its own tree proves the rows of its whole leaves, which all come back.
    if (!esquemaTocado) {
      int enHojas = 0;
      bool soloHojas = true;
      for (int p : tocadas &a.paginasDe.value(t)) {
        const auto h = a.filasEnHoja.constFind(p);
        soloHojas = soloHojas && h != a.filasEnHoja.cend();
        if (soloHojas)
          enHojas += *h;
      }
      if (soloHojas && perdidas > enHojas)
        rev.fallo(QStringLiteral("hoja-entera-perdida"),
                  QStringLiteral("%1 perdió %2 de sus %3 filas, y sus hojas dañadas tenían %4")
                      .arg(t)
                      .arg(perdidas)
                      .arg(antes.size())
                      .arg(enHojas));
    }
    if (perdidas > 0 && !n)
      rev.fallo(QStringLiteral("perdida-sin-nombrar"),
                QStringLiteral("%1 perdió %2 de sus %3 filas y el informe no la nombra")
                    .arg(t)
                    .arg(perdidas)
                    .arg(antes.size()));
    else if (perdidas > 0 && *n != db::Reparacion::kFilasSinContar && *n != perdidas)
      rev.fallo(QStringLiteral("cuenta-inexacta"),
                QStringLiteral("%1 perdió %2 de sus %3 filas y el informe dice %4")
                    .arg(t)
                    .arg(perdidas)
                    .arg(antes.size())
                    .arg(*n));
    else if (perdidas == 0 && n && *n != db::Reparacion::kFilasSinContar)
      rev.fallo(QStringLiteral("nombrada-sin-perder"),
                QStringLiteral("%1 no perdió ninguna de sus %2 filas y el informe dice %3")
                    .arg(t)
                    .arg(antes.size())
                    .arg(*n));
    if (r.tablasPerdidas.contains(t) && cuenta.propias > 0)
      rev.fallo(QStringLiteral("perdida-con-filas"),
                QStringLiteral("%1 se dice sin encontrar y volvieron %2 de sus filas")
                    .arg(t)
                    .arg(cuenta.propias));
  }
  if (!res.leidaEntera && todasContadas && r.filasPerdidas != suma)
    rev.fallo(QStringLiteral("total"), QStringLiteral("el total de filas perdidas es %1 y las "
                                                      "tablas suman %2")
                                           .arg(r.filasPerdidas)
                                           .arg(suma));
  // An automatic number once given is never given again.
  const bool secuenciaTocada =
      !(tocadas & a.paginasDe.value(QStringLiteral("sqlite_sequence"))).isEmpty();
  if (!secuenciaTocada)
    for (auto it = a.secuencias.cbegin(); it != a.secuencias.cend(); ++it)
      if (res.secuencias.value(it.key(), 0) < it.value())
        rev.fallo(QStringLiteral("numeracion"),
                  QStringLiteral("la numeración de %1 vuelve de %2 a %3")
                      .arg(it.key())
                      .arg(it.value())
                      .arg(res.secuencias.value(it.key(), 0)));

  // A whole side file is never worse than none: the same damage repaired
  // without it gives no table more of its own rows, fewer of others' or a
  // count where it gave none.
  if (raicesIntactas && !res.leidaEntera) {
    QTemporaryDir sin;
    copiar(sin);
    const QString otra = QDir(sin.path()).filePath(nombre(plan.archivo));
    QFile::remove(otra);
    {
      QFile f(otra);
      f.open(QIODevice::WriteOnly);
      f.write(danado);
    }
    QFile::remove(db::archivoDeRaices(otra));
    const Resultado s = reparar(plan, sin.path());
    if (!s.error) {
      for (const QString &t : a.tablas) {
        if (t == QLatin1String("PLEGADOS"))
          continue;
        const Cuenta con = contar(a.antes.value(t), res.despues.value(t)),
                     sinRaices = contar(a.antes.value(t), s.despues.value(t));
        const int ajenasCon = r.tablasRestauradas.contains(t) || r.tablasCompletadas.contains(t)
                                  ? 0
                                  : int(con.ajenas.size()),
                  ajenasSin = s.r.tablasRestauradas.contains(t) ? 0 : int(sinRaices.ajenas.size());
        if (con.propias < sinRaices.propias)
          rev.fallo(QStringLiteral("peor-con-raices"),
                    QStringLiteral("%1: %2 de sus filas con el archivo de raíces, %3 sin él")
                        .arg(t)
                        .arg(con.propias)
                        .arg(sinRaices.propias));
        if (ajenasCon > ajenasSin)
          rev.fallo(QStringLiteral("peor-con-raices"),
                    QStringLiteral("%1: %2 filas ajenas con el archivo de raíces, %3 sin él")
                        .arg(t)
                        .arg(ajenasCon)
                        .arg(ajenasSin));
        const std::optional<int> nCon = dicha(r, t), nSin = dicha(s.r, t);
        if (nSin && *nSin != db::Reparacion::kFilasSinContar && nCon &&
            *nCon == db::Reparacion::kFilasSinContar)
          rev.fallo(QStringLiteral("peor-con-raices"),
                    QStringLiteral("%1: pérdida sin contar con el archivo de raíces, %2 sin él")
                        .arg(t)
                        .arg(*nSin));
      }
    } else if (detalle) {
      salida << "  sin el archivo de raíces, la reparación falló: " << *s.error << "\n";
    }
  }
  salida << "TIEMPO " << reloj.elapsed() << "\n";
  return rev.fallos() > 0 ? 1 : 0;
}

} // namespace campana

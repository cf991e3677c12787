/*
 * Turns a numeric seed into a repeatable set of damages on a copied library file and its JSON side
 * file of roots, applies them, and describes each one in Spanish for a person. elegir draws the
 * library and the file from the seed. generar then draws one to four damages into the Plan from
 * the file's Analisis and sorts them. clases names their kinds for seed tables, and aplicar
 * replays each damage from its own stored seed. Both read plan.danos, so generar must run after
 * elegir and before either of them.
 */
#include "danos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <random>
#include <stdexcept>
#include <sys/stat.h>

namespace campana {

namespace {

// Page size in bytes; page p, counted from 1, starts at byte (p-1)*1024, so page 3 starts at 2048.
constexpr int kPagina = 1024;

// A number in [0, n) from `g`.
qint64 azar(std::mt19937_64 &g, qint64 n) {
  // When n is zero or negative this returns 0 without advancing g, so later draws from g are not
  // shifted.
  return n <= 0 ? 0 : qint64(g() % quint64(n));
}

// Labels a page with what the analysis says it held, when queEs has an entry for it; otherwise the
// bare number.
QString pagina(const Analisis &a, qint64 p) {
  const QString que = a.queEs.value(int(p));
  return que.isEmpty() ? QStringLiteral("página %1").arg(p)
                       : QStringLiteral("página %1 (%2)").arg(p).arg(que);
}

// Near the end of the file this returns fewer than cuantos bytes.
QByteArray leer(QFile &f, qint64 desde, qint64 cuantos) {
  f.seek(desde);
  return f.read(cuantos);
}

// A short write throws, so a damage is never reported as done when it was only partly written.
void escribir(QFile &f, qint64 desde, const QByteArray &b) {
  f.seek(desde);
  if (f.write(b) != b.size())
    throw std::runtime_error("no se escribe el daño");
}

// The side file of roots edited as a hand would edit it: its sets changed by
// `editar`, every other field and the line before them (the keyed hash) as
// they were. A file that is not what the program writes gets one byte
// changed instead.
QString editarJuegos(const QString &ruta, const std::function<QString(QJsonArray &)> &editar) {
  // A link, a pipe or a folder in its place is no file a hand edits.
  if (QFileInfo(ruta).isSymLink() || (QFileInfo::exists(ruta) && !QFileInfo(ruta).isFile()))
    return QStringLiteral(" (no es un archivo)");
  // A file that cannot be opened for reading is left alone and reported as absent.
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly))
    return QStringLiteral(" (no había)");
  const QByteArray bytes = f.readAll();
  f.close();
  QByteArray cabecera, cuerpo = bytes;
  // Text that does not start with '{' but has a newline keeps its first line as a header and
  // parses only the rest; for "h\n{...}" the header is "h\n".
  if (!bytes.startsWith('{') && bytes.contains('\n')) {
    cabecera = bytes.left(bytes.indexOf('\n') + 1);
    cuerpo = bytes.mid(cabecera.size());
  }
  // Unparseable text gives an empty object, hence no sets, which leads to the byte-flip branch
  // below.
  QJsonObject raiz = QJsonDocument::fromJson(cuerpo).object();
  // One far larger than any set of roots (a damage before this one) gets
  // its byte too: written again as the program lays it out, it would pass
  // the bound the seed's process writes under.
  QJsonArray juegos =
      bytes.size() > (256 << 10) ? QJsonArray() : raiz.value(QStringLiteral("juegos")).toArray();
  // The file is truncated here in both branches, so each branch must write the whole content back.
  QFile g(ruta);
  if (!g.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error("no se escribe el archivo de raíces");
  if (juegos.isEmpty()) {
    // Flips the lowest bit of the middle byte; a 10-byte file gets byte 5 changed, and an empty
    // file stays empty.
    QByteArray otro = bytes;
    if (!otro.isEmpty())
      otro[otro.size() / 2] = char(otro[otro.size() / 2] ^ 0x01);
    g.write(otro);
    return QStringLiteral(" (no se lee: un byte cambiado)");
  }
  // editar changes the sets in place and returns the text that is reported.
  const QString dicho = editar(juegos);
  raiz.insert(QStringLiteral("juegos"), juegos);
  // Putting the header back in front keeps the keyed-hash line exactly as it was, while the body
  // no longer matches it.
  g.write(cabecera + QJsonDocument(raiz).toJson());
  return dicho;
}

// The same for the objects of each set.
QString editarRaices(const QString &ruta, const std::function<QString(QJsonArray &)> &editar) {
  // editar runs once per set, with the same random stream carried from one set to the next; only
  // the last set's description is returned.
  return editarJuegos(ruta, [&](QJsonArray &juegos) {
    QString dicho;
    for (qsizetype i = 0; i < juegos.size(); ++i) {
      QJsonObject j = juegos.at(i).toObject();
      QJsonArray objetos = j.value(QStringLiteral("objetos")).toArray();
      dicho = editar(objetos);
      j.insert(QStringLiteral("objetos"), objetos);
      juegos.replace(i, j);
    }
    return dicho;
  });
}

// The positions of the tables among a set's objects.
QList<qsizetype> tablasDe(const QJsonArray &objetos) {
  // Objects are arrays whose element 0 is their kind; anything that is not an array reads as an
  // empty kind and is skipped.
  QList<qsizetype> t;
  for (qsizetype i = 0; i < objetos.size(); ++i)
    if (objetos.at(i).toArray().at(0).toString() == QLatin1String("table"))
      t << i;
  return t;
}

// Element 3 of an object holds its root page and element 1 its name (used in the descriptions);
// this returns a copy with only the root changed.
QJsonArray conRaiz(const QJsonArray &o, qint64 raiz) {
  QJsonArray r = o;
  r.replace(3, raiz);
  return r;
}

// Whatever stands at `ruta`, a folder included.
void quitar(const QString &ruta) {
  // A link to a folder is removed as a link, without touching the folder it points to.
  if (QFileInfo(ruta).isDir() && !QFileInfo(ruta).isSymLink())
    QDir(ruta).removeRecursively();
  else
    QFile::remove(ruta);
}

// QFile::copy does not overwrite an existing destination, so whatever is there is removed first; a
// missing source throws.
void copiarRaicesDe(const QString &otra, const QString &ruta) {
  quitar(ruta);
  if (!QFile::copy(otra, ruta))
    throw std::runtime_error("no se copia " + otra.toStdString());
}

} // namespace

Plan elegir(quint64 semilla) {
  std::mt19937_64 g(semilla);
  Plan p;
  p.semilla = semilla;
  // Seeds from the second tranche on take this branch, so lower seeds keep the draws they always
  // gave.
  if (semilla >= kSegundaTanda) {
    // A third of the third tranche breaks the team's users file; the rest
    // is drawn as the second.
    const qint64 r = azar(g, semilla >= kTerceraTanda ? 18 : 12);
    p.biblioteca = r < 2    ? Biblioteca::Nueva
                   : r < 4  ? Biblioteca::Usada
                   : r < 7  ? Biblioteca::Compactada
                   : r < 9  ? Biblioteca::Catalana
                   : r < 10 ? Biblioteca::Usada
                   : r < 11 ? Biblioteca::Nueva
                   : r < 12 ? Biblioteca::Catalana
                            : Biblioteca::Equipo;
    // Values 9 to 17 damage the users file; for example, r=10 gives Nueva with its users file.
    if (r >= 9)
      p.archivo = Archivo::Usuarios;
    // The answer is drawn last, after the library and file, so the draws before it stay the same.
    p.contestaAdministrador = azar(g, 2) == 0;
    return p;
  }
  // The original ten-way draw is 0-1 Nueva, 2-4 Usada, 5-7 Compactada, 8 Usada users file, 9 Nueva
  // users file; the main file is the default.
  switch (azar(g, 10)) {
  case 0:
  case 1:
    p.biblioteca = Biblioteca::Nueva;
    break;
  case 2:
  case 3:
  case 4:
    p.biblioteca = Biblioteca::Usada;
    break;
  case 5:
  case 6:
  case 7:
    p.biblioteca = Biblioteca::Compactada;
    break;
  case 8:
    p.biblioteca = Biblioteca::Usada;
    p.archivo = Archivo::Usuarios;
    break;
  default:
    p.biblioteca = Biblioteca::Nueva;
    p.archivo = Archivo::Usuarios;
    break;
  }
  p.contestaAdministrador = azar(g, 2) == 0;
  return p;
}

void generar(Plan &plan, const Analisis &a) {
  // The seed is mixed into a separate stream, so the damage draws do not repeat the draws elegir
  // made.
  std::mt19937_64 g(plan.semilla * 0x9E3779B97F4A7C15ull + 0x5851F42D4C957F2Dull);
  const qint64 n = a.paginas;
  // Half the pages are drawn among those a damage most often matters on.
  const auto unaPagina = [&]() -> qint64 {
    if (azar(g, 2) == 0 && !a.notables.isEmpty()) {
      const qint64 p = a.notables.at(azar(g, a.notables.size()));
      if (p != 1)
        return p;
    }
    return 2 + azar(g, n - 1);
  };
  // Redraws uniformly until the page differs from p, so Cambio and Copia always involve two
  // distinct pages.
  const auto otraPagina = [&](qint64 p) {
    qint64 q = unaPagina();
    while (q == p)
      q = 2 + azar(g, n - 1);
    return q;
  };
  QList<Clase> deRaices{Clase::RaicesCortadas,    Clase::RaicesCambiadas,
                        Clase::RaicesDesplazadas, Clase::RaicesAzar,
                        Clase::RaicesAjenas,      Clase::RaicesAjenasConSuNumero,
                        Clase::RaicesBorradas};
  // Old roots exist only for the main file of a library that has a second layout, the
  // Usada/Compactada pair.
  if (plan.archivo == Archivo::Principal &&
      (plan.biblioteca == Biblioteca::Usada || plan.biblioteca == Biblioteca::Compactada))
    deRaices << Clase::RaicesViejas;
  if (plan.semilla >= kSegundaTanda)
    deRaices << Clase::RaicesEnlaceACero << Clase::RaicesTuberia << Clase::RaicesCarpeta
             << Clase::RaicesEnorme;
  // A plan has one to four drawn damages, plus possibly one added below.
  const int cuantos = 1 + int(azar(g, 4));
  // One plan in three makes its first damage fall on page 1.
  const bool primera = azar(g, 3) == 0;
  bool cortado = false, enPaginas = false;
  for (int i = 0; i < cuantos; ++i) {
    Dano d{Clase::Cero};
    // Each damage's seed is drawn before its kind; aplicar reseeds from it, so the bytes and bits
    // each damage picks do not depend on the damages before it.
    d.semilla = g();
    // tipo is drawn even when the first-page branch ignores it, which keeps the stream in step.
    // Buckets: <20 Cero, <40 Bits, <50 Bytes, <60 Cambio, <70 Copia, <90 side file, otherwise
    // Corte. Once a cut is drawn, later values of 90 or more become Cero, so a plan has at most
    // one cut.
    const qint64 tipo = azar(g, 100);
    if (i == 0 && primera) {
      const Clase c[] = {Clase::Cero, Clase::Bits, Clase::Bytes, Clase::Cambio, Clase::Copia};
      d.clase = c[azar(g, 5)];
      d.a = 1;
      if (d.clase == Clase::Bytes) {
        // Offset and length stay inside page 1: a=1000 allows b from 1 to 24.
        d.a = azar(g, kPagina);
        d.b = 1 + azar(g, kPagina - d.a);
      } else if (d.clase == Clase::Cambio) {
        d.b = otraPagina(1);
      } else if (d.clase == Clase::Copia) {
        // For Copia another page is the source and page 1 the target.
        d.a = otraPagina(1);
        d.b = 1;
      }
    } else if (tipo < 20 || (tipo >= 90 && cortado)) {
      d.clase = Clase::Cero;
      d.a = unaPagina();
    } else if (tipo < 40) {
      d.clase = Clase::Bits;
      d.a = unaPagina();
    } else if (tipo < 50) {
      d.clase = Clase::Bytes;
      // A byte inside the chosen page, followed by a span of 1..2048 bytes clamped at the end of
      // the file.
      d.a = (unaPagina() - 1) * kPagina + azar(g, kPagina);
      d.b = std::min<qint64>(1 + azar(g, 2 * kPagina), a.bytes - d.a);
    } else if (tipo < 60) {
      d.clase = Clase::Cambio;
      d.a = unaPagina();
      d.b = otraPagina(d.a);
    } else if (tipo < 70) {
      d.clase = Clase::Copia;
      d.a = unaPagina();
      d.b = otraPagina(d.a);
    } else if (tipo < 90) {
      d.clase = deRaices.at(azar(g, deRaices.size()));
    } else {
      cortado = true;
      d.clase = Clase::Corte;
      // Cut forms: <15 leaves 0..1023 bytes; <55 cuts on a page boundary (1..n-1 whole pages,
      // 1024..9216 bytes when n=10); the rest cut at any byte from 1024 to bytes-1.
      const qint64 forma = azar(g, 100);
      if (forma < 15)
        d.a = azar(g, kPagina);
      else if (forma < 55)
        d.a = (1 + azar(g, n - 1)) * kPagina;
      else
        d.a = kPagina + azar(g, a.bytes - kPagina);
    }
    // Corte counts as touching the file, since raices() is false for it.
    enPaginas = enPaginas || !d.raices();
    plan.danos << d;
  }
  // A damage of the side file alone leaves a file the start opens as it is.
  if (!enPaginas) {
    Dano d{Clase::Bits, unaPagina(), 0, g()};
    plan.danos << d;
  }
  // Page damages come first, then side-file ones, with a cut last; a page written after a cut
  // could grow the file again. A stable sort keeps the draw order within each group.
  std::stable_sort(plan.danos.begin(), plan.danos.end(), [](const Dano &x, const Dano &y) {
    const auto orden = [](const Dano &d) {
      return d.clase == Clase::Corte ? 2 : d.raices() ? 1 : 0;
    };
    return orden(x) < orden(y);
  });
}

QString clases(const Plan &plan) {
  // Indexed by the Clase value, so this list must follow the enum's order.
  static const char *const nombres[] = {"cero",
                                        "bits",
                                        "bytes",
                                        "cambio",
                                        "copia",
                                        "corte",
                                        "raices-cortadas",
                                        "raices-cambiadas",
                                        "raices-desplazadas",
                                        "raices-azar",
                                        "raices-ajenas",
                                        "raices-ajenas-numero",
                                        "raices-viejas",
                                        "raices-borradas",
                                        "raices-enlace",
                                        "raices-tuberia",
                                        "raices-carpeta",
                                        "raices-enorme"};
  QStringList c{nombre(plan.biblioteca), nombre(plan.archivo)};
  for (const Dano &d : plan.danos) {
    // Marks page-1 damages: a==1 means page 1 for Cero, Bits and Cambio, but for Bytes and Corte a
    // is an offset or a length and so is excluded.
    if (d.a == 1 && !d.raices() && d.clase != Clase::Corte && d.clase != Clase::Bytes)
      c << QStringLiteral("primera");
    // For Copia page 1 is the target, b.
    if (d.clase == Clase::Copia && d.b == 1)
      c << QStringLiteral("primera");
    c << QLatin1String(nombres[int(d.clase)]);
  }
  // removeDuplicates keeps the first occurrence, so each kind's word appears once.
  c.removeDuplicates();
  return c.join(QLatin1Char(' '));
}

QStringList aplicar(const Plan &plan, const Analisis &a, const QString &carpeta,
                    const QString &bibliotecas) {
  QStringList dicho;
  // The damaged file is the plan's file inside carpeta; raices is the path of its side file.
  const QString ruta = QDir(carpeta).filePath(nombre(plan.archivo)),
                raices = db::archivoDeRaices(ruta);
  // The other installation is Usada for Nueva and Nueva for every other library.
  const Biblioteca otra =
      plan.biblioteca == Biblioteca::Nueva ? Biblioteca::Usada : Biblioteca::Nueva;
  // The side file of the same file in another library's folder under bibliotecas.
  const auto raicesDe = [&](Biblioteca b) {
    return db::archivoDeRaices(
        QDir(QDir(bibliotecas).filePath(nombre(b))).filePath(nombre(plan.archivo)));
  };
  for (const Dano &d : plan.danos) {
    // Reseeded per damage from its own seed, as drawn in generar.
    std::mt19937_64 g(d.semilla);
    QFile f(ruta);
    // The main file is opened only for page damages; f closes when each iteration ends.
    if (!d.raices() && !f.open(QIODevice::ReadWrite))
      throw std::runtime_error("no se abre " + ruta.toStdString());
    switch (d.clase) {
    case Clase::Cero:
      escribir(f, (d.a - 1) * kPagina, QByteArray(kPagina, '\0'));
      dicho << pagina(a, d.a) + QStringLiteral(" a cero");
      break;
    case Clase::Bits: {
      // One to eight flips; each is an XOR on one bit of a byte drawn within the page.
      const int bits = 1 + int(azar(g, 8));
      QStringList donde;
      for (int i = 0; i < bits; ++i) {
        const qint64 byte = (d.a - 1) * kPagina + azar(g, kPagina);
        const int bit = int(azar(g, 8));
        QByteArray b = leer(f, byte, 1);
        b[0] = char(b[0] ^ (1 << bit));
        escribir(f, byte, b);
        // Offsets are reported relative to the start of the page.
        donde << QString::number(byte - (d.a - 1) * kPagina);
      }
      dicho << pagina(a, d.a) + QStringLiteral(": %1 bit(s) cambiados, en los bytes %2")
                                    .arg(bits)
                                    .arg(donde.join(QLatin1String(", ")));
      break;
    }
    case Clase::Bytes: {
      QByteArray b(d.b, '\0');
      for (char &c : b)
        c = char(g());
      escribir(f, d.a, b);
      // The pages spanned: a=2000 and b=100 give desde 2000/1024+1=2 and hasta 2099/1024+1=3.
      const qint64 desde = d.a / kPagina + 1, hasta = (d.a + d.b - 1) / kPagina + 1;
      QStringList paginas;
      for (qint64 p = desde; p <= hasta; ++p)
        paginas << pagina(a, p);
      dicho << QStringLiteral("%1 bytes al azar desde el byte %2: %3")
                   .arg(d.b)
                   .arg(d.a)
                   .arg(paginas.join(QLatin1String(", ")));
      break;
    }
    case Clase::Cambio: {
      // Both pages are read before either is written, so the swap uses the original contents.
      const QByteArray x = leer(f, (d.a - 1) * kPagina, kPagina),
                       y = leer(f, (d.b - 1) * kPagina, kPagina);
      escribir(f, (d.a - 1) * kPagina, y);
      escribir(f, (d.b - 1) * kPagina, x);
      dicho << QStringLiteral("intercambiadas la %1 y la %2").arg(pagina(a, d.a), pagina(a, d.b));
      break;
    }
    case Clase::Copia:
      escribir(f, (d.b - 1) * kPagina, leer(f, (d.a - 1) * kPagina, kPagina));
      dicho << QStringLiteral("la %1 copiada sobre la %2").arg(pagina(a, d.a), pagina(a, d.b));
      break;
    case Clase::Corte:
      // The handle is closed before cutting by path, so no buffered write lands after the cut.
      f.close();
      if (!QFile::resize(ruta, d.a))
        throw std::runtime_error("no se corta " + ruta.toStdString());
      dicho << QStringLiteral("cortado a %1 bytes (%2 páginas enteras y %3 bytes; tenía %4)")
                   .arg(d.a)
                   .arg(d.a / kPagina)
                   .arg(d.a % kPagina)
                   .arg(a.paginas);
      break;
    case Clase::RaicesCortadas: {
      // The size is read before the check; nothing is cut when the path is not a regular file or
      // is a link.
      const qint64 largo = QFileInfo(raices).size();
      if (!QFileInfo(raices).isFile() || QFileInfo(raices).isSymLink()) {
        dicho << QStringLiteral("archivo de raíces cortado (no había ningún archivo)");
        break;
      }
      // A length in [0, largo), so the file always ends up strictly shorter.
      const qint64 a_ = azar(g, largo);
      QFile::resize(raices, a_);
      dicho << QStringLiteral("archivo de raíces cortado a %1 de sus %2 bytes").arg(a_).arg(largo);
      break;
    }
    case Clase::RaicesCambiadas:
      dicho << QStringLiteral("archivo de raíces: ") +
                   editarRaices(raices, [&](QJsonArray &o) -> QString {
                     const QList<qsizetype> t = tablasDe(o);
                     // Needs two tables; j is redrawn until it names a table other than i.
                     if (t.size() < 2)
                       return QStringLiteral("sin dos tablas que cambiar");
                     const qsizetype i = t.at(azar(g, t.size()));
                     qsizetype j = i;
                     while (j == i)
                       j = t.at(azar(g, t.size()));
                     const QJsonArray x = o.at(i).toArray(), y = o.at(j).toArray();
                     o.replace(i, conRaiz(x, y.at(3).toInteger()));
                     o.replace(j, conRaiz(y, x.at(3).toInteger()));
                     return QStringLiteral("las raíces de %1 (%2) y %3 (%4) intercambiadas")
                         .arg(x.at(1).toString())
                         .arg(x.at(3).toInteger())
                         .arg(y.at(1).toString())
                         .arg(y.at(3).toInteger());
                   });
      break;
    case Clase::RaicesDesplazadas:
      dicho << QStringLiteral("archivo de raíces: ") +
                   editarRaices(raices, [&](QJsonArray &o) -> QString {
                     const QList<qsizetype> t = tablasDe(o);
                     if (t.size() < 2)
                       return QStringLiteral("sin dos tablas que desplazar");
                     // Rotation reads from the untouched copy: with tables T1, T2, T3, T1 gets
                     // T2's root, T2 gets T3's, and T3 gets T1's.
                     const QJsonArray antes = o;
                     for (qsizetype k = 0; k < t.size(); ++k)
                       o.replace(
                           t.at(k),
                           conRaiz(antes.at(t.at(k)).toArray(),
                                   antes.at(t.at((k + 1) % t.size())).toArray().at(3).toInteger()));
                     return QStringLiteral("cada tabla con la raíz de la siguiente");
                   });
      break;
    case Clase::RaicesAzar:
      dicho << QStringLiteral("archivo de raíces: ") +
                   editarRaices(raices, [&](QJsonArray &o) -> QString {
                     QStringList c;
                     const int cuantas = 1 + int(azar(g, 3));
                     for (int k = 0; k < cuantas && !o.isEmpty(); ++k) {
                       const qsizetype i = azar(g, o.size());
                       // A root in 1..paginas+5, which can lie past the file's last page; the same
                       // object may be drawn twice.
                       const qint64 r = 1 + azar(g, a.paginas + 5);
                       const QJsonArray x = o.at(i).toArray();
                       o.replace(i, conRaiz(x, r));
                       c << QStringLiteral("%1 de %2 a %3")
                                .arg(x.at(1).toString())
                                .arg(x.at(3).toInteger())
                                .arg(r);
                     }
                     return QStringLiteral("raíces al azar: ") + c.join(QLatin1String(", "));
                   });
      break;
    case Clase::RaicesAjenas:
      copiarRaicesDe(raicesDe(otra), raices);
      dicho << QStringLiteral("el archivo de raíces de otra instalación (la %1)").arg(nombre(otra));
      break;
    case Clase::RaicesAjenasConSuNumero:
      copiarRaicesDe(raicesDe(otra), raices);
      // Each set's "esquema" becomes this file's number, so the foreign roots carry the number
      // this file has.
      editarJuegos(raices, [&](QJsonArray &juegos) {
        for (qsizetype i = 0; i < juegos.size(); ++i) {
          QJsonObject j = juegos.at(i).toObject();
          j.insert(QStringLiteral("esquema"), a.numeroEsquema);
          juegos.replace(i, j);
        }
        return QString();
      });
      dicho << QStringLiteral("el archivo de raíces de otra instalación (la %1) con el número de "
                              "esquema de este archivo (%2)")
                   .arg(nombre(otra))
                   .arg(a.numeroEsquema);
      break;
    case Clase::RaicesViejas: {
      // The same library in its other layout: Usada gets Compactada's roots and Compactada gets
      // Usada's.
      const Biblioteca vieja =
          plan.biblioteca == Biblioteca::Usada ? Biblioteca::Compactada : Biblioteca::Usada;
      copiarRaicesDe(raicesDe(vieja), raices);
      dicho << QStringLiteral("el archivo de raíces de la misma biblioteca %1, con el mismo "
                              "número de esquema (%2)")
                   .arg(vieja == Biblioteca::Usada ? QStringLiteral("antes de compactarla")
                                                   : QStringLiteral("compactada"))
                   .arg(a.numeroEsquema);
      break;
    }
    case Clase::RaicesBorradas:
      quitar(raices);
      dicho << QStringLiteral("archivo de raíces borrado");
      break;
    case Clase::RaicesEnlaceACero:
      quitar(raices);
      // Reading the link yields zero bytes without end.
      if (!QFile::link(QStringLiteral("/dev/zero"), raices))
        throw std::runtime_error("no se enlaza el archivo de raíces");
      dicho << QStringLiteral("archivo de raíces: un enlace a /dev/zero");
      break;
    case Clase::RaicesTuberia:
      quitar(raices);
      // A FIFO with mode 0600; opening it to read blocks until some writer opens it.
      if (mkfifo(QFile::encodeName(raices).constData(), 0600) != 0)
        throw std::runtime_error("no se hace la tubería");
      dicho << QStringLiteral("archivo de raíces: una tubería en la que nadie escribe");
      break;
    case Clase::RaicesCarpeta:
      quitar(raices);
      // The folder is created with any missing parents where the side file was.
      QDir().mkpath(raices);
      dicho << QStringLiteral("archivo de raíces: una carpeta");
      break;
    case Clase::RaicesEnorme: {
      // Valid to the last byte, as long as the reader would take it.
      quitar(raices);
      QFile e(raices);
      if (!e.open(QIODevice::WriteOnly))
        throw std::runtime_error("no se escribe el archivo de raíces");
      // Each object is a table with root 2; objects are repeated until the text reaches 1500 KiB,
      // then the trailing comma is dropped and the JSON closed. The result is past the 262144-byte
      // bound in editarJuegos.
      const QByteArray objeto = "[\"table\",\"LIBROS\",\"LIBROS\",2],";
      QByteArray texto = "{\"juegos\":[{\"esquema\":1,\"objetos\":[";
      while (texto.size() < 1500 * 1024)
        texto += objeto;
      texto.chop(1);
      texto += "]}]}";
      e.write(texto);
      dicho << QStringLiteral("archivo de raíces de %1 bytes").arg(texto.size());
      break;
    }
    }
  }
  return dicho;
}

} // namespace campana

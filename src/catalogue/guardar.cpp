#include "catalogue/guardar.h"

#include "app/nucleo.h"
#include "app/textos_error.h"
#include "data/datos.h"
#include "platform/db/conexion.h"
#include "platform/db/tabla.h"
#include "platform/texto/linea.h"
#include "shared/textos.h"
#include "shared/valores.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace catalogo {

namespace {

// The fields of the boxes written for every type, trimmed.
struct Caja {
  int n;
  const char *campo;
};
constexpr Caja kPrimeros[] = {{1, "TITU"}, {2, "TIT1"}, {3, "AUTO"}, {4, "AUT1"}};
constexpr Caja kUltimos[] = {{12, "NUCO"}, {14, "VALO"}, {15, "CIUD"}, {16, "EDIT"}, {17, "ANOP"},
                             {20, "PAGI"}, {22, "COLE"}, {23, "OBSE"}, {25, "NOTA"}, {24, "UBIC"}};

bool esCine(int t) {
  return t == 10;
}
bool esMusica(int t) {
  return t == 20 || t == 21;
}
bool esFoto(int t) {
  return t >= 30 && t <= 32;
}

// Whether a type stores the box: the fields each family leaves empty.
bool usa(int tipo, const char *campo) {
  const QLatin1String c(campo);
  if (c == QLatin1String("AUT2") || c == QLatin1String("VOLU"))
    return !esCine(tipo);
  if (c == QLatin1String("ISBN"))
    // A periodical's layout hides the box, which holds the stored ISSN: the
    // save empties it for a new periodical and on a change to that type.
    return tipo == 0 || tipo == 1 || tipo == 2 || tipo == 40 || esCine(tipo);
  if (c == QLatin1String("EDIC") || c == QLatin1String("TAMA"))
    return !esCine(tipo) && !esMusica(tipo);
  return true;
}

// The code of a name in a lookup table, sought on its name index; 0 when the
// table has no such name.
qint64 codigo(db::Tabla &t, const char *indice, const char *campo, const QString &nombre) {
  t.setIndex(QLatin1String(indice));
  t.Seek(QStringLiteral("="), nombre);
  return t.NoMatch() ? 0 : t.campo(QLatin1String(campo)).toLongLong();
}

// The genre code of the name within its group; nullopt when the name exists
// only in other groups (the document keeps what it had).
std::optional<qint64> codigoGenero(db::Tabla &g, int grupo, const QString &nombre) {
  g.setIndex(QStringLiteral("CineNomb"));
  g.Seek(QStringLiteral("="), nombre);
  if (g.NoMatch())
    return 0;
  const QVariant buscado = g.campo(QStringLiteral("NOMB"));
  for (; !g.Eof() && g.campo(QStringLiteral("NOMB")) == buscado; g.MoveNext())
    if (g.campo(QStringLiteral("TIPO")).toInt() == grupo)
      return g.campo(QStringLiteral("NUGE")).toLongLong();
  return std::nullopt;
}

class Escritor {
public:
  Escritor(db::Tabla &t) : t_(t) {}
  void texto(const char *campo, const QString &valor) {
    t_.setCampo(QLatin1String(campo), datos::recortar(t_.nombre(), QLatin1String(campo), valor));
  }
  void valor(const char *campo, const QVariant &v) { t_.setCampo(QLatin1String(campo), v); }

private:
  db::Tabla &t_;
};

void cancelar(db::Tabla &t) {
  if (t.editando())
    t.CancelUpdate();
}

// A write the engine failed, rolled back: no cursor is left editing.
Guardado fallido(Nucleo &app, const db::Error &e) {
  Cursores &cur = app.tablas();
  for (db::Tabla *t : {&cur.LIBROS, &cur.ADAPTACIONES, &cur.CONTENIDO})
    cancelar(*t);
  // The rows the cursors read inside the transaction are gone with it.
  app.conexion().tocar();
  Guardado r;
  r.resultado = Resultado::fallar(app.TextoMensaje(680) + textos_error::motor(app, e));
  return r;
}

bool conFormato(int t) {
  return esCine(t) || esMusica(t) || esFoto(t);
}
bool conGenero(int t) {
  return t == 0 || t == 1 || t == 2 || esCine(t) || esMusica(t);
}

// A value as the engine stores it, for comparing what the boxes give with
// what a row holds: a date is ISO text, an empty value and Null are one.
QString comparable(const QVariant &v) {
  if (v.isNull())
    return QString();
  if (v.typeId() == QMetaType::QDate)
    return v.toDate().toString(Qt::ISODate);
  return v.toString();
}
bool igual(const QVariant &a, const QVariant &b) {
  return comparable(a) == comparable(b);
}

// The LIBROS fields the boxes give, lookups aside, as a save writes them;
// `fechaMala` when the date box holds no date.
struct Calculo {
  QList<std::pair<QString, QVariant>> campos;
  bool fechaMala = false;
  QString letra; // ADAP
};

Calculo calcular(const Valores &v, int tipoGuardado) {
  Calculo k;
  const auto caja = [&](int i) { return v.texto[i].trimmed(); };
  const auto texto = [&](const char *campo, const QString &valor) {
    k.campos.append({QLatin1String(campo),
                     datos::recortar(QStringLiteral("LIBROS"), QLatin1String(campo), valor)});
  };
  const int tipo = v.tipo;
  k.campos.append({QStringLiteral("DESI"), v.desiderata ? 1 : 0});
  for (const Caja &c : kPrimeros)
    texto(c.campo, caja(c.n));
  k.campos.append({QStringLiteral("TIPO"), tipo});
  for (const Caja &c : {Caja{5, "AUT2"}, {9, "ISBN"}, {18, "EDIC"}, {19, "VOLU"}, {21, "TAMA"}}) {
    // A periodical's layout hides the ISBN box: see guardar.
    const bool oculto = c.n == 9 && tipo == 1 && tipoGuardado != 1;
    texto(c.campo, usa(tipo, c.campo) && !oculto ? caja(c.n) : QString());
  }
  texto("FOTO", esCine(tipo) ? v.fotografia : esMusica(tipo) ? v.sonido : QString());
  texto("TORI", caja(6));
  texto("TRAD", caja(8));
  const std::optional<QDate> fecha = fechaSocio(v.texto[10]);
  if (fecha && fecha->isValid())
    k.campos.append({QStringLiteral("SOLI"), *fecha});
  else
    k.fechaMala = true;
  texto("LETI", caja(13).toLower());
  texto("SIGL", caja(11).toUpper());
  for (const Caja &c : kUltimos)
    texto(c.campo, caja(c.n));
  QString letra = !esCine(tipo) ? QStringLiteral("N") : caja(7);
  if (letra == QLatin1String("S") && v.adaptacionTitulo.isEmpty() && v.adaptacionAutor.isEmpty())
    letra = QStringLiteral("N");
  texto("ADAP", letra);
  k.letra = letra;
  return k;
}

QVariant contenidoDe(db::Conexion &c, qint64 nuli) {
  return c.escalar(QStringLiteral("SELECT CONTMEMO FROM CONTENIDO WHERE NULI = ?1"), {nuli});
}

} // namespace

namespace {
// A box's digits (blanks around them aside) as a number; -1 for digits past
// what qint64 holds, nothing for any other text.
std::optional<qint64> cifras(const QString &texto) {
  static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
  const QString t = texto.trimmed();
  if (!digitos.match(t).hasMatch())
    return std::nullopt;
  bool ok = false;
  const qint64 n = t.toLongLong(&ok);
  return ok ? n : -1;
}
} // namespace

qint64 numeroRegistro(const QString &texto) {
  const std::optional<qint64> n = cifras(texto);
  return n && *n >= 0 && *n <= kMaximoRegistro ? *n : 0;
}

int mensajeRegistroRehusado(const QString &texto) {
  const std::optional<qint64> n = cifras(texto);
  return n && (*n < 0 || *n > kMaximoRegistro) ? 1101 : 110;
}

QString textoRegistroRehusado(const Nucleo &app, const QString &texto) {
  if (mensajeRegistroRehusado(texto) == 110)
    return TextoRegistroEnUso(app);
  return app.TextoMensaje(1101).arg(kMaximoRegistro) + QLatin1Char('\r') + app.TextoMensaje(111);
}

QString contenidoAGuardar(const QString &guardado, const QString &mostrado, const QString &actual) {
  return texto::variasLineas(guardado, mostrado, actual);
}

namespace {

// The adaptation row of a stored document: written for "S", removed for "N";
// another letter leaves it as it is.
void escribirAdaptacion(Cursores &cur, qint64 nuli, const QString &letra, const Valores &v) {
  db::Tabla &ad = cur.ADAPTACIONES;
  ad.setIndex(QStringLiteral("AdapNuli"));
  Escritor wa(ad);
  if (letra == QLatin1String("S")) {
    ad.Seek(QStringLiteral("="), nuli);
    if (ad.NoMatch())
      ad.AddNew();
    else
      ad.Edit();
    wa.valor("NULI", nuli);
    wa.texto("TITU", v.adaptacionTitulo);
    wa.texto("AUTO", v.adaptacionAutor);
    ad.Update();
  } else if (letra == QLatin1String("N")) {
    ad.Seek(QStringLiteral("="), nuli);
    if (!ad.NoMatch())
      for (; !ad.Eof() && ad.hayActual() && ad.campo(QStringLiteral("NULI")).toLongLong() == nuli;
           ad.MoveNext())
        ad.Delete();
  }
}

// The contents row: blanks alone are no contents. `buscar` for a stored
// document, whose row may exist.
void escribirContenido(Cursores &cur, qint64 nuli, const QString &contenido, bool buscar) {
  db::Tabla &co = cur.CONTENIDO;
  co.setIndex(QStringLiteral("ContNuli"));
  const bool vacio = contenido.trimmed().isEmpty();
  Escritor wc(co);
  if (buscar)
    co.Seek(QStringLiteral("="), nuli);
  if (buscar && !co.NoMatch()) {
    if (vacio) {
      co.Delete();
    } else {
      co.Edit();
      wc.texto("CONTMEMO", contenido);
      co.Update();
    }
  } else if (!vacio) {
    co.AddNew();
    wc.valor("NULI", nuli);
    wc.texto("CONTMEMO", contenido);
    co.Update();
  }
}

} // namespace

Cargado leerCargado(db::Conexion &c, db::Tabla &libros, const Valores &v) {
  Cargado k;
  k.fila = filaCargada(libros);
  if (!k.fila.vacia())
    k.contenido = contenidoDe(c, k.fila.numero());
  k.valores = v;
  return k;
}

namespace {

// What a modify-mode save of the editor writes over the row as it is now.
struct Plan {
  std::optional<Resultado> rehusado;
  int foco = -1;
  QList<std::pair<QString, QVariant>> campos; // the fields the boxes changed
  bool conflicto = false;                     // one of them was changed at another desk as well
  bool mezclado = false;                      // the row is not as it was loaded
  bool contenido = false, adaptacion = false; // those rows to write
  QString letra;
};

Plan planear(Nucleo &app, const Valores &v, const Cargado &k) {
  Plan p;
  db::Conexion &c = app.conexion();
  Cursores &cur = app.tablas();
  FilaCargada ahora;
  const Situacion s = situacion(c, k.fila, &ahora);
  if (s == Situacion::Falta) {
    p.rehusado = Resultado::rehusar(1110, app.TextoMensaje(1110));
    return p;
  }
  p.mezclado = s == Situacion::Cambiada;
  // A field changed here is checked against the row now: changed there too,
  // to another value, it is written over only when the librarian says so.
  const auto cambiado = [&](const QString &campo, const QVariant &valor) {
    p.campos.append({campo, valor});
    const QVariant antes = k.fila.valor(campo), luego = ahora.valor(campo);
    if (!igual(luego, antes) && !igual(luego, valor))
      p.conflicto = true;
  };

  const int tipoGuardado = k.fila.valor(QStringLiteral("TIPO")).toInt();
  const Calculo mio = calcular(v, tipoGuardado);
  if (mio.fechaMala) {
    p.rehusado = Resultado::rehusar(155, app.TextoMensaje(155));
    p.foco = 10;
    return p;
  }
  const Calculo antes = calcular(k.valores, tipoGuardado);
  for (qsizetype i = 0; i < mio.campos.size(); ++i) {
    const QString &campo = mio.campos[i].first;
    const QVariant &valor = mio.campos[i].second;
    const auto previo = std::find_if(antes.campos.begin(), antes.campos.end(),
                                     [&](const auto &par) { return par.first == campo; });
    if (previo == antes.campos.end() || !igual(previo->second, valor))
      cambiado(campo, valor);
  }
  p.letra = mio.letra;

  // The lookups: a combo left as loaded keeps the stored code, whatever its
  // entry is called now; an entry chosen here is sought by its name, and one
  // that is gone is refused.
  const auto elegido = [&](const QString &nombre, qint64 codigo) -> std::optional<qint64> {
    if (nombre.isEmpty())
      return 0;
    if (codigo == 0) {
      p.rehusado = Resultado::rehusar(1202, app.TextoMensaje(1202).arg(nombre), {nombre});
      return std::nullopt;
    }
    return codigo;
  };
  const struct {
    const char *campo;
    bool usa, usaba;
    QString nombre, nombreCargado;
    db::Tabla *tabla;
    const char *indice, *codigo;
  } listas[] = {
      {"IDIO", true, true, v.idioma, k.valores.idioma, &cur.IDIOMAS, "IdioNomb", "NUID"},
      {"PUBL", true, true, v.publico, k.valores.publico, &cur.CALIFICACION, "CaliNomb", "NUCA"},
      {"FORM", conFormato(v.tipo), conFormato(k.valores.tipo), v.formato, k.valores.formato,
       &cur.FORMATOS, "FormNomb", "NUFO"},
  };
  for (const auto &l : listas) {
    if (l.usa == l.usaba && (!l.usa || l.nombre == l.nombreCargado))
      continue;
    if (!l.usa) {
      cambiado(QLatin1String(l.campo), 0);
      continue;
    }
    const auto n = elegido(l.nombre, codigo(*l.tabla, l.indice, l.codigo, l.nombre));
    if (!n)
      return p;
    cambiado(QLatin1String(l.campo), *n);
  }
  const bool genero = conGenero(v.tipo), generoAntes = conGenero(k.valores.tipo);
  if (genero != generoAntes ||
      (genero && (v.grupo != k.valores.grupo || v.genero != k.valores.genero))) {
    if (!genero) {
      cambiado(QStringLiteral("GENE"), 0);
    } else if (const auto g = codigoGenero(cur.GENECINE, v.grupo, v.genero)) {
      // A name only other groups know leaves the document's code as it was.
      const auto n = elegido(v.genero, *g);
      if (!n)
        return p;
      cambiado(QStringLiteral("GENE"), *n);
    }
  }

  // The contents and the adaptation, rows of their own.
  p.contenido = v.texto[26] != k.valores.texto[26];
  if (p.contenido) {
    const QVariant luego = contenidoDe(c, k.fila.numero());
    if (!igual(luego, k.contenido) && !igual(luego, v.texto[26]))
      p.conflicto = true;
  }
  p.adaptacion = v.adaptacionTitulo != k.valores.adaptacionTitulo ||
                 v.adaptacionAutor != k.valores.adaptacionAutor || mio.letra != antes.letra;
  if (!p.mezclado && !igual(contenidoDe(c, k.fila.numero()), k.contenido))
    p.mezclado = true;
  return p;
}

} // namespace

namespace {

Guardado guardarCargado(Nucleo &app, const Valores &v, const Cargado &k) {
  Guardado r;
  db::Conexion &c = app.conexion();
  Cursores &cur = app.tablas();
  db::Tabla &libros = cur.LIBROS;
  const qint64 nuli = k.fila.numero();
  try {
    db::Transaccion tr(c);
    // Again under the write lock: the row may have gone since the question.
    const Plan p = planear(app, v, k);
    if (p.rehusado) {
      r.resultado = *p.rehusado;
      r.foco = p.foco;
      return r;
    }
    // The row the editor loaded, wherever the shared cursor went meanwhile.
    libros.irAMarcador(k.fila.rowid);
    if (!p.campos.isEmpty()) {
      libros.Edit();
      for (const auto &[campo, valor] : p.campos)
        libros.setCampo(campo, valor);
      libros.Update();
    }
    if (p.adaptacion)
      escribirAdaptacion(cur, nuli, p.letra, v);
    if (p.contenido)
      escribirContenido(cur, nuli, v.texto[26], true);
    tr.confirmar();
    r.numero = nuli;
    r.adaptacion = p.letra;
    r.mezclado = p.mezclado;
    return r;
  } catch (const db::Error &e) {
    return fallido(app, e);
  }
}

} // namespace

Guardado guardar(Nucleo &app, const Valores &v, const Confirmar &confirmar,
                 const Cargado *cargado) {
  const bool nuevo = app.estado.ModoIntro == Edicion::Alta;
  const auto caja = [&](int i) { return v.texto[i].trimmed(); };
  Guardado r;
  if (!nuevo && cargado && !cargado->vacio()) {
    // Read first and asked outside the write: the question must not hold
    // the other desks' writes up.
    try {
      const Plan p = planear(app, v, *cargado);
      if (p.rehusado) {
        r.resultado = *p.rehusado;
        r.foco = p.foco;
        return r;
      }
      if (p.conflicto && !confirmar(app.TextoMensaje(1203))) {
        r.resultado = Resultado::rehusar(0, QString());
        return r;
      }
    } catch (const db::Error &e) {
      r.resultado = Resultado::fallar(app.TextoMensaje(680) + textos_error::motor(app, e));
      return r;
    }
    return guardarCargado(app, v, *cargado);
  }

  if (nuevo) {
    if (caja(1).isEmpty() && caja(3).isEmpty()) {
      r.resultado =
          Resultado::rehusar(813, QStringLiteral("¿") + app.TextoMensaje(813) + QLatin1Char('?'));
      r.foco = 1;
      return r;
    }
    if (app.ajustes.centroPropio() && caja(12).isEmpty()) {
      r.resultado = Resultado::rehusar(0, QString());
      r.foco = 12;
      return r;
    }
    if (!confirmar(app.TextoMensaje(113) + v.texto[1].toUpper() + QLatin1Char('?'))) {
      r.resultado = Resultado::rehusar(0, QString());
      return r;
    }
  }

  db::Conexion &c = app.conexion();
  Cursores &cur = app.tablas();
  db::Tabla &libros = cur.LIBROS;
  const int tipo = v.tipo;
  try {
    db::Transaccion tr(c);
    qint64 nuli = 0;
    int tipoGuardado = -1;
    if (nuevo) {
      nuli = numeroRegistro(v.texto[0]);
      if (const qint64 propuesto = ComprobarRegistro(app, double(nuli));
          app.estado.RegistroPropuesto == 1) {
        r.resultado = Resultado::rehusar(mensajeRegistroRehusado(v.texto[0]),
                                         textoRegistroRehusado(app, v.texto[0]));
        r.resultado.titulo = app.TextoMensaje(112);
        r.numero = propuesto;
        return r;
      }
      // A deleted document's loan history stays for the statistics: a new
      // document must not inherit it.
      if (RegistroConHistoria(c, nuli)) {
        r.resultado = Resultado::rehusar(687, app.TextoMensaje(687));
        r.foco = 0;
        return r;
      }
      libros.AddNew();
    } else {
      nuli = libros.campo(QStringLiteral("NULI")).toLongLong();
      tipoGuardado = libros.campo(QStringLiteral("TIPO")).toInt();
      libros.Edit();
    }
    Escritor w(libros);
    w.valor("DESI", v.desiderata ? 1 : 0);
    for (const Caja &k : kPrimeros)
      w.texto(k.campo, caja(k.n));
    w.valor("TIPO", tipo);
    for (const Caja &k : {Caja{5, "AUT2"}, {9, "ISBN"}, {18, "EDIC"}, {19, "VOLU"}, {21, "TAMA"}})
      w.texto(k.campo, usa(tipo, k.campo) ? caja(k.n) : QString());
    // A periodical's layout hides the ISBN box: what a template or the
    // document's former type left there must not become its number unseen.
    // A stored periodical keeps its own.
    if (tipo == 1 && tipoGuardado != 1)
      w.texto("ISBN", QString());
    w.texto("FOTO", esCine(tipo) ? v.fotografia : esMusica(tipo) ? v.sonido : QString());
    // A new film stores its mark in capitals; a stored film keeps the letter it
    // shows, so that a letter other than S or N, which means no adaptation,
    // leaves its adaptation row as it is.
    const QString adap = !esCine(tipo) ? QStringLiteral("N") : nuevo ? caja(7).toUpper() : caja(7);
    w.texto("TORI", caja(6));
    w.texto("TRAD", caja(8));

    const std::optional<QDate> fecha = fechaSocio(v.texto[10]);
    if (fecha && fecha->isValid()) {
      w.valor("SOLI", *fecha);
    } else if (!nuevo) {
      cancelar(libros);
      r.resultado = Resultado::rehusar(155, app.TextoMensaje(155));
      r.foco = 10;
      return r;
    }
    if (nuevo) {
      w.valor("NULI", nuli);
      w.valor("FICH", -1);
    }
    w.texto("LETI", caja(13).toLower());
    w.texto("SIGL", caja(11).toUpper());
    for (const Caja &k : kUltimos)
      w.texto(k.campo, caja(k.n));

    // A name chosen in a combo that is no longer on file is refused, never
    // stored as no entry.
    QString perdido;
    const auto elegido = [&](const QString &nombre, qint64 codigo) {
      if (codigo == 0 && !nombre.isEmpty() && perdido.isEmpty())
        perdido = nombre;
      return codigo;
    };
    w.valor("IDIO", elegido(v.idioma, codigo(cur.IDIOMAS, "IdioNomb", "NUID", v.idioma)));
    w.valor("FORM", conFormato(tipo)
                        ? elegido(v.formato, codigo(cur.FORMATOS, "FormNomb", "NUFO", v.formato))
                        : 0);
    w.valor("PUBL", elegido(v.publico, codigo(cur.CALIFICACION, "CaliNomb", "NUCA", v.publico)));
    if (conGenero(tipo)) {
      if (const auto g = codigoGenero(cur.GENECINE, v.grupo, v.genero))
        w.valor("GENE", elegido(v.genero, *g));
    } else {
      w.valor("GENE", 0);
    }
    if (!perdido.isEmpty()) {
      cancelar(libros);
      r.resultado = Resultado::rehusar(1202, app.TextoMensaje(1202).arg(perdido), {perdido});
      return r;
    }

    QString letra = adap;
    if (!nuevo && letra == QLatin1String("S") && v.adaptacionTitulo.isEmpty() &&
        v.adaptacionAutor.isEmpty())
      letra = QStringLiteral("N");
    w.texto("ADAP", letra);
    libros.Update();

    if (!nuevo) {
      escribirAdaptacion(cur, nuli, letra, v);
    } else if (esCine(tipo) && letra == QLatin1String("S")) {
      db::Tabla &ad = cur.ADAPTACIONES;
      Escritor wa(ad);
      ad.AddNew();
      wa.valor("NULI", nuli);
      wa.texto("TITU", v.adaptacionTitulo);
      wa.texto("AUTO", v.adaptacionAutor);
      ad.Update();
    }
    escribirContenido(cur, nuli, v.texto[26], !nuevo);
    r.fila =
        c.escalar(QStringLiteral("SELECT rowid FROM LIBROS WHERE NULI = ?1"), {nuli}).toLongLong();

    tr.confirmar();
    r.numero = nuli;
    r.adaptacion = letra;
    return r;
  } catch (const db::Error &e) {
    return fallido(app, e);
  }
}

} // namespace catalogo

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

Guardado guardar(Nucleo &app, const Valores &v, const Confirmar &confirmar) {
  const bool nuevo = app.estado.ModoIntro == Edicion::Alta;
  const auto caja = [&](int i) { return v.texto[i].trimmed(); };
  Guardado r;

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

    w.valor("IDIO", codigo(cur.IDIOMAS, "IdioNomb", "NUID", v.idioma));
    w.valor("FORM", esCine(tipo) || esMusica(tipo) || esFoto(tipo)
                        ? codigo(cur.FORMATOS, "FormNomb", "NUFO", v.formato)
                        : 0);
    w.valor("PUBL", codigo(cur.CALIFICACION, "CaliNomb", "NUCA", v.publico));
    if (tipo == 0 || tipo == 1 || tipo == 2 || esCine(tipo) || esMusica(tipo)) {
      if (const auto g = codigoGenero(cur.GENECINE, v.grupo, v.genero))
        w.valor("GENE", *g);
    } else {
      w.valor("GENE", 0);
    }

    QString letra = adap;
    if (!nuevo && letra == QLatin1String("S") && v.adaptacionTitulo.isEmpty() &&
        v.adaptacionAutor.isEmpty())
      letra = QStringLiteral("N");
    w.texto("ADAP", letra);
    libros.Update();

    // The adaptation row.
    db::Tabla &ad = cur.ADAPTACIONES;
    ad.setIndex(QStringLiteral("AdapNuli"));
    Escritor wa(ad);
    auto filaAdaptacion = [&] {
      wa.valor("NULI", nuli);
      wa.texto("TITU", v.adaptacionTitulo);
      wa.texto("AUTO", v.adaptacionAutor);
      ad.Update();
    };
    if (!nuevo && letra == QLatin1String("S")) {
      ad.Seek(QStringLiteral("="), nuli);
      if (ad.NoMatch())
        ad.AddNew();
      else
        ad.Edit();
      filaAdaptacion();
    } else if (!nuevo && letra == QLatin1String("N")) {
      ad.Seek(QStringLiteral("="), nuli);
      if (!ad.NoMatch())
        for (; !ad.Eof() && ad.hayActual() && ad.campo(QStringLiteral("NULI")).toLongLong() == nuli;
             ad.MoveNext())
          ad.Delete();
    } else if (nuevo && esCine(tipo) && letra == QLatin1String("S")) {
      ad.AddNew();
      filaAdaptacion();
    }

    // The contents row: blanks alone are no contents.
    db::Tabla &co = cur.CONTENIDO;
    co.setIndex(QStringLiteral("ContNuli"));
    const QString contenido = v.texto[26];
    const bool vacio = contenido.trimmed().isEmpty();
    Escritor wc(co);
    if (!nuevo)
      co.Seek(QStringLiteral("="), nuli);
    if (!nuevo && !co.NoMatch()) {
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

    tr.confirmar();
    r.numero = nuli;
    r.adaptacion = letra;
    return r;
  } catch (const db::Error &e) {
    for (db::Tabla *t : {&libros, &cur.ADAPTACIONES, &cur.CONTENIDO})
      cancelar(*t);
    // The rows the cursors read inside the transaction are gone with it.
    c.tocar();
    r = {};
    r.resultado = Resultado::fallar(app.TextoMensaje(680) + textos_error::motor(app, e));
    return r;
  }
}

} // namespace catalogo

/*
 * Builds the texts of a record card from one document row and its lookups: the call-number band,
 * the title line, the body of each document type, the icon, the lend-button state and the cover.
 * The body builders chain plano and rotulado, so an empty field drops out along with its caption
 * and separator. cuerpoDe picks the builder by TIPO, and the builders add the looked-up names from
 * Busquedas. Captions come from Lengua, which asks for each message by number in the card's
 * language.
 */
#include "search/textos_ficha.h"

#include "app/mensajes.h"
#include "catalogue/prestable.h"
#include "platform/db/conexion.h"
#include "platform/texto/fechas.h"
#include "shared/imagenes.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>

namespace busqueda {

// Passes the interface language along with the message number, so one Lengua gives every caption
// in the same language.
QString Lengua::operator()(int n) const {
  return mensajes.texto(idioma, n);
}

namespace {

// A field absent from the row gives a null QVariant, whose text is empty, so a missing field
// behaves like an empty one.
QString txt(const Fila &f, const char *campo) {
  return f.value(QLatin1String(campo)).toString();
}

// A field followed by ". ", or nothing for an empty field (blanks count).
QString plano(const QString &valor) {
  return valor.isEmpty() ? QString() : valor + QStringLiteral(". ");
}

// A caption, ": ", the field and ". ", or nothing for an empty field.
QString rotulado(const QString &rotulo, const QString &valor) {
  return valor.isEmpty() ? QString() : rotulo + QStringLiteral(": ") + valor + QStringLiteral(". ");
}

QString fecha(const Fila &f, const Lengua &l) {
  // Stored as an ISO date text; a row written by hand may hold a QDate.
  const QDate d = db::fecha(f.value(QStringLiteral("SOLI")));
  // A SOLI that is missing or cannot be read gives an invalid date, and the whole piece is left
  // out, caption included.
  if (!d.isValid())
    return {};
  return l(596) + texto::fecha(d) + QStringLiteral(". ");
}

QString valoracion(const Fila &f, const Lengua &l) {
  const QString v = txt(f, "VALO");
  // This piece goes on its own line after "\r\n", unlike the other pieces, which run on after ".
  // ".
  return v.isEmpty() ? QString() : QStringLiteral("\r\n") + l(107) + QStringLiteral(": ") + v;
}

QString calificacion(const Busquedas &b, const Lengua &l) {
  return rotulado(l(527), b.calificacion.toString());
}

Cuerpo impresos(const Fila &f, const Busquedas &b, const Lengua &l) {
  Cuerpo c;
  // Up to three authors, each closed with ". ". For example, AUTO "Ana" with AUT1 and AUT2 empty
  // gives "Ana. ".
  c.autores = plano(txt(f, "AUTO")) + plano(txt(f, "AUT1")) + plano(txt(f, "AUT2"));
  c.cuerpo = rotulado(l(575), txt(f, "TRAD"));
  // These seven fields always go in this fixed order; each is closed with ". " and dropped when
  // empty.
  for (const char *campo : {"CIUD", "EDIT", "ANOP", "EDIC", "VOLU", "PAGI", "TAMA"})
    c.cuerpo += plano(txt(f, campo));
  // The genre caption depends on the TIPO read from the row, because this builder serves types 0,
  // 1, 2 and 40.
  c.cuerpo += rotulado(l(96), txt(f, "ISBN")) + fecha(f, l) +
              textoGenero(f.value(QStringLiteral("TIPO")).toInt(), b.genero, l) +
              calificacion(b, l) + textoIdioma(b.idioma, l) + valoracion(f, l);
  c.coleccion = txt(f, "COLE");
  return c;
}

Cuerpo pelicula(const Fila &f, const Busquedas &b, const Lengua &l) {
  Cuerpo c;
  c.autores = rotulado(l(569), txt(f, "AUTO")) + rotulado(l(576), txt(f, "AUT1"));
  c.cuerpo = rotulado(l(577), txt(f, "TRAD")) + plano(txt(f, "CIUD")) + plano(txt(f, "ANOP")) +
             textoGenero(10, b.genero, l) + plano(txt(f, "FOTO")) + plano(txt(f, "PAGI")) +
             plano(b.formato.toString());
  // Only an exact "S" in ADAP adds the adaptation. Without an ADAPTACIONES row, the title and
  // author are both empty and the piece reduces to ". ".
  if (txt(f, "ADAP") == QLatin1String("S")) {
    const QString titulo = b.hayAdaptacion ? b.adaptacionTitulo.toString() : QString();
    const QString autor = b.hayAdaptacion ? b.adaptacionAutor.toString() : QString();
    if (!titulo.isEmpty())
      c.cuerpo += l(529) + QStringLiteral(": ") + titulo;
    c.cuerpo += autor.isEmpty() ? QStringLiteral(". ") : l(321) + autor + QStringLiteral(". ");
  }
  c.cuerpo += rotulado(l(558), txt(f, "EDIT")) + fecha(f, l) + calificacion(b, l) +
              textoIdioma(b.idioma, l) + rotulado(l(597), txt(f, "ISBN"));
  const QString cole = txt(f, "COLE");
  // Unlike the printed types, the collection gets a caption here, and it stays empty when COLE is
  // empty.
  c.coleccion = cole.isEmpty() ? QString() : l(583) + QStringLiteral(": ") + cole;
  return c;
}

Cuerpo musicaYFotos(int tipo, const Fila &f, const Busquedas &b, const Lengua &l) {
  Cuerpo c;
  // Types 20 and 21 are the music types; types 30, 31 and 32 take the other branches here.
  const bool musica = tipo == 20 || tipo == 21;
  if (tipo == 20)
    c.autores = plano(txt(f, "AUTO")) + rotulado(l(569), txt(f, "AUT1")) +
                rotulado(l(570), txt(f, "AUT2")) + rotulado(l(571), txt(f, "TORI"));
  else if (tipo == 21)
    c.autores = rotulado(l(555), txt(f, "AUTO")) +
                (txt(f, "AUT1").isEmpty() ? QString() : l(598) + plano(txt(f, "AUT1"))) +
                rotulado(l(557), txt(f, "AUT2"));
  else
    c.autores = plano(txt(f, "AUTO")) + plano(txt(f, "AUT1")) + plano(txt(f, "AUT2"));

  c.cuerpo = rotulado(l(musica ? 558 : 553), txt(f, "TRAD")) + plano(txt(f, "CIUD")) +
             plano(txt(f, "ANOP")) + textoGenero(tipo, b.genero, l);
  const QString formato = plano(b.formato.toString());
  const QString edit = txt(f, "EDIT");
  if (musica) {
    c.cuerpo += rotulado(l(562), txt(f, "FOTO")) + plano(txt(f, "PAGI")) + formato +
                plano(txt(f, "VOLU")) + rotulado(l(561), edit);
  } else {
    const QString pagi = txt(f, "PAGI");
    // For these types PAGI is followed by a caption: PAGI "24" gives "24 ", then message 546, then
    // ". ". The publisher is joined with " : " rather than ": ".
    c.cuerpo +=
        plano(txt(f, "VOLU")) +
        (pagi.isEmpty() ? QString() : pagi + QLatin1Char(' ') + l(546) + QStringLiteral(". ")) +
        formato +
        (edit.isEmpty() ? QString() : l(4) + QStringLiteral(" : ") + edit + QStringLiteral(". "));
  }
  c.cuerpo += fecha(f, l) + calificacion(b, l) + textoIdioma(b.idioma, l) + valoracion(f, l);
  const QString cole = txt(f, "COLE");
  c.coleccion = cole.isEmpty() ? QString() : l(583) + QStringLiteral(": ") + cole;
  return c;
}

// One leading class character of NUCO and its band: fondo is stored as 0x00BBGGRR, and blanco says
// whether the text is white.
struct Color {
  char clave;
  quint32 fondo;
  bool blanco;
};
constexpr Color kColores[] = {
    {'0', 0x008080, true},  {'1', 0xC000C0, true}, {'2', 0xFFC0FF, false}, {'3', 0x0080FF, true},
    {'4', 0x004080, true},  {'5', 0xC00000, true}, {'6', 0xC0C000, true},  {'7', 0x00C000, true},
    {'8', 0xC0FFFF, false}, {'9', 0x008000, true}, {'N', 0xC0E0FF, false}, {'T', 0xC0E0FF, false},
    {'P', 0xC0E0FF, false},
};

// A linear search over the thirteen entries. A character with no entry gives nullptr, which keeps
// the design colours.
const Color *colorDe(QChar c) {
  for (const Color &k : kColores)
    if (c == QLatin1Char(k.clave))
      return &k;
  return nullptr;
}

} // namespace

QColor colorGuardado(quint32 bbggrr) {
  // Red is the low byte: for example, 0x112233 gives red 0x33, green 0x22 and blue 0x11.
  return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

Banda bandaDe(const Fila &f) {
  // Every card starts from the design colours, so that a document's colour
  // never depends on the card shown before it.
  Banda b{colorGuardado(0xC0C0C0), false, {}};
  const QString nuco = txt(f, "NUCO");
  const Color *c = nuco.isEmpty() ? nullptr : colorDe(nuco.at(0));
  // A leading "(" moves the lookup to the second character, so "(7…" uses '7'. A lone "(" has no
  // second character and keeps the design colours.
  if (!nuco.isEmpty() && nuco.at(0) == QLatin1Char('(') && nuco.size() > 1)
    c = colorDe(nuco.at(1));
  if (c) {
    b.fondo = colorGuardado(c->fondo);
    b.textoBlanco = c->blanco;
  }
  // The band shows SIGL, the whole NUCO and LETI, separated by two blanks, after a line break and
  // three blanks.
  b.texto = QStringLiteral("\n\r   ") + txt(f, "SIGL") + QStringLiteral("  ") + nuco +
            QStringLiteral("  ") + txt(f, "LETI");
  return b;
}

QString valoracionPelicula(const QVariant &valo) {
  const QString v = valo.toString();
  if (v.isEmpty())
    return {};
  // Takes only a decimal number at the start, after optional blanks: "7.5 stars" gives 7.5. A text
  // with no number at its start counts as 0.
  static const QRegularExpression numero(QStringLiteral(R"(^\s*([+-]?(?:\d+(?:\.\d*)?|\.\d+)))"));
  const QRegularExpressionMatch m = numero.match(v);
  const double d = m.hasMatch() ? m.captured(1).toDouble() : 0;
  // Ten "+" are the top of the scale; a larger number would otherwise build a
  // caption as long as the number.
  const int cruces = int(std::nearbyint(std::clamp(d, 0.0, 10.0)));
  if (cruces == 0)
    return QStringLiteral("   (o)");
  return QStringLiteral("  (") + QString(cruces, QLatin1Char('+')) + QLatin1Char(')');
}

QString tituloDe(const Fila &f) {
  QString t = txt(f, "TITU");
  if (f.value(QStringLiteral("TIPO")).toInt() == 10)
    t += valoracionPelicula(f.value(QStringLiteral("VALO")));
  return t;
}

bool tieneTituloOriginal(int tipo) {
  return tipo != 20;
}

QString textoGenero(int tipo, const QVariant &nombre, const Lengua &l) {
  // Type 1 takes its own genre caption; every other type shares one.
  return rotulado(l(tipo == 1 ? 519 : 518), nombre.toString());
}

QString textoIdioma(const QVariant &nombre, const Lengua &l) {
  return rotulado(l(141), nombre.toString());
}

// Chooses the body builder by TIPO. A type outside the listed ones gets an empty Cuerpo, so the
// card shows no authors, body or collection.
Cuerpo cuerpoDe(int tipo, const Fila &f, const Busquedas &b, const Lengua &l) {
  switch (tipo) {
  case 0:
  case 1:
  case 2:
  case 40:
    return impresos(f, b, l);
  case 10:
    return pelicula(f, b, l);
  case 20:
  case 21:
  case 30:
  case 31:
  case 32:
    return musicaYFotos(tipo, f, b, l);
  default:
    return {};
  }
}

// Types 30, 31 and 32 share one icon, just as they share one body builder in cuerpoDe.
QString iconoDe(int tipo) {
  switch (tipo) {
  case 0:
    return QStringLiteral("Lite.gif");
  case 1:
    return QStringLiteral("perio.gif");
  case 2:
    return QStringLiteral("Otros.gif");
  case 40:
    return QStringLiteral("multi.gif");
  case 10:
    return QStringLiteral("Cine.gif");
  case 20:
    return QStringLiteral("CLASICA.gif");
  case 21:
    return QStringLiteral("POP.GIF");
  case 30:
  case 31:
  case 32:
    return QStringLiteral("Diapo.gif");
  default:
    return {};
  }
}

BotonPrestar botonPrestar(const Fila &f, bool usuarioPuedePrestar) {
  // Whether a document may be lent is decided from NOTA and DESI alone, before the user's right is
  // looked at.
  if (!catalogo::prestable(f.value(QStringLiteral("NOTA")), f.value(QStringLiteral("DESI"))))
    return BotonPrestar::Ocultar;
  return usuarioPuedePrestar ? BotonPrestar::Mostrar : BotonPrestar::Mantener;
}

Portada portadaDe(const QString &carpetaPortadas, qint64 registro) {
  // A JPG is preferred over a GIF for the same registration number. With neither, the default
  // cover is looked up by name from the covers folder.
  const imagenes::Archivos a = imagenes::archivosDe(carpetaPortadas, registro);
  if (!a.jpg.isEmpty())
    return {a.jpg, true};
  if (!a.gif.isEmpty())
    return {a.gif, false};
  return {imagenes::buscar(carpetaPortadas, QStringLiteral("Norvi32r.GIF")), false};
}

} // namespace busqueda

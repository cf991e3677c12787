#include "shared/textos.h"
#include "app/nucleo.h"
#include "platform/db/conexion.h"

#include <cmath>

namespace {

QChar letra(const QString &s, qsizetype i) {
  return i >= 0 && i < s.size() ? s.at(i) : QChar();
}

bool vocal(QChar c) {
  const QChar base = c.decomposition().isEmpty() ? c : c.decomposition().at(0);
  return QStringLiteral("aeiou").contains(base.toLower());
}

// An i or u before another vowel sounds as a consonant: "iogurt", "Huelva".
bool semiconsonante(const QString &s, qsizetype i) {
  const QChar c = letra(s, i).toLower();
  const QChar base = c.decomposition().isEmpty() ? c : c.decomposition().at(0);
  return (base == QLatin1Char('i') || base == QLatin1Char('u')) && vocal(letra(s, i + 1));
}

} // namespace

QString unirDe(int idioma, const QString &antes, const QString &nombre) {
  const QString de = QStringLiteral("de ");
  if (idioma != 2 || !antes.endsWith(de) ||
      (antes.size() > de.size() && antes.at(antes.size() - de.size() - 1).isLetter()))
    return antes + nombre;
  const QString n = nombre.trimmed();
  const qsizetype i = letra(n, 0).toLower() == QLatin1Char('h') ? 1 : 0;
  if (!vocal(letra(n, i)) || semiconsonante(n, i))
    return antes + nombre;
  return antes.left(antes.size() - 2) + QLatin1Char('\'') + n;
}

QString FechaEnLetras(const Nucleo &app) {
  const QDate d = app.hoy();
  const int idioma = app.ajustes.IdiomaInterfaz;
  // Messages 457 (January) to 468 (December) hold the month names.
  const QString mes = idioma >= 1 && idioma <= 3 ? app.TextoMensaje(456 + d.month()) : QString();
  return QStringLiteral("%1 de %2 de %3").arg(d.day()).arg(mes).arg(d.year(), 4, 10, QChar('0'));
}

QString ClaseLetra(QChar c) {
  // One character for one: the lower case of "İ" is an i and a combining dot,
  // two characters where the stored text, matched a character at a time, has
  // one. The first stands for the whole.
  const QString m = QString(c).toLower();
  const QChar x = m.isEmpty() ? c : m.at(0);
  static const QString a = QStringLiteral("aáàäâ"), e = QStringLiteral("eéèëê"),
                       i = QStringLiteral("iíìïî"), o = QStringLiteral("oóòöô"),
                       u = QStringLiteral("uúùüû"), n = QStringLiteral("nñ");
  if (a.contains(x))
    return QStringLiteral("[Aaáàäâ]");
  if (e.contains(x))
    return QStringLiteral("[Eeéèëê]");
  // "İ" is an i with a dot above, as the collation has it.
  if (i.contains(x))
    return QStringLiteral("[Iiíìïîİ]");
  if (o.contains(x))
    return QStringLiteral("[Ooóòöô]");
  if (u.contains(x))
    return QStringLiteral("[Uuúùüû]");
  if (n.contains(x))
    return QStringLiteral("[nNñÑ]");
  return QString(x);
}

QString PatronSinAcentos(const QString &texto) {
  // Blanks around the words are left out: a search typed with a blank at the
  // end still finds the title that has none.
  qsizetype desde = 0, hasta = texto.size();
  while (desde < hasta && texto[desde] == ' ')
    ++desde;
  while (hasta > desde && texto[hasta - 1] == ' ')
    --hasta;
  QString p;
  for (QChar c : QStringView(texto).mid(desde, hasta - desde)) {
    if (c == '[')
      p += QStringLiteral("[[]"); // a set holding only "[": the character itself
    else
      p += ClaseLetra(c);
  }
  return p;
}

qint64 RegistroSiguiente(db::Conexion &c) {
  const qint64 mayor =
      c.escalar(QStringLiteral("SELECT max(ifnull((SELECT max(NULI) FROM LIBROS), 0), "
                               "ifnull((SELECT max(NULI) FROM ARCHPRES), 0))"))
          .toLongLong();
  if (mayor < kMaximoRegistro)
    return mayor + 1;
  // The first free number is 1 or follows a number in use.
  return c
      .escalar(QStringLiteral("SELECT min(n) FROM (SELECT 1 AS n UNION SELECT NULI + 1 FROM LIBROS "
                              "WHERE NULI >= 1 AND NULI < ?1 UNION SELECT NULI + 1 FROM ARCHPRES "
                              "WHERE NULI >= 1 AND NULI < ?1) AS libres "
                              "WHERE NOT EXISTS (SELECT 1 FROM LIBROS WHERE NULI = libres.n) "
                              "AND NOT EXISTS (SELECT 1 FROM ARCHPRES WHERE NULI = libres.n)"),
               {kMaximoRegistro})
      .toLongLong();
}

bool RegistroConHistoria(db::Conexion &c, qint64 numero) {
  return !c.escalar(QStringLiteral("SELECT 1 FROM ARCHPRES WHERE NULI = ?1 LIMIT 1"), {numero})
              .isNull();
}

QString TextoRegistroEnUso(const Nucleo &app) {
  return app.TextoMensaje(110) + QLatin1Char('\r') + app.TextoMensaje(111);
}

qint64 ComprobarRegistro(Nucleo &app, double numero) {
  app.estado.RegistroPropuesto = 0;
  if (app.estado.ModoIntro != Edicion::Alta)
    return 0;
  db::Tabla &libros = app.tablas().LIBROS;
  if (libros.Index() != QLatin1String("Registro"))
    libros.setIndex(QStringLiteral("Registro"));
  // Registration numbers are positive whole numbers.
  bool refusar =
      !std::isfinite(numero) || numero < 1 || numero != std::floor(numero) || numero > 9e15;
  if (!refusar) {
    libros.Seek(QStringLiteral("="), qint64(numero));
    refusar = !libros.NoMatch();
  }
  if (!refusar)
    return 0;
  // The cursor stands on the last document, as the callers expect.
  if (libros.RecordCount() > 0)
    libros.MoveLast();
  const qint64 propuesto = RegistroSiguiente(app.conexion());
  app.estado.RegistroPropuesto = 1;
  return propuesto;
}

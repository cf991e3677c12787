// Sizes of the text fields of the current schema. The engine keeps a text of
// any length, so these numbers are what makes "at most 33 characters" true;
// the schema tests hold them equal to the TEXT(n) each column declares.
#include "data/datos.h"
#include "data/esquema.h"
#include "platform/texto/linea.h"

#include <QHash>

namespace datos {

namespace {

struct Tabla {
  const char *nombre;
  // "FIELD n" for a text of n characters, "FIELD" for a field without a size.
  const char *campos;
};

constexpr Tabla kTablas[] = {
    {"LIBROS", "NULI TIPO TITU:125 TIT1:75 AUTO:75 AUT1:160 AUT2:50 TORI:100 ADAP:1 TRAD:50 "
               "ISBN:13 SOLI SIGL:3 NUCO:33 LETI:3 VALO:7 CIUD:45 EDIT:60 ANOP:5 EDIC:9 VOLU:13 "
               "PAGI:20 TAMA:20 COLE:75 OBSE:150 UBIC:40 NOTA:75 FOTO:50 FORM IDIO PUBL GENE DESI "
               "FICH CONS IdLIBR"},
    {"CONTENIDO", "NULI CONTMEMO"},
    {"ADAPTACIONES", "NULI TITU:100 AUTO:50"},
    {"CL_REFE", "NULI NURE"},
    {"REFERENC", "NURE REFE:33"},
    {"GENECINE", "TIPO NUGE NOMB:80 IdGene"},
    {"FORMATOS", "NUFO NOMB:80 IdFORM"},
    {"IDIOMAS", "NUID NOMB:80 IdIDIO"},
    {"CALIFICACION", "NUCA NOMB:80 IdCALI"},
    {"CDU", "NUCO:33 MATE:80"},
    {"Catalan", "NUCO:33 MATE:80"},
    {"Gallego", "NUCO:33 MATE:80"},
    {"Vasco", "NUCO:33 MATE:80"},
    {"CURSOS", "OCUP:80 SIN:1 NUCU"},
    {"SOCIOS", "NUSO NOMB:15 APEL:40 DIRE:40 CODI:40 TELE:12 OBSE:40 EMAIL:40 ALTA BAJA NCTO "
               "SANC VARO:1 USARE CARN ADUL IdSOCI"},
    {"ALUMNOS", "NUSO NULI FEPE FEDE CURS:84"},
    {"ARCHPRES", "NULI NUSO CURS:84 FEPE FEDE"},
    {"RESERVAS", "NUSO NULI FEDE CURS:84"},
    {"MODELOS", "NUMO RESU:80 TIPO:1 PAR1 PAR2 FIRM:80 FECH:1 IdMODE"},
    {"ESTPREST", "NULI NUSO SOLI CURS:84 AUTO:75 AUT1:160 TITU:125 TIT1:75 NOMB:15 APEL:40 "
                 "DIRE:40 CODI:40 USARE PAR1 PAR2"},
    {"E_ANUAL", "MES NMES:20 HOMB MUJE NINO NINA LIBR CINE MUSI FOTO MULT LITE HUMA CIEN OTRO"},
    // Written only by the catalogue's triggers, from fields that have a size.
    {"PLEGADOS", "NULI AUTO TITU NUCO"},
};

// The fields that hold a date. Every writer binds a date, which the
// connection writes as ISO text "yyyy-mm-dd" (an empty one as empty text), or
// leaves the field NULL; no step of the migrations rewrites them.
constexpr Tabla kFechas[] = {
    {"SOCIOS", "ALTA BAJA NCTO SANC"},
    {"ALUMNOS", "FEPE FEDE"},
    {"ARCHPRES", "FEPE FEDE"},
    {"RESERVAS", "FEDE"},
};

QString clave(const QString &tabla, const QString &campo) {
  return tabla.toUpper() + '.' + campo.toUpper();
}

const QHash<QString, int> &tamanos() {
  static const QHash<QString, int> t = [] {
    QHash<QString, int> h;
    for (const Tabla &tb : kTablas)
      for (const QString &c : QString::fromLatin1(tb.campos).split(' ', Qt::SkipEmptyParts)) {
        QStringList partes = c.split(':');
        h.insert(clave(QString::fromLatin1(tb.nombre), partes[0]),
                 partes.size() > 1 ? partes[1].toInt() : 0);
      }
    // USUARIOS: the sign-in name has a size; the password hash, the date,
    // the yes/no fields and the row's number have none.
    for (const QString &c : esquema::columnasUsuariosV1())
      h.insert(clave("USUARIOS", c), 0);
    h.insert(clave("USUARIOS", "IdUSUA"), 0);
    h.insert(clave("USUARIOS", "Usuario"), 20);
    return h;
  }();
  return t;
}

} // namespace

int tamanoCampo(const QString &tabla, const QString &campo) {
  return tamanos().value(clave(tabla, campo), -1);
}

QStringList camposDeFecha(const QString &tabla) {
  for (const Tabla &t : kFechas)
    if (tabla.compare(QLatin1String(t.nombre), Qt::CaseInsensitive) == 0)
      return QString::fromLatin1(t.campos).split(' ', Qt::SkipEmptyParts);
  return {};
}

QString recortar(const QString &tabla, const QString &campo, const QString &valor) {
  int n = tamanoCampo(tabla, campo);
  return n > 0 ? texto::primeras(texto::unaLinea(valor), n) : valor;
}

} // namespace datos

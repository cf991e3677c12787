// The sample data set of a new installation: enough documents of every kind,
// references, members and loans for each window to show something. Numbers
// stay within the ranges of datos::demo, which the deletion of the sample data
// removes. Dates are relative to the day of installation; the first login
// re-dates the loans anyway.
#include "data/datos.h"
#include "platform/db/conexion.h"

namespace datos {

namespace {

// Loan period of the sample loans: the default of a new installation's
// settings, which this layer does not read.
constexpr int kDiasPrestamo = 15;

struct Documento {
  int nuli, tipo;
  int diasDesdeAlta; // SOLI: days before the day of installation
  // "FIELD=value|..." for the fields of LIBROS the document fills; the rest
  // keep their defaults, as the editor leaves the fields a type does not use.
  // GENE, FORM, IDIO and PUBL are given by the entry's name.
  const char *campos;
};

const Documento kDocumentos[] = {
    {6, 0, 400,
     "TITU=Platero y yo|TIT1=Elegía andaluza|AUTO=Jiménez, Juan Ramón|NUCO=N|CIUD=Madrid|"
     "EDIT=Cátedra|ANOP=2005|EDIC=12ª|PAGI=220|TAMA=18 cm|COLE=Letras Hispánicas|"
     "UBIC=Estantería 3|GENE=Novela|IDIO=Español|PUBL=Todos los públicos"},
    {7, 0, 380,
     "TITU=La casa de Bernarda Alba|TIT1=Drama de mujeres en los pueblos de España|"
     "AUTO=García Lorca, Federico|NUCO=T|CIUD=Madrid|EDIT=Cátedra|ANOP=2010|EDIC=8ª|PAGI=208|"
     "TAMA=18 cm|COLE=Letras Hispánicas|UBIC=Estantería 3|GENE=Teatro|IDIO=Español|"
     "PUBL=Juvenil"},
    {8, 0, 360,
     "TITU=Campos de Castilla|AUTO=Machado, Antonio|NUCO=P|CIUD=Madrid|EDIT=Cátedra|ANOP=2007|"
     "EDIC=5ª|PAGI=256|TAMA=18 cm|COLE=Letras Hispánicas|UBIC=Estantería 3|GENE=Poesía|"
     "IDIO=Español|PUBL=Juvenil"},
    {9, 0, 350,
     "TITU=Don Quijote de la Mancha|TIT1=Edición adaptada|AUTO=Cervantes Saavedra, Miguel de|"
     "NUCO=N|CIUD=Barcelona|EDIT=Vicens Vives|ANOP=2004|EDIC=1ª|PAGI=448|TAMA=24 cm|"
     "COLE=Clásicos Adaptados|OBSE=Ilustraciones a color|UBIC=Estantería 4|GENE=Aventuras|"
     "IDIO=Español|PUBL=Juvenil|FICH=-1"},
    {10, 0, 320,
     "TITU=Marianela|AUTO=Pérez Galdós, Benito|NUCO=N|CIUD=Madrid|EDIT=Alianza|ANOP=2001|"
     "EDIC=3ª|PAGI=240|TAMA=18 cm|COLE=El Libro de Bolsillo|UBIC=Estantería 4|GENE=Novela|"
     "IDIO=Español|PUBL=Juvenil"},
    {11, 0, 300,
     "TITU=Rimas y leyendas|AUTO=Bécquer, Gustavo Adolfo|NUCO=P|CIUD=Madrid|EDIT=Espasa|"
     "ANOP=2003|EDIC=2ª|PAGI=304|TAMA=19 cm|COLE=Austral|UBIC=Estantería 3|GENE=Poesía|"
     "IDIO=Español|PUBL=Juvenil"},
    // A periodical: AUTO holds volume, number and date, TIT1 the cover topic.
    {12, 1, 90,
     "TITU=Ciencia Joven|TIT1=El sistema solar|AUTO=Año 5, nº 45, marzo|"
     "AUT1=Redacción de Ciencia Joven|NUCO=5|CIUD=Madrid|EDIT=Ediciones Escolares|ANOP=2023|"
     "PAGI=66|TAMA=28 cm|UBIC=Hemeroteca|GENE=Mensual|IDIO=Español|PUBL=Todos los públicos"},
    {13, 2, 250,
     "TITU=Atlas de geografía de España|AUTO=Martínez Ruiz, Carmen|NUCO=912|CIUD=Madrid|"
     "EDIT=Ediciones Escolares|ANOP=2019|EDIC=2ª|PAGI=128|TAMA=30 cm|COLE=Atlas Escolares|"
     "OBSE=Mapas físicos y políticos|UBIC=Sala de consulta|NOTA=No se presta: consulta en sala|"
     "GENE=Divulgación|IDIO=Español|PUBL=Todos los públicos|FICH=-1"},
    {14, 2, 200,
     "TITU=Breve historia de España|AUTO=Fernández López, Ana|AUT1=Gómez Serrano, Luis|"
     "NUCO=94(460)|CIUD=Sevilla|EDIT=Editorial del Sur|ANOP=2018|EDIC=1ª|PAGI=312|TAMA=22 cm|"
     "COLE=Historia para Todos|UBIC=Estantería 6|GENE=Divulgación|IDIO=Español|PUBL=Juvenil"},
    {15, 2, 150,
     "TITU=Iniciación a la astronomía|TIT1=Guía para observar el cielo|AUTO=Sánchez Gil, Pedro|"
     "NUCO=52|CIUD=Valencia|EDIT=Ediciones Escolares|ANOP=2020|EDIC=1ª|PAGI=160|TAMA=24 cm|"
     "COLE=Ciencia Fácil|UBIC=Estantería 5|GENE=Divulgación|IDIO=Español|"
     "PUBL=Todos los públicos"},
    // Films: AUTO the director, AUT1 the cast, TRAD the screenplay, CIUD the
    // nationality, EDIT the production company, PAGI the duration, COLE the
    // distributor. This one adapts a work (ADAPTACIONES, CONTENIDO below).
    {16, 10, 120,
     "TITU=La casa de Bernarda Alba|AUTO=Camus, Mario|"
     "AUT1=Irene Gutiérrez Caba, Ana Belén, Florinda Chico, Enriqueta Carballeira|ADAP=S|"
     "TRAD=Camus, Mario|NUCO=791|CIUD=España|EDIT=Producciones cinematográficas|ANOP=1987|"
     "PAGI=103 min|COLE=Distribuidora Escolar|UBIC=Videoteca|FOTO=Color|GENE=Drama|FORM=DVD|"
     "IDIO=Español|PUBL=Mayores de 12 años"},
    {17, 10, 110,
     "TITU=Bienvenido, Mister Marshall|AUTO=García Berlanga, Luis|"
     "AUT1=José Isbert, Lolita Sevilla, Manolo Morán|TRAD=García Berlanga, Luis|NUCO=791|"
     "CIUD=España|EDIT=UNINCI|ANOP=1953|PAGI=78 min|COLE=Distribuidora Escolar|"
     "UBIC=Videoteca|FOTO=Blanco y Negro|GENE=Comedia|FORM=DVD|IDIO=Español|"
     "PUBL=Todos los públicos"},
    // Classical music: TITU the work, TIT1 the record, AUTO the composer, AUT1
    // the conductor, AUT2 the orchestra, TORI the soloist, TRAD the producer.
    {18, 20, 100,
     "TITU=Concierto de Aranjuez|TIT1=Música española para guitarra|AUTO=Rodrigo, Joaquín|"
     "AUT1=Ruiz Blanco, Andrés|AUT2=Orquesta Sinfónica Escolar|"
     "TORI=Navarro, Lucía (guitarra)|TRAD=Estudio Escolar|NUCO=78|CIUD=Madrid|"
     "EDIT=Sello Clásico|ANOP=2015|PAGI=58 min|UBIC=Fonoteca|FOTO=Estereo|GENE=Clásica|FORM=CD|"
     "IDIO=Español|PUBL=Todos los públicos"},
    {19, 21, 90,
     "TITU=Canciones populares españolas|AUTO=Grupo Alborada|AUT1=Coro Infantil del Colegio|"
     "AUT2=Popular|TRAD=Estudio Escolar|NUCO=78|CIUD=Zaragoza|EDIT=Sello Popular|ANOP=2012|"
     "PAGI=45 min|UBIC=Fonoteca|FOTO=Estereo|GENE=Folk|FORM=CD|IDIO=Español|"
     "PUBL=Todos los públicos"},
    // Photographic documents: TRAD the maker, PAGI the number of slides.
    {20, 30, 80,
     "TITU=El arte románico en Castilla|AUTO=Díaz Moreno, Luis|TRAD=Díaz Moreno, Luis|NUCO=72|"
     "ANOP=1998|EDIC=1ª|PAGI=36|UBIC=Archivo gráfico|IDIO=Español|PUBL=Todos los públicos"},
    {21, 31, 60,
     "TITU=Pintura española del siglo XIX|TIT1=Catálogo de la exposición|"
     "AUTO=Gómez Serrano, Isabel|TRAD=Museo Provincial|NUCO=75|ANOP=2016|EDIC=1ª|PAGI=96|"
     "UBIC=Archivo gráfico|IDIO=Español|PUBL=Todos los públicos"},
    {22, 40, 30,
     "TITU=Enciclopedia multimedia de ciencias|AUTO=Equipo Didáctico|NUCO=5|CIUD=Madrid|"
     "EDIT=Ediciones Escolares|ANOP=2021|EDIC=1ª|PAGI=2 discos|COLE=Aula Digital|"
     "UBIC=Aula de informática|IDIO=Español|PUBL=Todos los públicos"},
    // A desideratum: wanted, not yet held.
    {23, 0, 5,
     "TITU=Lazarillo de Tormes|AUTO=Anónimo|NUCO=N|CIUD=Madrid|EDIT=Cátedra|ANOP=2011|"
     "EDIC=25ª|PAGI=192|TAMA=18 cm|COLE=Letras Hispánicas|NOTA=Pedido a la editorial|"
     "GENE=Novela|IDIO=Español|PUBL=Juvenil|DESI=-1"},
};

const char *const kReferencias[] = {
    "Amistad",
    "Aventuras",
    "Animales",
    "Naturaleza",
    "Andalucía",
    "Castilla",
    "Poesía española",
    "Teatro español",
    "Novela picaresca",
    "Siglo de Oro",
    "Generación del 98",
    "Generación del 27",
    "Romanticismo",
    "Realismo",
    "Familia",
    "Infancia",
    "Mujer",
    "Música clásica",
    "Música popular",
    "Cine español",
    "Astronomía",
    "Sistema solar",
    "Medio ambiente",
    "Historia de España",
    "Geografía de España",
    "Arte románico",
    "Pintura española",
};

// Links of each sample document to the references above (by number).
struct Enlaces {
  int nuli;
  QList<int> nures;
};
const Enlaces kEnlaces[] = {
    {6, {3, 5, 16}},   {7, {8, 12, 15, 17}}, {8, {6, 7, 11}},   {9, {2, 10}}, {10, {14, 16}},
    {11, {7, 13}},     {12, {21, 22}},       {13, {25}},        {14, {24}},   {15, {21, 22}},
    {16, {8, 17, 20}}, {17, {20, 1}},        {18, {18}},        {19, {19}},   {20, {6, 26}},
    {21, {27, 13}},    {22, {4, 21, 23}},    {23, {9, 10, 16}},
};

struct Socio {
  int nuso;
  const char *nomb, *apel, *dire, *codi, *tele, *obse, *email, *varo;
  int edad, mesesAlta;
  bool usare, carnet;
};
const Socio kSocios[] = {
    {1, "Lucía", "García Fernández", "C/ Mayor, 12", "28013", "600123456", "", "", "N", 12, 10,
     false, false},
    {2, "Pablo", "Martín López", "Avda. de la Constitución, 3", "41004", "600234567", "", "", "S",
     13, 9, false, true},
    {3, "Carmen", "Ruiz Sánchez", "C/ del Sol, 45, 2º B", "46001", "961234567", "Profesora",
     "carmen.ruiz@example.org", "N", 48, 24, true, false},
    {4, "Javier", "Moreno Díaz", "Plaza de España, 7", "50001", "976123456", "",
     "javier.moreno@example.org", "S", 35, 14, true, false},
    {5, "Sara", "Jiménez Gil", "C/ de la Fuente, 8", "37002", "923123456", "", "", "N", 11, 3,
     false, true},
};

// Current loans, in registration-number order: the first falls due yesterday,
// each next one a day later, as the re-dating at the first login leaves them.
// The course is one of the default courses (cursoInicial), then the group
// and the shift.
struct Prestamo {
  int nuli, nuso;
  int curso;
  const char *grupo;
};
const Prestamo kPrestamos[] = {
    {6, 1, 0, " A"},
    {9, 2, 1, " B T"},
    {16, 3, 6, ""},
    {19, 5, 0, " A"},
};

QVariant texto(const char *s) {
  return QString::fromUtf8(s);
}

QVariant sino(bool b) {
  return db::sino(b);
}

// The code of an authority entry by its Spanish name: the code the authority
// data give it (its name there is in the installation's language) when the
// table has that code, else the entry of that name; 0 ("none") when missing.
int codigo(db::Conexion &c, const char *tabla, const char *campo, const QString &nombre,
           int grupo = 0) {
  const QString grupoSql = grupo ? QStringLiteral(" AND TIPO = ?") : QString();
  const int inicial = codigoInicial(QLatin1String(tabla), nombre, grupo);
  if (inicial) {
    QVariantList ps{inicial};
    if (grupo)
      ps << grupo;
    const QString sql = QStringLiteral("SELECT count(*) FROM %2 WHERE %1 = ?")
                            .arg(QLatin1String(campo), QLatin1String(tabla)) +
                        grupoSql;
    if (c.escalar(sql, ps).toInt() > 0)
      return inicial;
  }
  QVariantList ps{nombre};
  if (grupo)
    ps << grupo;
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE NOMB = ?")
                          .arg(QLatin1String(campo), QLatin1String(tabla)) +
                      grupoSql;
  return c.escalar(sql, ps).toInt();
}

void insertar(db::Conexion &c, const char *tabla, const QStringList &campos,
              const QVariantList &valores) {
  QStringList marcas;
  for (int i = 0; i < campos.size(); ++i)
    marcas << QStringLiteral("?");
  c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(tabla), campos.join(", "), marcas.join(", ")),
            valores);
}

// The GENECINE group whose names a document type uses.
int grupoGenero(int tipo) {
  switch (tipo) {
  case 0:
  case 2:
    return 2; // literary genres
  case 1:
    return 4; // periodicities
  case 10:
    return 1; // film genres
  case 20:
  case 21:
    return 3; // music genres
  }
  return 0;
}

void cargarDocumentos(db::Conexion &c, QDate hoy) {
  for (const Documento &d : kDocumentos) {
    QStringList campos{"NULI", "TIPO", "SOLI"};
    QVariantList valores{d.nuli, d.tipo, hoy.addDays(-d.diasDesdeAlta)};
    QString autor, titulo;
    for (const QString &par : QString::fromUtf8(d.campos).split('|')) {
      const QString campo = par.section('=', 0, 0), valor = par.section('=', 1);
      QVariant v = valor;
      if (campo == "GENE")
        v = codigo(c, "GENECINE", "NUGE", valor, grupoGenero(d.tipo));
      else if (campo == "FORM")
        v = codigo(c, "FORMATOS", "NUFO", valor);
      else if (campo == "IDIO")
        v = codigo(c, "IDIOMAS", "NUID", valor);
      else if (campo == "PUBL")
        v = codigo(c, "CALIFICACION", "NUCA", valor);
      else if (campo == "DESI" || campo == "FICH")
        v = valor.toInt();
      campos << campo;
      valores << v;
      if (campo == "AUTO")
        autor = valor;
      if (campo == "TITU")
        titulo = valor;
    }
    // The call-number letters as the catalogue editor takes them.
    campos << "SIGL"
           << "LETI";
    valores << autor.left(3).toUpper().trimmed() << titulo.left(3).toLower().trimmed();
    insertar(c, "LIBROS", campos, valores);
  }
  insertar(
      c, "ADAPTACIONES", {"NULI", "TITU", "AUTO"},
      {16, QStringLiteral("La casa de Bernarda Alba"), QStringLiteral("García Lorca, Federico")});
  insertar(c, "CONTENIDO", {"NULI", "CONTMEMO"},
           {16, QStringLiteral(
                    "Tras la muerte de su segundo marido, Bernarda Alba impone a sus cinco hijas "
                    "ocho años de luto encerradas en casa. La llegada de Pepe el Romano, "
                    "pretendiente de la mayor, despierta los celos y el deseo de libertad de las "
                    "hermanas.\r\nAdaptación de la obra de teatro de Federico García Lorca.")});
}

} // namespace

namespace demo {

QList<Muestra> documentos() {
  QList<Muestra> r;
  for (const Documento &d : kDocumentos)
    for (const QString &par : QString::fromUtf8(d.campos).split('|'))
      if (par.section('=', 0, 0) == QLatin1String("TITU"))
        r << Muestra{d.nuli, {{QStringLiteral("TITU"), par.section('=', 1)}}};
  return r;
}

QList<Muestra> referencias() {
  QList<Muestra> r;
  int nure = PrimeraReferencia;
  for (const char *refe : kReferencias)
    r << Muestra{nure++, {{QStringLiteral("REFE"), QString::fromUtf8(refe)}}};
  return r;
}

QList<Muestra> socios() {
  QList<Muestra> r;
  for (const Socio &s : kSocios)
    r << Muestra{s.nuso,
                 {{QStringLiteral("NOMB"), QString::fromUtf8(s.nomb)},
                  {QStringLiteral("APEL"), QString::fromUtf8(s.apel)}}};
  return r;
}

} // namespace demo

void cargarDatosDemo(db::Conexion &c, QDate hoy, int idioma) {
  db::Transaccion t(c);
  cargarDocumentos(c, hoy);

  int nure = demo::PrimeraReferencia;
  for (const char *refe : kReferencias)
    insertar(c, "REFERENC", {"NURE", "REFE"}, {nure++, texto(refe)});
  for (const Enlaces &e : kEnlaces)
    for (int n : e.nures)
      insertar(c, "CL_REFE", {"NULI", "NURE"}, {e.nuli, n});

  for (const Socio &s : kSocios)
    insertar(c, "SOCIOS",
             {"NUSO", "NOMB", "APEL", "DIRE", "CODI", "TELE", "OBSE", "EMAIL", "ALTA", "BAJA",
              "NCTO", "VARO", "USARE", "CARN", "ADUL"},
             {s.nuso, texto(s.nomb), texto(s.apel), texto(s.dire), texto(s.codi), texto(s.tele),
              texto(s.obse), texto(s.email), hoy.addMonths(-s.mesesAlta),
              hoy.addMonths(12 - s.mesesAlta % 12), hoy.addYears(-s.edad).addDays(-40 * s.nuso),
              texto(s.varo), sino(s.usare), sino(s.carnet), sino(s.edad >= 18)});

  int d = -1;
  for (const Prestamo &p : kPrestamos) {
    QDate fede = hoy.addDays(d++);
    insertar(c, "ALUMNOS", {"NUSO", "NULI", "FEPE", "FEDE", "CURS"},
             {p.nuso, p.nuli, fede.addDays(-kDiasPrestamo), fede,
              cursoInicial(p.curso, idioma) + QLatin1String(p.grupo)});
  }
  t.confirmar();
}

} // namespace datos

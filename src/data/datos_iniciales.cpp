// The authority data of a new installation. Codes below 500 belong to these
// entries; the entries the user adds get their automatic number + 500. Every
// group of genres and periodicities has the fallback entry 27 under one name
// (a code names one entry, and renaming or deleting it acts on all its rows),
// and formats, languages and ratings have the fallback entry 1.
#include "data/datos.h"
#include "platform/db/conexion.h"

namespace datos {

namespace {

// The common classes of the Universal Decimal Classification, with the letters
// that school libraries use for fiction (N novel, P poetry, T drama) and the
// usual place subdivisions. Subjects in Spanish, Catalan and Galician; the
// Basque table takes the Spanish subjects until someone translates them.
struct ClaseCDU {
  // nuco is the class code exactly as the tables store it in NUCO, dots, hyphens and parentheses
  // included. The three names are the subject in Spanish, Catalan and Galician.
  const char *nuco, *es, *ca, *gl;
};
// Each row's position in this array becomes its rowid when the authority data are loaded. So
// inserting an entry in the middle moves every later class to a new rowid in all four CDU tables.
constexpr ClaseCDU kCDU[] = {
    {"0", "Generalidades", "Generalitats", "Xeneralidades"},
    {"00", "Ciencia y conocimiento", "Ciència i coneixement", "Ciencia e coñecemento"},
    {"004", "Informática", "Informàtica", "Informática"},
    {"01", "Bibliografía", "Bibliografia", "Bibliografía"},
    {"02", "Bibliotecas", "Biblioteques", "Bibliotecas"},
    {"030", "Enciclopedias", "Enciclopèdies", "Enciclopedias"},
    {"06", "Asociaciones", "Associacions", "Asociacións"},
    {"070", "Periodismo. Prensa", "Periodisme. Premsa", "Xornalismo. Prensa"},
    {"1", "Filosofía. Psicología", "Filosofia. Psicologia", "Filosofía. Psicoloxía"},
    {"11", "Metafísica", "Metafísica", "Metafísica"},
    {"14", "Sistemas filosóficos", "Sistemes filosòfics", "Sistemas filosóficos"},
    {"159.9", "Psicología", "Psicologia", "Psicoloxía"},
    {"16", "Lógica", "Lògica", "Lóxica"},
    {"17", "Ética. Moral", "Ètica. Moral", "Ética. Moral"},
    {"2", "Religión", "Religió", "Relixión"},
    {"22", "Biblia", "Bíblia", "Biblia"},
    {"27", "Cristianismo", "Cristianisme", "Cristianismo"},
    {"29", "Mitología. Religiones no cristianas", "Mitologia. Religions no cristianes",
     "Mitoloxía. Relixións non cristiás"},
    {"3", "Ciencias sociales", "Ciències socials", "Ciencias sociais"},
    {"314", "Demografía. Población", "Demografia. Població", "Demografía. Poboación"},
    {"316", "Sociología", "Sociologia", "Socioloxía"},
    {"32", "Política", "Política", "Política"},
    {"33", "Economía", "Economia", "Economía"},
    {"34", "Derecho", "Dret", "Dereito"},
    {"35", "Administración pública", "Administració pública", "Administración pública"},
    {"36", "Servicios sociales", "Serveis socials", "Servizos sociais"},
    {"37", "Educación", "Educació", "Educación"},
    {"39", "Etnología. Costumbres. Folclore", "Etnologia. Costums. Folklore",
     "Etnoloxía. Costumes. Folclore"},
    {"398", "Cuentos populares. Leyendas", "Contes populars. Llegendes",
     "Contos populares. Lendas"},
    {"5", "Ciencias puras", "Ciències pures", "Ciencias puras"},
    {"502", "Medio ambiente", "Medi ambient", "Medio ambiente"},
    {"51", "Matemáticas", "Matemàtiques", "Matemáticas"},
    {"52", "Astronomía", "Astronomia", "Astronomía"},
    {"53", "Física", "Física", "Física"},
    {"54", "Química", "Química", "Química"},
    {"55", "Geología", "Geologia", "Xeoloxía"},
    {"56", "Paleontología", "Paleontologia", "Paleontoloxía"},
    {"57", "Biología", "Biologia", "Bioloxía"},
    {"58", "Botánica", "Botànica", "Botánica"},
    {"59", "Zoología", "Zoologia", "Zooloxía"},
    {"6", "Ciencias aplicadas. Tecnología", "Ciències aplicades. Tecnologia",
     "Ciencias aplicadas. Tecnoloxía"},
    {"61", "Medicina. Salud", "Medicina. Salut", "Medicina. Saúde"},
    {"62", "Ingeniería", "Enginyeria", "Enxeñaría"},
    {"63", "Agricultura. Ganadería", "Agricultura. Ramaderia", "Agricultura. Gandaría"},
    {"64", "Hogar. Cocina", "Llar. Cuina", "Fogar. Cociña"},
    {"65", "Empresa. Comunicación", "Empresa. Comunicació", "Empresa. Comunicación"},
    {"66", "Industria química", "Indústria química", "Industria química"},
    {"67", "Industrias y oficios", "Indústries i oficis", "Industrias e oficios"},
    {"69", "Construcción", "Construcció", "Construción"},
    {"7", "Arte. Deportes", "Art. Esports", "Arte. Deportes"},
    {"71", "Urbanismo. Paisaje", "Urbanisme. Paisatge", "Urbanismo. Paisaxe"},
    {"72", "Arquitectura", "Arquitectura", "Arquitectura"},
    {"73", "Escultura", "Escultura", "Escultura"},
    {"74", "Dibujo. Artes decorativas", "Dibuix. Arts decoratives", "Debuxo. Artes decorativas"},
    {"75", "Pintura", "Pintura", "Pintura"},
    {"76", "Grabado", "Gravat", "Gravado"},
    {"77", "Fotografía", "Fotografia", "Fotografía"},
    {"78", "Música", "Música", "Música"},
    {"79", "Ocio. Espectáculos. Juegos", "Lleure. Espectacles. Jocs", "Lecer. Espectáculos. Xogos"},
    {"791", "Cine", "Cinema", "Cinema"},
    {"792", "Artes escénicas", "Arts escèniques", "Artes escénicas"},
    {"793", "Danza", "Dansa", "Danza"},
    {"794", "Juegos de mesa", "Jocs de taula", "Xogos de mesa"},
    {"796", "Deportes", "Esports", "Deportes"},
    {"8", "Lengua. Literatura", "Llengua. Literatura", "Lingua. Literatura"},
    {"80", "Lingüística. Filología", "Lingüística. Filologia", "Lingüística. Filoloxía"},
    {"811.111", "Lengua inglesa", "Llengua anglesa", "Lingua inglesa"},
    {"811.133.1", "Lengua francesa", "Llengua francesa", "Lingua francesa"},
    {"811.134.2", "Lengua española", "Llengua castellana", "Lingua castelá"},
    {"82", "Teoría y crítica literaria", "Teoria i crítica literària",
     "Teoría e crítica literaria"},
    {"82-93", "Literatura infantil y juvenil", "Literatura infantil i juvenil",
     "Literatura infantil e xuvenil"},
    {"821.111", "Literatura inglesa", "Literatura anglesa", "Literatura inglesa"},
    {"821.133.1", "Literatura francesa", "Literatura francesa", "Literatura francesa"},
    {"821.134.2", "Literatura española", "Literatura castellana", "Literatura castelá"},
    {"N", "Novela", "Novel·la", "Novela"},
    {"P", "Poesía", "Poesia", "Poesía"},
    {"T", "Teatro", "Teatre", "Teatro"},
    {"9", "Geografía. Historia", "Geografia. Història", "Xeografía. Historia"},
    {"908", "Estudios locales", "Estudis locals", "Estudos locais"},
    {"91", "Geografía. Viajes", "Geografia. Viatges", "Xeografía. Viaxes"},
    {"912", "Atlas. Mapas", "Atles. Mapes", "Atlas. Mapas"},
    {"92", "Biografías", "Biografies", "Biografías"},
    {"93", "Historia universal", "Història universal", "Historia universal"},
    {"94(460)", "Historia de España", "Història d'Espanya", "Historia de España"},
    {"(4)", "Europa", "Europa", "Europa"},
    {"(460)", "España", "Espanya", "España"},
    {"(5)", "Asia", "Àsia", "Asia"},
    {"(6)", "África", "Àfrica", "África"},
    {"(7)", "América del Norte y Central", "Amèrica del Nord i Central",
     "América do Norte e Central"},
    {"(8)", "América del Sur", "Amèrica del Sud", "América do Sur"},
    {"(9)", "Oceanía", "Oceania", "Oceanía"},
};

// GENECINE groups.
enum Grupo { Cine = 1, Literario = 2, Musical = 3, Periodicidad = 4 };

// A name of the lookup tables in each interface language: Spanish, Catalan,
// Galician. The codes are the same whatever the language.
struct Nombre {
  // es also doubles as the key that codigoInicial and codigoEnLista match against, whatever the
  // installation's language.
  const char *es, *ca, *gl;
  // Interface language 2 picks Catalan and 3 picks Galician. Any other value, 1, 0 or out-of-range
  // ones included, falls back to Spanish.
  const char *en(int idioma) const { return idioma == 2 ? ca : idioma == 3 ? gl : es; }
};

// This is the first entry of the format, language and rating lists, so it lands on the fallback
// code there. It is also the name of the four GENECINE fallback rows.
constexpr Nombre kSinEspecificar = {"Sin especificar", "Sense especificar", "Sen especificar"};

// A genre or periodicity belongs to a group, and the group goes into the TIPO column. The same
// Spanish name may appear in two groups, as Aventuras does for films and books.
struct Genero {
  int grupo;
  Nombre nombre;
};
// NUGE codes are handed out by position in this array, with the fallback code skipped, both here
// and in codigoInicial. Reordering or inserting entries renumbers every later one. Worked numbers,
// with the fallback at 27 as the file's header says: the 15 film genres get 1..15; the literary
// ones start at 16, Poesía skips 27 and gets 28, and Divulgación ends at 31; music then takes
// 32..43 and periodicities 44..52.
constexpr Genero kGeneros[] = {
    {Cine, {"Acción", "Acció", "Acción"}},
    {Cine, {"Animación", "Animació", "Animación"}},
    {Cine, {"Aventuras", "Aventures", "Aventuras"}},
    {Cine, {"Bélico", "Bèl·lic", "Bélico"}},
    {Cine, {"Ciencia ficción", "Ciència-ficció", "Ciencia ficción"}},
    {Cine, {"Comedia", "Comèdia", "Comedia"}},
    {Cine, {"Documental", "Documental", "Documental"}},
    {Cine, {"Drama", "Drama", "Drama"}},
    {Cine, {"Fantástico", "Fantàstic", "Fantástico"}},
    {Cine, {"Histórico", "Històric", "Histórico"}},
    {Cine, {"Musical", "Musical", "Musical"}},
    {Cine, {"Policíaco", "Policíac", "Policíaco"}},
    {Cine, {"Suspense", "Suspens", "Suspense"}},
    {Cine, {"Terror", "Terror", "Terror"}},
    {Cine, {"Western", "Western", "Western"}},
    {Literario, {"Aventuras", "Aventures", "Aventuras"}},
    {Literario, {"Biografía", "Biografia", "Biografía"}},
    {Literario, {"Ciencia ficción", "Ciència-ficció", "Ciencia ficción"}},
    {Literario, {"Cómic", "Còmic", "Cómic"}},
    {Literario, {"Cuento", "Conte", "Conto"}},
    {Literario, {"Ensayo", "Assaig", "Ensaio"}},
    {Literario, {"Fantasía", "Fantasia", "Fantasía"}},
    {Literario, {"Histórica", "Històrica", "Histórica"}},
    {Literario, {"Humor", "Humor", "Humor"}},
    {Literario, {"Misterio", "Misteri", "Misterio"}},
    {Literario, {"Novela", "Novel·la", "Novela"}},
    {Literario, {"Poesía", "Poesia", "Poesía"}},
    {Literario, {"Policíaca", "Policíaca", "Policíaca"}},
    {Literario, {"Teatro", "Teatre", "Teatro"}},
    {Literario, {"Divulgación", "Divulgació", "Divulgación"}},
    {Musical, {"Banda sonora", "Banda sonora", "Banda sonora"}},
    {Musical, {"Blues", "Blues", "Blues"}},
    {Musical, {"Canción de autor", "Cançó d'autor", "Canción de autor"}},
    {Musical, {"Clásica", "Clàssica", "Clásica"}},
    {Musical, {"Flamenco", "Flamenc", "Flamenco"}},
    {Musical, {"Folk", "Folk", "Folk"}},
    {Musical, {"Infantil", "Infantil", "Infantil"}},
    {Musical, {"Jazz", "Jazz", "Jazz"}},
    {Musical, {"Ópera", "Òpera", "Ópera"}},
    {Musical, {"Pop", "Pop", "Pop"}},
    {Musical, {"Rock", "Rock", "Rock"}},
    {Musical, {"Zarzuela", "Sarsuela", "Zarzuela"}},
    {Periodicidad, {"Diaria", "Diària", "Diaria"}},
    {Periodicidad, {"Semanal", "Setmanal", "Semanal"}},
    {Periodicidad, {"Quincenal", "Quinzenal", "Quincenal"}},
    {Periodicidad, {"Mensual", "Mensual", "Mensual"}},
    {Periodicidad, {"Bimestral", "Bimestral", "Bimestral"}},
    {Periodicidad, {"Trimestral", "Trimestral", "Trimestral"}},
    {Periodicidad, {"Semestral", "Semestral", "Semestral"}},
    {Periodicidad, {"Anual", "Anual", "Anual"}},
    {Periodicidad, {"Irregular", "Irregular", "Irregular"}},
};

// Formats of films and recordings, languages and audience ratings; the first
// of each list takes the fallback code 1.
constexpr Nombre kFormatos[] = {kSinEspecificar,
                                {"VHS", "VHS", "VHS"},
                                {"DVD", "DVD", "DVD"},
                                {"Blu-ray", "Blu-ray", "Blu-ray"},
                                {"CD", "CD", "CD"},
                                {"Vinilo", "Vinil", "Vinilo"},
                                {"Casete", "Casset", "Casete"},
                                {"MP3", "MP3", "MP3"},
                                {"Archivo digital", "Fitxer digital", "Ficheiro dixital"}};
// Index 0 (Sin especificar) takes the fallback code, and every other language follows at its index
// plus that code.
constexpr Nombre kIdiomas[] = {kSinEspecificar,
                               {"Español", "Espanyol", "Español"},
                               {"Catalán", "Català", "Catalán"},
                               {"Gallego", "Gallec", "Galego"},
                               {"Euskera", "Basc", "Éuscaro"},
                               {"Inglés", "Anglès", "Inglés"},
                               {"Francés", "Francès", "Francés"},
                               {"Alemán", "Alemany", "Alemán"},
                               {"Italiano", "Italià", "Italiano"},
                               {"Portugués", "Portuguès", "Portugués"},
                               {"Latín", "Llatí", "Latín"},
                               {"Árabe", "Àrab", "Árabe"}};
// The ratings follow the same numbering, with Sin especificar on the fallback code and the rest by
// position.
constexpr Nombre kCalificaciones[] = {
    kSinEspecificar,
    {"Todos los públicos", "Tots els públics", "Todos os públicos"},
    {"Infantil", "Infantil", "Infantil"},
    {"Juvenil", "Juvenil", "Xuvenil"},
    {"Mayores de 7 años", "Majors de 7 anys", "Maiores de 7 anos"},
    {"Mayores de 12 años", "Majors de 12 anys", "Maiores de 12 anos"},
    {"Mayores de 16 años", "Majors de 16 anys", "Maiores de 16 anos"},
    {"Mayores de 18 años", "Majors de 18 anys", "Maiores de 18 anos"},
    {"Adultos", "Adults", "Adultos"}};

// Courses as each language writes them: Catalan ordinals "1r, 2n, 3r, 4t",
// Spanish and Galician "1º".
struct Curso {
  // The course name in each interface language. Only the chosen language's name is stored, under
  // OCUP.
  Nombre ocup;
  // Stored under SIN as given: "S" for the six ESO and Bachillerato courses, "N" for Profesorado.
  const char *sin;
};
// cursoInicial indexes this array directly: 0 is 1º ESO and 6 is Profesorado. Reordering it
// changes which course an index names.
constexpr Curso kCursos[] = {
    {{"1º ESO", "1r ESO", "1º ESO"}, "S"},
    {{"2º ESO", "2n ESO", "2º ESO"}, "S"},
    {{"3º ESO", "3r ESO", "3º ESO"}, "S"},
    {{"4º ESO", "4t ESO", "4º ESO"}, "S"},
    {{"1º Bachillerato", "1r Batxillerat", "1º Bacharelato"}, "S"},
    {{"2º Bachillerato", "2n Batxillerat", "2º Bacharelato"}, "S"},
    {{"Profesorado", "Professorat", "Profesorado"}, "N"},
};

// Builds a two-column code table: the code column plus NOMB. Entry i gets code i +
// CodigoSustituto, so the first entry, Sin especificar, sits on the fallback code and the rest
// follow in list order.
template <size_t N>
TablaInicial codigos(const char *tabla, const char *codigo, const Nombre (&nombres)[N],
                     int idioma) {
  // A table name, its column names and an empty row list, filled by the loop below.
  TablaInicial t{
      QString::fromLatin1(tabla), {QString::fromLatin1(codigo), QStringLiteral("NOMB")}, {}};
  // Names are taken in the installation's language, while codes depend only on position. For
  // example, Español at index 1 gets 1 + CodigoSustituto whatever the language.
  for (size_t i = 0; i < N; ++i)
    t.filas << QVariantList{int(i) + CodigoSustituto, QString::fromUtf8(nombres[i].en(idioma))};
  return t;
}

// This is the reverse of codigos: it finds the code a Spanish name was given, using the same i +
// CodigoSustituto rule so both stay in step.
template <size_t N> int codigoEnLista(const Nombre (&nombres)[N], const QString &nombre) {
  for (size_t i = 0; i < N; ++i)
    if (nombre == QString::fromUtf8(nombres[i].es))
      return int(i) + CodigoSustituto;
  // Returns 0 when no Spanish name matches, including for names given in Catalan or Galician.
  return 0;
}

} // namespace

// Answers which code the authority data give an entry, by its Spanish name. It returns 0 for an
// unknown table or name. grupo only matters for GENECINE, where it tells apart names shared by
// several groups.
int codigoInicial(const QString &tabla, const QString &nombre, int grupo) {
  if (tabla == QLatin1String("GENECINE")) {
    // The fallback name yields the fallback code before the group is checked, so it is found even
    // with grupo 0.
    if (nombre == QString::fromUtf8(kSinEspecificar.es))
      return GeneroSustituto;
    // This numbering must stay identical to the one in tablasIniciales, or the looked-up code
    // points at a different genre than the one loaded.
    int codigo = 1;
    for (const Genero &g : kGeneros) {
      // Skipping the fallback code here mirrors the insert loop. Without the skip, every entry
      // from the fallback onwards would come out one lower than its stored NUGE.
      if (codigo == GeneroSustituto)
        ++codigo;
      // The code counter advances for entries of every group, because the codes run across the
      // whole array, not per group.
      if (g.grupo == grupo && nombre == QString::fromUtf8(g.nombre.es))
        return codigo;
      ++codigo;
    }
    // Reached for names missing from the list, and for any name when grupo matches no entry (for
    // example 0).
    return 0;
  }
  // Each of these tables matches the Spanish names of its own list, in the order codigos numbered
  // them.
  if (tabla == QLatin1String("FORMATOS"))
    return codigoEnLista(kFormatos, nombre);
  if (tabla == QLatin1String("IDIOMAS"))
    return codigoEnLista(kIdiomas, nombre);
  if (tabla == QLatin1String("CALIFICACION"))
    return codigoEnLista(kCalificaciones, nombre);
  return 0;
}

// Returns an empty string for an index outside kCursos, so callers can append a group to the
// result without a separate check.
QString cursoInicial(int i, int idioma) {
  if (i < 0 || i >= int(std::size(kCursos)))
    return {};
  return QString::fromUtf8(kCursos[i].ocup.en(idioma));
}

// Returns the tables in the order cargarDatosIniciales inserts them. Each table's rows are listed
// in the order that gives them their rowids.
QList<TablaInicial> tablasIniciales(int idioma) {
  QList<TablaInicial> r;
  // The four CDU tables are built regardless of the interface language. Each gets the same NUCO
  // sequence, and only the subject language differs.
  for (const char *tabla : {"CDU", "Catalan", "Gallego", "Vasco"}) {
    TablaInicial t{
        QString::fromLatin1(tabla), {QStringLiteral("NUCO"), QStringLiteral("MATE")}, {}};
    for (const ClaseCDU &k : kCDU) {
      // Only Catalan and Gallego have their own subjects. Both CDU and Vasco take the Spanish
      // names.
      const char *mate = qstrcmp(tabla, "Catalan") == 0   ? k.ca
                         : qstrcmp(tabla, "Gallego") == 0 ? k.gl
                                                          : k.es;
      // No code column here, so the class's position in kCDU is all that identifies the row,
      // through its rowid.
      t.filas << QVariantList{QString::fromUtf8(k.nuco), QString::fromUtf8(mate)};
    }
    r << t;
  }

  // Codes from 1 upwards in list order, skipping the fallback code, which
  // every group then gets under the same name.
  TablaInicial generos{QStringLiteral("GENECINE"),
                       {QStringLiteral("TIPO"), QStringLiteral("NUGE"), QStringLiteral("NOMB")},
                       {}};
  // This counter must follow the same skip rule as codigoInicial.
  int codigo = 1;
  for (const Genero &g : kGeneros) {
    if (codigo == GeneroSustituto)
      ++codigo;
    // Only the name is localised: TIPO and NUGE are the same in every language.
    generos.filas << QVariantList{g.grupo, codigo++, QString::fromUtf8(g.nombre.en(idioma))};
  }
  // The four fallback rows come after all 51 listed entries, so in GENECINE they get rowids 52 to
  // 55.
  for (int grupo : {Cine, Literario, Musical, Periodicidad})
    generos.filas << QVariantList{grupo, GeneroSustituto,
                                  QString::fromUtf8(kSinEspecificar.en(idioma))};
  r << generos;

  // Format, language and rating codes are positional, and lookups by name go through
  // codigoEnLista.
  r << codigos("FORMATOS", "NUFO", kFormatos, idioma);
  r << codigos("IDIOMAS", "NUID", kIdiomas, idioma);
  r << codigos("CALIFICACION", "NUCA", kCalificaciones, idioma);

  // CURSOS rows carry no code of their own, only the localised name and SIN.
  TablaInicial cursos{
      QStringLiteral("CURSOS"), {QStringLiteral("OCUP"), QStringLiteral("SIN")}, {}};
  for (const Curso &k : kCursos)
    cursos.filas << QVariantList{QString::fromUtf8(k.ocup.en(idioma)), QString::fromLatin1(k.sin)};
  r << cursos;
  return r;
}

// Loads every table of tablasIniciales into the connection in the given interface language. Each
// row is inserted with an explicit rowid.
void cargarDatosIniciales(db::Conexion &c, int idioma) {
  // All the tables are inserted inside one transaction.
  db::Transaccion t(c);
  for (const TablaInicial &k : tablasIniciales(idioma)) {
    // The first "?" is for rowid and one more follows per column. FORMATOS with NUFO and NOMB thus
    // gets "?, ?, ?".
    QStringList marcas{QStringLiteral("?")};
    for (qsizetype i = 0; i < k.columnas.size(); ++i)
      marcas << QStringLiteral("?");
    // Table and column names are written into the SQL text from the fixed names above, while row
    // values are bound as parameters.
    const QString sql = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (%3)")
                            .arg(k.tabla, k.columnas.join(", "), marcas.join(", "));
    // Each row under its place in the list: the number a repair puts a lost
    // one back under.
    for (qsizetype i = 0; i < k.filas.size(); ++i)
      c.Execute(sql, QVariantList{i + 1} + k.filas[i]);
  }
  // Reached only after every table's rows have been inserted, so the whole authority set is
  // confirmed at once.
  t.confirmar();
}

} // namespace datos

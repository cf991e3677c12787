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
  const char *nuco, *es, *ca, *gl;
};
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

constexpr const char *kSinEspecificar = "Sin especificar";

struct Genero {
  int grupo;
  const char *nombre;
};
constexpr Genero kGeneros[] = {
    {Cine, "Acción"},
    {Cine, "Animación"},
    {Cine, "Aventuras"},
    {Cine, "Bélico"},
    {Cine, "Ciencia ficción"},
    {Cine, "Comedia"},
    {Cine, "Documental"},
    {Cine, "Drama"},
    {Cine, "Fantástico"},
    {Cine, "Histórico"},
    {Cine, "Musical"},
    {Cine, "Policíaco"},
    {Cine, "Suspense"},
    {Cine, "Terror"},
    {Cine, "Western"},
    {Literario, "Aventuras"},
    {Literario, "Biografía"},
    {Literario, "Ciencia ficción"},
    {Literario, "Cómic"},
    {Literario, "Cuento"},
    {Literario, "Ensayo"},
    {Literario, "Fantasía"},
    {Literario, "Histórica"},
    {Literario, "Humor"},
    {Literario, "Misterio"},
    {Literario, "Novela"},
    {Literario, "Poesía"},
    {Literario, "Policíaca"},
    {Literario, "Teatro"},
    {Literario, "Divulgación"},
    {Musical, "Banda sonora"},
    {Musical, "Blues"},
    {Musical, "Canción de autor"},
    {Musical, "Clásica"},
    {Musical, "Flamenco"},
    {Musical, "Folk"},
    {Musical, "Infantil"},
    {Musical, "Jazz"},
    {Musical, "Ópera"},
    {Musical, "Pop"},
    {Musical, "Rock"},
    {Musical, "Zarzuela"},
    {Periodicidad, "Diaria"},
    {Periodicidad, "Semanal"},
    {Periodicidad, "Quincenal"},
    {Periodicidad, "Mensual"},
    {Periodicidad, "Bimestral"},
    {Periodicidad, "Trimestral"},
    {Periodicidad, "Semestral"},
    {Periodicidad, "Anual"},
    {Periodicidad, "Irregular"},
};

// Formats of films and recordings, languages and audience ratings; the first
// of each list takes the fallback code 1.
constexpr const char *kFormatos[] = {kSinEspecificar, "VHS",    "DVD", "Blu-ray",        "CD",
                                     "Vinilo",        "Casete", "MP3", "Archivo digital"};
constexpr const char *kIdiomas[] = {kSinEspecificar, "Español",   "Catalán", "Gallego",
                                    "Euskera",       "Inglés",    "Francés", "Alemán",
                                    "Italiano",      "Portugués", "Latín",   "Árabe"};
constexpr const char *kCalificaciones[] = {kSinEspecificar,
                                           "Todos los públicos",
                                           "Infantil",
                                           "Juvenil",
                                           "Mayores de 7 años",
                                           "Mayores de 12 años",
                                           "Mayores de 16 años",
                                           "Mayores de 18 años",
                                           "Adultos"};

struct Curso {
  const char *ocup, *sin;
};
constexpr Curso kCursos[] = {
    {"1º ESO", "S"},          {"2º ESO", "S"},          {"3º ESO", "S"},      {"4º ESO", "S"},
    {"1º Bachillerato", "S"}, {"2º Bachillerato", "S"}, {"Profesorado", "N"},
};

template <size_t N>
void cargarCodigos(db::Conexion &c, const char *tabla, const char *codigo,
                   const char *const (&nombres)[N]) {
  const QString sql = QStringLiteral("INSERT INTO %1 (%2, NOMB) VALUES (?, ?)").arg(tabla, codigo);
  for (size_t i = 0; i < N; ++i)
    c.Execute(sql, {int(i) + CodigoSustituto, QString::fromUtf8(nombres[i])});
}

} // namespace

void cargarDatosIniciales(db::Conexion &c) {
  db::Transaccion t(c);

  for (const char *tabla : {"CDU", "Catalan", "Gallego", "Vasco"}) {
    const QString sql = QStringLiteral("INSERT INTO %1 (NUCO, MATE) VALUES (?, ?)").arg(tabla);
    for (const ClaseCDU &k : kCDU) {
      const char *mate = qstrcmp(tabla, "Catalan") == 0   ? k.ca
                         : qstrcmp(tabla, "Gallego") == 0 ? k.gl
                                                          : k.es;
      c.Execute(sql, {QString::fromUtf8(k.nuco), QString::fromUtf8(mate)});
    }
  }

  // Codes from 1 upwards in list order, skipping the fallback code, which
  // every group then gets under the same name.
  const QString genero = QStringLiteral("INSERT INTO GENECINE (TIPO, NUGE, NOMB) VALUES (?, ?, ?)");
  int codigo = 1;
  for (const Genero &g : kGeneros) {
    if (codigo == GeneroSustituto)
      ++codigo;
    c.Execute(genero, {g.grupo, codigo++, QString::fromUtf8(g.nombre)});
  }
  for (int grupo : {Cine, Literario, Musical, Periodicidad})
    c.Execute(genero, {grupo, GeneroSustituto, QString::fromUtf8(kSinEspecificar)});

  cargarCodigos(c, "FORMATOS", "NUFO", kFormatos);
  cargarCodigos(c, "IDIOMAS", "NUID", kIdiomas);
  cargarCodigos(c, "CALIFICACION", "NUCA", kCalificaciones);

  for (const Curso &k : kCursos)
    c.Execute(QStringLiteral("INSERT INTO CURSOS (OCUP, SIN) VALUES (?, ?)"),
              {QString::fromUtf8(k.ocup), QString::fromLatin1(k.sin)});

  t.confirmar();
}

} // namespace datos

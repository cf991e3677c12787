// Version 1 of the main database "QNT.MDB".
//
// Conventions of every table: dates are TEXT "yyyy-mm-dd" (NULL when absent);
// yes/no fields are INTEGER -1/0 defaulting to 0; the one-letter "S"/"N" fields
// are TEXT(1) compared exactly; other texts are TEXT(n) with the size the
// windows accept (the engine does not cut: datos::tamanoCampo gives n) and the
// collation IDIOMA, which ignores letter case as the library expects; long texts
// are plain TEXT. Automatic numbers are INTEGER PRIMARY KEY AUTOINCREMENT, so a
// deleted entry's number (and the code derived from it) is never given again.
//
// Unique indexes only on the keys the program treats as keys (a registration
// number, a member number, ...; from version 2 a document's link to a
// reference); the other rules of uniqueness (a reference's text, a subject)
// are checked by the windows, which also rename rows in ways a unique index
// would refuse half-way.
#include "data/esquema.h"

namespace datos::esquema {

QStringList principalV1() {
  return {
      // The catalogue.
      R"(CREATE TABLE LIBROS (
        NULI INTEGER,
        TIPO INTEGER DEFAULT 0,
        TITU TEXT(125) DEFAULT '' COLLATE IDIOMA,
        TIT1 TEXT(75) DEFAULT '' COLLATE IDIOMA,
        AUTO TEXT(75) DEFAULT '' COLLATE IDIOMA,
        AUT1 TEXT(160) DEFAULT '' COLLATE IDIOMA,
        AUT2 TEXT(50) DEFAULT '' COLLATE IDIOMA,
        TORI TEXT(100) DEFAULT '' COLLATE IDIOMA,
        ADAP TEXT(1) DEFAULT 'N',
        TRAD TEXT(50) DEFAULT '' COLLATE IDIOMA,
        ISBN TEXT(13) DEFAULT '' COLLATE IDIOMA,
        SOLI TEXT,
        SIGL TEXT(3) DEFAULT '' COLLATE IDIOMA,
        NUCO TEXT(33) DEFAULT '' COLLATE IDIOMA,
        LETI TEXT(3) DEFAULT '' COLLATE IDIOMA,
        VALO TEXT(7) DEFAULT '' COLLATE IDIOMA,
        CIUD TEXT(45) DEFAULT '' COLLATE IDIOMA,
        EDIT TEXT(60) DEFAULT '' COLLATE IDIOMA,
        ANOP TEXT(5) DEFAULT '' COLLATE IDIOMA,
        EDIC TEXT(9) DEFAULT '' COLLATE IDIOMA,
        VOLU TEXT(13) DEFAULT '' COLLATE IDIOMA,
        PAGI TEXT(20) DEFAULT '' COLLATE IDIOMA,
        TAMA TEXT(20) DEFAULT '' COLLATE IDIOMA,
        COLE TEXT(75) DEFAULT '' COLLATE IDIOMA,
        OBSE TEXT(150) DEFAULT '' COLLATE IDIOMA,
        UBIC TEXT(40) DEFAULT '' COLLATE IDIOMA,
        NOTA TEXT(75) DEFAULT '' COLLATE IDIOMA,
        FOTO TEXT(50) DEFAULT '' COLLATE IDIOMA,
        FORM INTEGER DEFAULT 0,
        IDIO INTEGER DEFAULT 0,
        PUBL INTEGER DEFAULT 0,
        GENE INTEGER DEFAULT 0,
        DESI INTEGER DEFAULT 0,
        FICH INTEGER DEFAULT 0,
        CONS INTEGER DEFAULT 0))",
      "CREATE UNIQUE INDEX Registro ON LIBROS (NULI)",
      // The searches seek these with (value, "") and walk on, so the second key
      // only orders rows of equal first key.
      "CREATE INDEX Titulos ON LIBROS (TITU, AUTO)",
      "CREATE INDEX Autores ON LIBROS (AUTO, TITU)",
      "CREATE INDEX Materias ON LIBROS (NUCO, TITU)",
      "CREATE INDEX Tipo ON LIBROS (TIPO, TITU)",
      "CREATE INDEX Adaptacion ON LIBROS (ADAP, TITU)",
      "CREATE INDEX Publico ON LIBROS (PUBL, TITU)",

      R"(CREATE TABLE CONTENIDO (
        NULI INTEGER,
        CONTMEMO TEXT DEFAULT ''))",
      "CREATE UNIQUE INDEX ContNuli ON CONTENIDO (NULI)",

      R"(CREATE TABLE ADAPTACIONES (
        NULI INTEGER,
        TITU TEXT(100) DEFAULT '' COLLATE IDIOMA,
        AUTO TEXT(50) DEFAULT '' COLLATE IDIOMA))",
      "CREATE UNIQUE INDEX AdapNuli ON ADAPTACIONES (NULI)",

      // Version 2 makes CLNuli unique (migraciones.cpp): replacing one
      // reference by another deletes the links that would repeat a pair before
      // it rewrites NURE.
      R"(CREATE TABLE CL_REFE (
        NULI INTEGER,
        NURE INTEGER))",
      "CREATE INDEX CLNuli ON CL_REFE (NULI, NURE)",
      "CREATE INDEX CL_REFENULI ON CL_REFE (NULI)",
      "CREATE INDEX CLNure ON CL_REFE (NURE)",

      // Authority files.
      R"(CREATE TABLE REFERENC (
        NURE INTEGER,
        REFE TEXT(33) DEFAULT '' COLLATE IDIOMA))",
      "CREATE UNIQUE INDEX RefeNure ON REFERENC (NURE)",
      "CREATE INDEX RefeRefe ON REFERENC (REFE)",

      // A code names one entry in the whole table, but the fallback code 27
      // stands in every group under one name, so NUGE is not unique.
      R"(CREATE TABLE GENECINE (
        TIPO INTEGER DEFAULT 0,
        NUGE INTEGER DEFAULT 0,
        NOMB TEXT(80) DEFAULT '' COLLATE IDIOMA,
        IdGene INTEGER PRIMARY KEY AUTOINCREMENT))",
      "CREATE INDEX CineNuGe ON GENECINE (NUGE)",
      "CREATE INDEX CineNomb ON GENECINE (NOMB)",

      R"(CREATE TABLE FORMATOS (
        NUFO INTEGER DEFAULT 0,
        NOMB TEXT(80) DEFAULT '' COLLATE IDIOMA,
        IdFORM INTEGER PRIMARY KEY AUTOINCREMENT))",
      "CREATE INDEX FormNufo ON FORMATOS (NUFO)",
      "CREATE INDEX FormNomb ON FORMATOS (NOMB)",

      R"(CREATE TABLE IDIOMAS (
        NUID INTEGER DEFAULT 0,
        NOMB TEXT(80) DEFAULT '' COLLATE IDIOMA,
        IdIDIO INTEGER PRIMARY KEY AUTOINCREMENT))",
      "CREATE INDEX IdioNuid ON IDIOMAS (NUID)",
      "CREATE INDEX IdioNomb ON IDIOMAS (NOMB)",

      R"(CREATE TABLE CALIFICACION (
        NUCA INTEGER DEFAULT 0,
        NOMB TEXT(80) DEFAULT '' COLLATE IDIOMA,
        IdCALI INTEGER PRIMARY KEY AUTOINCREMENT))",
      "CREATE INDEX CaliNuca ON CALIFICACION (NUCA)",
      "CREATE INDEX CaliNomb ON CALIFICACION (NOMB)",

      // One CDU table per interface language.
      "CREATE TABLE CDU (NUCO TEXT(33) DEFAULT '' COLLATE IDIOMA, "
      "MATE TEXT(80) DEFAULT '' COLLATE IDIOMA)",
      "CREATE INDEX CastNUCO ON CDU (NUCO)",
      "CREATE INDEX CastMATE ON CDU (MATE)",
      "CREATE TABLE Catalan (NUCO TEXT(33) DEFAULT '' COLLATE IDIOMA, "
      "MATE TEXT(80) DEFAULT '' COLLATE IDIOMA)",
      "CREATE INDEX CataNUCO ON Catalan (NUCO)",
      "CREATE INDEX CataMATE ON Catalan (MATE)",
      "CREATE TABLE Gallego (NUCO TEXT(33) DEFAULT '' COLLATE IDIOMA, "
      "MATE TEXT(80) DEFAULT '' COLLATE IDIOMA)",
      "CREATE INDEX GallNUCO ON Gallego (NUCO)",
      "CREATE INDEX GallMATE ON Gallego (MATE)",
      "CREATE TABLE Vasco (NUCO TEXT(33) DEFAULT '' COLLATE IDIOMA, "
      "MATE TEXT(80) DEFAULT '' COLLATE IDIOMA)",
      "CREATE INDEX VascNUCO ON Vasco (NUCO)",
      "CREATE INDEX VascMATE ON Vasco (MATE)",

      // An added course keeps 17 characters, an edited one what was typed (up to
      // 80); a loan's course key is the name plus group and shift (" B T").
      R"(CREATE TABLE CURSOS (
        OCUP TEXT(80) DEFAULT '' COLLATE IDIOMA,
        SIN TEXT(1) DEFAULT '',
        NUCU INTEGER PRIMARY KEY AUTOINCREMENT))",
      "CREATE INDEX CursCurs ON CURSOS (OCUP)",

      // Members.
      R"(CREATE TABLE SOCIOS (
        NUSO INTEGER,
        NOMB TEXT(15) DEFAULT '' COLLATE IDIOMA,
        APEL TEXT(40) DEFAULT '' COLLATE IDIOMA,
        DIRE TEXT(40) DEFAULT '' COLLATE IDIOMA,
        CODI TEXT(40) DEFAULT '' COLLATE IDIOMA,
        TELE TEXT(12) DEFAULT '' COLLATE IDIOMA,
        OBSE TEXT(40) DEFAULT '' COLLATE IDIOMA,
        EMAIL TEXT(40) DEFAULT '' COLLATE IDIOMA,
        ALTA TEXT,
        BAJA TEXT,
        NCTO TEXT,
        SANC TEXT,
        VARO TEXT(1) DEFAULT '',
        USARE INTEGER DEFAULT 0,
        CARN INTEGER DEFAULT 0,
        ADUL INTEGER DEFAULT 0))",
      "CREATE UNIQUE INDEX SociNuso ON SOCIOS (NUSO)",
      "CREATE INDEX SociAlfa ON SOCIOS (APEL, NOMB)",

      // Circulation. Course keys are compared as exact texts.
      R"(CREATE TABLE ALUMNOS (
        NUSO INTEGER,
        NULI INTEGER,
        FEPE TEXT,
        FEDE TEXT,
        CURS TEXT(84) DEFAULT ''))",
      // One loan per document: the check before a loan and its insert are two
      // steps, so the file refuses a second loan of the same document itself.
      "CREATE UNIQUE INDEX AlumNuli ON ALUMNOS (NULI)",
      "CREATE INDEX AlumNuso ON ALUMNOS (NUSO)",
      "CREATE INDEX AlumCurs ON ALUMNOS (CURS)",

      R"(CREATE TABLE ARCHPRES (
        NULI INTEGER,
        NUSO INTEGER,
        CURS TEXT(84) DEFAULT '',
        FEPE TEXT,
        FEDE TEXT))",
      "CREATE INDEX ArchNUli ON ARCHPRES (NULI)",
      "CREATE INDEX ArchNUSO ON ARCHPRES (NUSO)",

      R"(CREATE TABLE RESERVAS (
        NUSO INTEGER,
        NULI INTEGER,
        FEDE TEXT,
        CURS TEXT(84) DEFAULT ''))",
      "CREATE INDEX ReseNuli ON RESERVAS (NULI)",

      // Letter models. TIPO "D"/"C" and FECH "S" are compared exactly.
      R"(CREATE TABLE MODELOS (
        NUMO INTEGER,
        RESU TEXT(80) DEFAULT '' COLLATE IDIOMA,
        TIPO TEXT(1) DEFAULT '',
        PAR1 TEXT DEFAULT '',
        PAR2 TEXT DEFAULT '',
        FIRM TEXT(80) DEFAULT '' COLLATE IDIOMA,
        FECH TEXT(1) DEFAULT ''))",
      "CREATE UNIQUE INDEX ModeNuMo ON MODELOS (NUMO)",
      "CREATE INDEX ModeResu ON MODELOS (RESU)",

      // Work tables of the reports and the statistics; each column as wide as
      // the field it is copied from.
      R"(CREATE TABLE ESTPREST (
        NULI INTEGER,
        NUSO INTEGER,
        SOLI TEXT,
        CURS TEXT(84) DEFAULT '',
        AUTO TEXT(75) DEFAULT '' COLLATE IDIOMA,
        AUT1 TEXT(160) DEFAULT '' COLLATE IDIOMA,
        TITU TEXT(125) DEFAULT '' COLLATE IDIOMA,
        TIT1 TEXT(75) DEFAULT '' COLLATE IDIOMA,
        NOMB TEXT(15) DEFAULT '' COLLATE IDIOMA,
        APEL TEXT(40) DEFAULT '' COLLATE IDIOMA,
        DIRE TEXT(40) DEFAULT '' COLLATE IDIOMA,
        CODI TEXT(40) DEFAULT '' COLLATE IDIOMA,
        USARE INTEGER DEFAULT 0,
        PAR1 TEXT DEFAULT '',
        PAR2 TEXT DEFAULT ''))",

      R"(CREATE TABLE E_ANUAL (
        MES INTEGER,
        NMES TEXT(20) DEFAULT '' COLLATE IDIOMA,
        HOMB INTEGER DEFAULT 0,
        MUJE INTEGER DEFAULT 0,
        NINO INTEGER DEFAULT 0,
        NINA INTEGER DEFAULT 0,
        LIBR INTEGER DEFAULT 0,
        CINE INTEGER DEFAULT 0,
        MUSI INTEGER DEFAULT 0,
        FOTO INTEGER DEFAULT 0,
        MULT INTEGER DEFAULT 0,
        LITE INTEGER DEFAULT 0,
        HUMA INTEGER DEFAULT 0,
        CIEN INTEGER DEFAULT 0,
        OTRO INTEGER DEFAULT 0))",
      "CREATE UNIQUE INDEX Mes ON E_ANUAL (MES)",
  };
}

} // namespace datos::esquema

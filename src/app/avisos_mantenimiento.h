#pragma once
// The short texts about the state of the library's files (repair, compaction,
// damaged files at start), all parts of one message.
#include "app/nucleo.h"

#include <optional>

enum class AvisoMantenimiento {
  SinDanos,
  Reconstruida,
  FilasPerdidas,        // %1 rows
  CopiaGuardada,        // %1 path of the damaged copy
  DanosEncontrados,     // %1 what the check said
  CopiaNoGuardada,      // %1 path
  NoSeSustituye,        // %1 main file, %2 new file
  CompactadaIncorrecta, // %1 what the check said
  CompactadaIncompleta, // %1 table
  DanadaAlEmpezar,      // %1 path; a question
  DanadaSinReparar,     // %1 path
  Compactada,
  ImprimirDanado, // %1 path
  NadaLegible,    // %1 path
  TablasPerdidas, // %1 tables
};

inline constexpr int kMensajeMantenimiento = 702;

inline QString aviso(const Nucleo &app, AvisoMantenimiento a) {
  return app.TextoParte(kMensajeMantenimiento, int(a));
}

// What a repair did, to show when it ends: no damage, or what was found,
// whether the file was rebuilt, the rows lost and where the damaged copy is.
QString textoReparacion(const Nucleo &app, const db::Reparacion &r);

// The reason of a failed compaction or repair in the interface language; any
// other error as textos_error::motor says it.
QString textoError(const Nucleo &app, const db::Error &e);

// A repair that failed once its rebuilt file had taken the name (in the steps
// after it, or opening the file again, however they failed) has replaced the
// file all the same:
// what to say then, the failure `e` and what the repair did, with its record
// marked as said, so that the next start takes the steps left and says nothing
// more. Nothing when the failure came before and the file is as it was.
std::optional<QString> textoSustituida(const Nucleo &app, const QString &ruta,
                                       const std::exception &e);

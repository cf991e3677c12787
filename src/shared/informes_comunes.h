#pragma once
// The reports that several windows share, and the caption they share.
#include "app/resultado.h"

#include <QString>
#include <QStringList>

class Nucleo;

// "Autor/Director/Artista/Compositor": the caption of an author column, which
// means each of these by the document's type.
QString textoAutores(const Nucleo &app);

// The formulas of the catalogue listings (lautor.rpt, lRefer.rpt): the
// heading, the centre and the column captions, the last one message
// ultimaColumna.
QStringList formulasListaCatalogo(const Nucleo &app, const QString &cabecera, int ultimaColumna);

// A member's current loans, lSocio.rpt, in the preview window.
Resultado ImprimirPrestamosSocio(Nucleo &app, qint64 socio);
// The documents marked for printing, Fichados.rpt, sorted by OrdenMarcados.
Resultado ImprimirMarcados(Nucleo &app);

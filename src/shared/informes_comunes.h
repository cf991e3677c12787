#pragma once
// The reports that several windows share, and the caption they share.
#include <QString>

class Aplicacion;

// "Autor/Director/Artista/Compositor": the caption of an author column, which
// means each of these by the document's type.
QString textoAutores(const Aplicacion &app);

// A member's current loans, lSocio.rpt, in the preview window.
void ImprimirPrestamosSocio(Aplicacion &app, qint64 socio);
// The documents marked for printing, Fichados.rpt, sorted by OrdenMarcados.
void ImprimirMarcados(Aplicacion &app);

#pragma once
// What the report engine says about a template or a formula it cannot use,
// told by its kind and the values it names (a line, a table and field, the
// formula as it was written, a character's place), never in a language of its
// own: the application says it from its message table in the interface
// language, one text per kind in the order of Motivo::Clase. The engine's
// Spanish form (espanol) is what its exceptions' what() carries.
#include <QList>
#include <QString>
#include <QStringList>

namespace informes {

struct Motivo {
  // Kept in the order of the message table's texts: add at the end.
  enum Clase {
    // Where: they end in ": " and the reason follows.
    EnLinea,              // línea %1:
    EnLineaFormula,       // línea %1, fórmula «%2»:
    EnLineaTexto,         // línea %1, «%2»:
    EnFormulaDada,        // fórmula %1 «%2»:
    EnSeleccion,          // fórmula de selección «%1»:
    EnOrdenDado,          // campo de orden %1 «%2»:
    EnOrden,              // campo de orden «%1»:
    EnSeleccionPlantilla, // selección de la plantilla «%1»:
    Caracter,             // (carácter %1), after the reason
    // Formulas as written.
    CaracterNoValido,
    TextoSinCerrar,
    NumeroNoValido,
    FaltaLlave,
    NombreNoValido,
    CampoMalEscrito,
    Sobra,
    SeEsperaba,
    SeEsperabaAlFinal,
    AnidaDemasiado,
    ListaVacia,
    FaltaTo,
    FaltaToAlFinal,
    FaltaValor,
    FaltaValorAlFinal,
    PalabraDesconocida,
    Argumentos,
    FormulaVacia,
    FaltaAsignacion,
    NombreAsignacion,
    ValorAsignacion,
    OrdenSinSigno,
    OrdenSinCampo,
    // Formulas against the template and the database.
    AnidaConFormulas,
    NoEsFecha,
    FuncionDesconocida,
    OperadorDesconocido,
    FormulaLarga,
    ExpresionDesconocida,
    TablaNoLeida,
    SinCampo,
    FormulaNoDefinida,
    FormulaRecursiva,
    NoExisteTabla,
    AnidaParaLaBase,
    EspecialDesconocido,
    SumaMalEscrita,
    SobraTexto,
    // Templates as written.
    PieSinGrupo,
    SeccionDesconocida,
    FaltaSeccion,
    SoloColumnas,
    NoVaAqui,
    NoSeEntiende,
    NumeroEntre,
    NumeroEntero,
    SiNo,
    UnirMal,
    TablaComo,
    NombreTabla,
    TablaDosVeces,
    TipoDesconocido,
    UnaTabla,
    UnirDespues,
    PrimeraPagina,
    CabeceraColumnas,
    ClaveDesconocida,
    TamanoDesconocido,
    Orientacion,
    Margenes,
    LetraEntre,
    Letra,
    Separacion,
    OrdenGrupo,
    FaltaCondicion,
    BarrasSinValor,
    SobraNumero,
    OpcionDesconocida,
    ColumnaSeEscribe,
    OpcionColumna,
    ColumnaLleva,
    MargenesSinSitio,
    EtiquetasSinTamano,
    FichasSinGrupo,
    FaltaTablaInforme,
    GrupoSinCampo,
    PrimeraPaginaVale,
  };
  Clase clase;
  QStringList valores;
};
using Detalle = QList<Motivo>;

// Each %n of `patron` (1 to 9) replaced by valores[n-1] in one pass, so that
// a formula's own "%1" is never filled in turn.
QString rellenar(const QString &patron, const QStringList &valores);
// The engine's Spanish text of each kind, in the order of Motivo::Clase.
QString espanol(Motivo::Clase c);
QString espanol(const Detalle &d);
// How many kinds there are.
inline constexpr int kClasesMotivo = int(Motivo::PrimeraPaginaVale) + 1;

} // namespace informes

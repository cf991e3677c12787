/*
 * Holds the engine's Spanish text for each kind of message and turns a Detalle into one string.
 * kEspanol is indexed directly by Motivo::Clase. rellenar fills a pattern's placeholders with a
 * motive's values. espanol(Detalle) does this for each motive in order and joins the results, so a
 * "where" text ending in ": " comes before the reason that follows it.
 */
#include "platform/informes/motivo.h"

#include <iterator>

namespace informes {

namespace {

// As the message table holds them in Spanish, in the order of Motivo::Clase.
constexpr const char *kEspanol[] = {
    "línea %1: ",
    "línea %1, fórmula «%2»: ",
    "línea %1, «%2»: ",
    "fórmula %1 «%2»: ",
    "fórmula de selección «%1»: ",
    "campo de orden %1 «%2»: ",
    "campo de orden «%1»: ",
    "selección de la plantilla «%1»: ",
    " (carácter %1)",
    "carácter no válido «%1»",
    "texto sin cerrar: falta %1",
    "número no válido «%1»",
    "falta la llave de cierre «}»",
    "nombre de fórmula no válido {%1}",
    "campo mal escrito {%1}: se espera {TABLA.CAMPO}",
    "sobra «%1»",
    "se esperaba «%1» y hay %2",
    "se esperaba «%1» y la fórmula se acaba",
    "la fórmula anida más de %1 niveles",
    "la lista de «in [...]» está vacía",
    "se esperaba «to» en «in ... to ...» y hay %1",
    "se esperaba «to» en «in ... to ...» y la fórmula se acaba",
    "se esperaba un valor y hay %1",
    "se esperaba un valor y la fórmula se acaba",
    "palabra desconocida «%1»",
    "la función %1 lleva %2 argumentos y tiene %3",
    "la fórmula está vacía",
    "se esperaba nombre=valor",
    "nombre de fórmula no válido «%1»",
    "el valor de %1 debe ser un texto entre apóstrofos o un número",
    "el campo de orden empieza por + o -",
    "se esperaba un campo {TABLA.CAMPO} tras el signo",
    "la fórmula anida más de %1 niveles, contando las fórmulas que usa",
    "Date(%1, %2, %3) no es una fecha",
    "función desconocida %1",
    "operador desconocido %1",
    "la fórmula {@%1} es demasiado larga una vez desarrollada (más de %2 caracteres)",
    "expresión desconocida",
    "la plantilla no lee la tabla %1",
    "la tabla %1 no tiene el campo %2",
    "la fórmula {@%1} no está en [formulas] de la plantilla",
    "la fórmula {@%1} se usa a sí misma",
    "no existe la tabla %1",
    "una fórmula del informe anida más de lo que la base de datos puede leer",
    "{%1} no existe: {#pagina}, {#paginas}, {#cuenta}, {#porcentaje}, {#fila}, {#fecha}, "
    "{#suma TABLA.CAMPO}",
    "se escribe {#suma TABLA.CAMPO}",
    "sobra texto en {%1}",
    "[pie de grupo] sin un [grupo] antes",
    "sección desconocida [%1]",
    "falta la sección ([informe], [pagina] ...) antes de esta línea",
    "en [columnas] solo van líneas «columna»",
    "«%1» no va en esta sección",
    "no se entiende «%1»",
    "se esperaba un número entre %1 y %2 y hay «%3»",
    "se esperaba un número entero y hay «%1»",
    "se esperaba «si» o «no» y hay «%1»",
    "«unir» se escribe TABLA : condición",
    "se esperaba TABLA o TABLA como NOMBRE y hay «%1»",
    "nombre de tabla no válido «%1»",
    "la tabla %1 se lee dos veces; dé a una otro nombre con «como»",
    "tipo desconocido «%1»: lista, carta, ficha o etiquetas",
    "solo hay una «tabla»; las demás se leen con «unir»",
    "«unir» va después de «tabla»",
    "«primera pagina» es un número entero entre %1 y %2",
    "«cabecera de columnas» es pagina, grupo o no",
    "clave desconocida «%1» en [%2]",
    "tamaño desconocido «%1»: A4, A5, carta ... o ANCHO x ALTO",
    "la orientación es vertical u horizontal",
    "los márgenes son uno o cuatro números (arriba, derecha, abajo, izquierda)",
    "la letra se escribe FAMILIA, TAMAÑO (en puntos, de %1 a %2)",
    "la letra se escribe FAMILIA, TAMAÑO (en puntos, 4 o más)",
    "la separación es uno o dos números (entre columnas, entre filas)",
    "el orden de un grupo es campo, +cuenta o -cuenta",
    "falta la condición después de «si»",
    "«barras» necesita un valor: barras : {LIBROS.NULI}",
    "sobra el número %1",
    "opción desconocida «%1»",
    "una columna se escribe: columna PESO [derecha] : título %1 contenido",
    "opción de columna desconocida «%1»",
    "una columna lleva título %1 contenido",
    "los márgenes no dejan sitio en el papel",
    "unas etiquetas necesitan [etiqueta] ancho y alto",
    "las fichas y etiquetas no llevan [grupo]",
    "falta la tabla que lee el informe: [informe] tabla = ...",
    "el [grupo] %1 no dice su campo: campo = {TABLA.CAMPO}",
    "«primera pagina» vale %1 y debe estar entre -%2 y %2",
};
// The build fails if a kind is added to Motivo::Clase without its text, or a text without its
// kind. This keeps kEspanol[c] in range for every Clase.
static_assert(std::size(kEspanol) == kClasesMotivo);

} // namespace

QString rellenar(const QString &patron, const QStringList &valores) {
  QString r;
  r.reserve(patron.size());
  for (qsizetype i = 0; i < patron.size(); ++i) {
    const QChar c = patron[i];
    // Only one digit after % counts, so "%10" is read as %1 followed by "0". A lone % at the end,
    // or "%0", is copied as written.
    if (c == '%' && i + 1 < patron.size() && patron[i + 1] >= '1' && patron[i + 1] <= '9') {
      const int n = patron[i + 1].digitValue() - 1;
      // A number past the given values leaves the placeholder untouched. With two values, "%3"
      // falls through: the % is copied here and the digit on the next pass.
      if (n < valores.size()) {
        r += valores[n];
        // Skipping the digit and always reading from patron, never from r, means an inserted value
        // is never scanned again. For example, a formula value "a%1" stays "a%1".
        ++i;
        continue;
      }
    }
    r += c;
  }
  return r;
}

QString espanol(Motivo::Clase c) {
  // The table's literals are decoded as UTF-8, for their accents and guillemets.
  return QString::fromUtf8(kEspanol[c]);
}

QString espanol(const Detalle &d) {
  QString t;
  for (const Motivo &m : d)
    t += rellenar(espanol(m.clase), m.valores);
  return t;
}

} // namespace informes

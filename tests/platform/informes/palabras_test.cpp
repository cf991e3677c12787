#include "medir.h"
#include "platform/informes/palabras.h"
#include "platform/informes/pintor.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>
#include <random>

namespace {

// Words as catalogues have them: kerned pairs (AV, To, "Ty", "f."), accents
// and ñ, signs, digits and Latin Extended-A letters.
const QStringList kPalabras{"AVATAR",   "Tomás",  "Ñandú",     "niño",   "Ty.",    "f.",
                            "L'Avenç",  "«Wy»",   "Łódź",      "Œuvre",  "(1987)", "2.ª",
                            "Yo,",      "¡Vaya!", "a",         "Ibáñez", "¿Qué?",  "ñ",
                            "WAVE",     "P.",     "Río-Ebro",  "1987",   "12345",  "3/7/2024",
                            "1.234,50", "-17",    "2024-03-10"};

} // namespace

// A text added up from its words must be the shaped advance to the last 64th
// of a pixel, or a title would break where the shaped text does not: every
// blank between words, doubled blanks, and blanks at the ends, in the sizes
// and styles listings print, at the layout's 1200 dpi and on the PDF writer.
TEST(Palabras, LaSumaEsElAvanceDelTextoFormado) {
  prueba::DondeSeMide donde;
  QImage &imagen = donde.imagen;
  QPdfWriter &escritor = donde.escritor;
  std::mt19937 g(11);
  for (const QPaintDevice *d : std::initializer_list<const QPaintDevice *>{&imagen, &escritor})
    for (const double puntos : {7.0, 8.0, 9.0, 11.0, 13.0})
      for (const bool negrita : {false, true})
        for (const bool cursiva : {false, true}) {
          const informes::Fuente f{QStringLiteral("DejaVu Sans"), puntos, negrita, cursiva};
          const QFontMetricsF m(informes::fuenteQt(f), d);
          informes::AnchoPalabras p(m, &informes::AnchoCifras::de(f, d));
          ASSERT_TRUE(p.valido()) << "DejaVu Sans deja los blancos en paz";
          for (int i = 0; i < 60; ++i) {
            QString t = i % 7 == 0 ? QStringLiteral(" ") : QString();
            for (int n = 2 + int(g() % 5); n > 0; --n)
              t += kPalabras[qsizetype(g() % kPalabras.size())] +
                   (n > 1 ? QString(i % 5 == 0 ? 2 : 1, QLatin1Char(' ')) : QString());
            if (i % 3 == 0)
              t += QLatin1Char(' ');
            const std::optional<double> a = p.ancho(t);
            ASSERT_TRUE(a.has_value()) << t.toStdString();
            EXPECT_EQ(*a, m.horizontalAdvance(t)) << t.toStdString() << " " << puntos;
          }
        }
}

TEST(Palabras, UnTextoSinBlancoOConOtroSignoSeForma) {
  prueba::DondeSeMide donde;
  QImage &imagen = donde.imagen;
  const QFontMetricsF m(informes::fuenteQt({QStringLiteral("DejaVu Sans"), 9, false, false}),
                        &imagen);
  informes::AnchoPalabras p(m);
  for (const char *t : {"", "Ibáñez", "la\tcasa", "la\ncasa", "casa\u00ADmata de", "e\u0301 a",
                        "كتاب عربي", "un 漢字", "a\u00A0b c", "a\u200Bb c"})
    EXPECT_FALSE(p.ancho(QString::fromUtf8(t)).has_value()) << t;
}

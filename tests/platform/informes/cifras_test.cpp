#include "medir.h"
#include "platform/informes/cifras.h"
#include "platform/informes/pintor.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

const QStringList kNumeros{"0",        "7",          "12345",      "100000", "99999999",
                           "3/7/2024", "31/12/1999", "1.234,50",   "-17",    "0,25",
                           "12:30",    "1/1",        "2024-03-10", "11111",  "7.1/.4-5"};

} // namespace

// Numbers and dates are measured by adding up their signs: the sum must be
// the shaped advance to the last 64th of a pixel, or a cell would break or a
// number sit elsewhere than where the shaped text puts it. Measured as the
// layout measures (an image at 1200 dpi) and as the PDF's painter does (its
// own font on the writer at 600 dpi), in the sizes and styles listings print.
TEST(Cifras, LaSumaEsElAvanceDelTextoFormado) {
  prueba::DondeSeMide donde;
  QImage &imagen = donde.imagen;
  QPdfWriter &escritor = donde.escritor;
  QPainter pintor(&escritor);
  for (const double puntos : {7.0, 8.0, 9.0, 11.0, 13.0})
    for (const bool negrita : {false, true})
      for (const bool cursiva : {false, true}) {
        const informes::Fuente f{QStringLiteral("DejaVu Sans"), puntos, negrita, cursiva};
        pintor.setFont(informes::fuenteQt(f));
        const QFontMetricsF maqueta(informes::fuenteQt(f), &imagen),
            papel(pintor.font(), pintor.device());
        const informes::AnchoCifras &enMaqueta = informes::AnchoCifras::de(f, &imagen),
                                    &enPapel = informes::AnchoCifras::de(f, pintor.device());
        // DejaVu Sans sets its digits apart: numbers take the quick way.
        EXPECT_TRUE(enMaqueta.ancho(QStringLiteral("12345")).has_value()) << puntos;
        EXPECT_TRUE(enPapel.ancho(QStringLiteral("12345")).has_value()) << puntos;
        for (const QString &t : kNumeros) {
          if (const std::optional<double> a = enMaqueta.ancho(t)) {
            EXPECT_EQ(*a, maqueta.horizontalAdvance(t)) << t.toStdString() << " " << puntos;
          }
          if (const std::optional<double> a = enPapel.ancho(t)) {
            EXPECT_EQ(*a, papel.horizontalAdvance(t)) << t.toStdString() << " " << puntos;
          }
        }
      }
}

TEST(Cifras, OtroSignoSeForma) {
  prueba::DondeSeMide donde;
  QImage &imagen = donde.imagen;
  const informes::AnchoCifras &c =
      informes::AnchoCifras::de({QStringLiteral("DejaVu Sans"), 9, false, false}, &imagen);
  for (const char *t : {"", "12 345", "Nº 3", "3a", "1e5", "12345 ", "١٢٣", "½"})
    EXPECT_FALSE(c.ancho(QString::fromUtf8(t)).has_value()) << t;
}

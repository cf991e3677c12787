#include "app/mensajes.h"

#include <QFile>
#include <algorithm>
#include <stdexcept>

Mensajes Mensajes::integrada() {
  QFile f(QStringLiteral(":/norvi32/mensajes.tsv"));
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error("Falta la tabla de mensajes del programa");
  return desdeTexto(f.readAll());
}

Mensajes Mensajes::desdeTexto(const QByteArray &utf8) {
  Mensajes m;
  const QStringList lineas = QString::fromUtf8(utf8).split('\n');
  for (int i = 1; i < lineas.size(); ++i) { // the first line names the columns
    QString l = lineas[i];
    if (l.endsWith('\r'))
      l.chop(1);
    if (l.isEmpty())
      continue;
    // Blanks at either end belong to the texts: split on tabs only.
    const QStringList c = l.split('\t');
    bool ok = false;
    int n = c.value(0).toInt(&ok);
    if (!ok)
      throw std::runtime_error(
          QStringLiteral("Línea %1 de la tabla de mensajes sin número").arg(i + 1).toStdString());
    m.filas_.insert(n, {c.value(1), c.value(2), c.value(3)});
  }
  return m;
}

QString Mensajes::texto(int idioma, int n) const {
  if (idioma < 1 || idioma > 3)
    return {};
  auto it = filas_.constFind(n);
  return it == filas_.constEnd() ? QString() : (*it)[idioma - 1];
}

QString Mensajes::parte(int idioma, int n, int i) const {
  return parteMensaje(texto(idioma, n), i);
}

QList<int> Mensajes::numeros() const {
  QList<int> ns = filas_.keys();
  std::sort(ns.begin(), ns.end());
  return ns;
}

QList<int> Mensajes::faltantes(int idioma) const {
  QList<int> f;
  for (int n : numeros())
    if (!texto(1, n).isEmpty() && texto(idioma, n).isEmpty())
      f << n;
  return f;
}

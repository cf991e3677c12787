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
  // Read in place: the table is read at every start.
  const QString todo = QString::fromUtf8(utf8);
  int i = 0;
  for (QStringView l : QStringView(todo).split(u'\n')) {
    if (++i == 1)
      continue; // the first line names the columns
    if (l.endsWith(u'\r'))
      l.chop(1);
    if (l.isEmpty())
      continue;
    // Blanks at either end belong to the texts: split on tabs only.
    std::array<QStringView, 4> c;
    int k = 0;
    for (QStringView campo : l.tokenize(u'\t')) {
      if (k == 4)
        break;
      c[k++] = campo;
    }
    bool ok = false;
    const int n = c[0].toInt(&ok);
    if (!ok)
      throw std::runtime_error(
          QStringLiteral("Línea %1 de la tabla de mensajes sin número").arg(i).toStdString());
    m.filas_.insert(n, {c[1].toString(), c[2].toString(), c[3].toString()});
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

#include "arbol.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

namespace estructura {

namespace {

QStringList rastreados(const QString &raiz) {
  QProcess git;
  git.setWorkingDirectory(raiz);
  git.start(QStringLiteral("git"), {QStringLiteral("ls-files"), QStringLiteral("-z")});
  if (!git.waitForFinished(60000) || git.exitStatus() != QProcess::NormalExit ||
      git.exitCode() != 0)
    return {};
  QStringList r;
  for (const QByteArray &b : git.readAllStandardOutput().split('\0'))
    if (!b.isEmpty())
      r << QString::fromUtf8(b);
  return r;
}

QStringList recorridos(const QString &raiz) {
  const QDir base(raiz);
  QStringList r;
  QDirIterator it(raiz, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString rel = base.relativeFilePath(it.next());
    const QString primera = rel.section(QLatin1Char('/'), 0, 0);
    if (rel.contains(QLatin1Char('/')) &&
        (primera.startsWith(QLatin1Char('.')) || primera.startsWith(QStringLiteral("build"))))
      continue;
    r << rel;
  }
  return r;
}

} // namespace

QStringList archivos(const QString &raiz) {
  QStringList r = rastreados(raiz);
  if (r.isEmpty())
    r = recorridos(raiz);
  r.sort();
  return r;
}

QList<QStringList> colisiones(const QStringList &rutas) {
  // Every folder on the way counts: "src/Main/a.cpp" and "src/main/b.cpp" put
  // two folders in one place.
  QMap<QString, QSet<QString>> porClave;
  for (const QString &ruta : rutas) {
    const QStringList partes = ruta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 1; i <= partes.size(); ++i) {
      const QString tramo = partes.mid(0, i).join(QLatin1Char('/'));
      porClave[tramo.toCaseFolded()].insert(tramo);
    }
  }
  QList<QStringList> r;
  for (const QSet<QString> &grupo : porClave)
    if (grupo.size() > 1) {
      QStringList g(grupo.begin(), grupo.end());
      g.sort();
      r << g;
    }
  return r;
}

QStringList capas() {
  return QString::fromUtf8(NORVI_CAPAS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString capaDe(const QStringList &capas, const QString &rutaEnSrc) {
  QString mejor;
  for (const QString &c : capas)
    if (rutaEnSrc.startsWith(c + QLatin1Char('/')) && c.size() > mejor.size())
      mejor = c;
  return mejor;
}

QStringList inclusiones(const QString &texto) {
  static const QRegularExpression inc(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                      QRegularExpression::MultilineOption);
  QStringList r;
  for (auto it = inc.globalMatch(texto); it.hasNext();)
    r << it.next().captured(1);
  return r;
}

QStringList inclusionesHaciaArriba(const QStringList &capas,
                                   const QMap<QString, QStringList> &incluidos) {
  QStringList r;
  for (auto it = incluidos.begin(); it != incluidos.end(); ++it) {
    const int propia = capas.indexOf(capaDe(capas, it.key()));
    if (propia < 0)
      continue;
    for (const QString &inc : it.value()) {
      // A name without a listed folder is the file's own neighbour or a
      // generated header.
      const int otra = capas.indexOf(capaDe(capas, inc));
      if (otra > propia)
        r << it.key() + QStringLiteral(": ") + inc;
    }
  }
  return r;
}

} // namespace estructura

#pragma once
// Windows-1252, the code page of the settings files and the export files.
#include <QByteArray>
#include <QString>

namespace texto {

// Characters outside Windows-1252 become '?': the files are read by programs
// that only know that code page.
QByteArray aCp1252(const QString &s);
QString desdeCp1252(const QByteArray &b);
bool representableEnCp1252(const QString &s);

} // namespace texto

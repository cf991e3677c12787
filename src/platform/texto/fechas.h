#pragma once
// The date as the program writes it everywhere a person reads it: "d/M/yyyy",
// day and month without a leading zero ("5/3/2024"), as the date boxes show
// it, the letters and mails print it and the loan desk tells it.
#include <QDate>
#include <QString>

namespace texto {

// Empty for an invalid date: a missing date reads as nothing, not as 0/0/0000.
QString fecha(const QDate &d);
// A typed "d/M/yyyy" (spaces around it allowed) back to a date; invalid for
// anything else, a day that does not exist included.
QDate leerFecha(const QString &s);

} // namespace texto

#pragma once
// What a one-line box keeps of a text, the one rule the boxes apply as text is
// typed or pasted and the saves apply again before a text is stored: a line
// break (CR LF, CR, LF or a line or paragraph separator) or a tab becomes one
// blank; other control characters, direction marks, embeddings, overrides and
// isolates, zero-width and other invisible characters, and half of a
// character outside the Basic Multilingual Plane are dropped. Nothing else
// changes: letters, marks and the joiners of emoji sequences stay.
#include <QString>

namespace texto {

QString unaLinea(const QString &s);

// How many whole characters a text holds (a character outside the Basic
// Multilingual Plane and a letter with its combining marks are one), and its
// first `n` of them: a cut never splits a character.
qsizetype letras(const QString &s);
QString primeras(const QString &s, qsizetype n);

// Whether two names are one for a person reading them: unaLinea, blanks
// collapsed as QString::simplified does, every joiner dropped too, case
// ignored.
QString paraComparar(const QString &s);

// What a save writes of a text of several lines: the text as stored when the
// box still shows what it was given (`mostrado`, read back from the box after
// it was filled with `guardado`), so that a save with no change writes it
// back unchanged; otherwise the box's text with CR LF at every line end.
QString variasLineas(const QString &guardado, const QString &mostrado, const QString &actual);

} // namespace texto

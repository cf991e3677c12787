#pragma once
// The names by which the registry knows the windows that other windows hold,
// reach or give back: one spelling for each, here.
#include <QLatin1StringView>

namespace ventanas {

inline constexpr QLatin1StringView kPrincipal{"Principal"};
inline constexpr QLatin1StringView kFicha{"VerFicha"};
inline constexpr QLatin1StringView kPromptLibros{"nLibros"};
inline constexpr QLatin1StringView kBuscadorSocios{"BSocios"};
inline constexpr QLatin1StringView kEditorSocios{"modisoci"};
inline constexpr QLatin1StringView kEditorLibros{"IntroLibros"};
inline constexpr QLatin1StringView kModelosCarta{"modelo1"};
inline constexpr QLatin1StringView kComprobar{"Comprobar"};
inline constexpr QLatin1StringView kReservas{"Reservas"};
inline constexpr QLatin1StringView kDevolver{"Devolver"};
inline constexpr QLatin1StringView kReferencias{"AppeRefe"};
inline constexpr QLatin1StringView kAdaptacion{"frmAdaptacion"};

} // namespace ventanas

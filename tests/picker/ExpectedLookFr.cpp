/*
 * Holds the expected French texts as one static object. Literals are split after an escape
 * wherever a hex digit follows, since "\xE9" joined to "c" would be read as one longer escape.
 */
#include "ExpectedLook.h"

namespace vespra::test {

const TExpectedLook& ExpectedLook() {
  static const TExpectedLook look{
      "fr",
      "&Fermer", "Ce jour", "A propos...",
      "Ferme le calendrier et renvoie la date s\xE9lectionn\xE9" "e",
      "Remet \xE0 la date du jour", "Affiche les informations d'usage",
      "+/- = jour suivant/pr\xE9" "c\xE9" "dent",
      "Mois suivant", "Ann\xE9" "e suivante", "Mois pr\xE9" "c\xE9" "dent",
      "Ann\xE9" "e pr\xE9" "c\xE9" "dente",
      {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"},
      "Argument incorrect pour date encode.",
      "V 1.0",
      "A propos de... Vespra",
  };
  return look;
}

}  // namespace vespra::test

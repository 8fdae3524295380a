#include "rating/indicator_set.h"

namespace quarvel {
namespace {

struct DefaultIndicator {
  const char* formula;
  const char* description;
  double standardValue;
  double weight;
};

constexpr DefaultIndicator kDefaults[kIndicatorCount] = {
    {"Patrimonio Netto / Attività immobilizzate",
     "Equity / assets ratio: indica in che misura le immobilizzazioni sono finanziate con il "
     "capitale proprio",
     1.0, 0.10},
    {"Patrimonio Netto / (Attività immobilizzate + Attività correnti)",
     "Indice di autonomia finanziaria: indica il grado di finanziamento con capitale proprio del "
     "totale degli impieghi",
     0.33, 0.10},
    {"Liquidità immediate / Passività correnti",
     "Acid test: indica in che misura le passività correnti trovano copertura attraverso le "
     "risorse immediatamente disponibili",
     0.30, 0.05},
    {"(Liquidità immediate + Liquidità differite) / Passività correnti",
     "Quick ratio: misura la capacità dell'azienda di soddisfare i debiti a breve non tenendo "
     "conto delle risorse generate dalle scorte",
     1.0, 0.07},
    {"Attività correnti / Passività correnti",
     "Current ratio: misura la capacità dell'azienda di soddisfare i debiti a breve attraverso le "
     "liquidità e le risorse che derivano dalle scorte",
     1.5, 0.07},
    {"(Patrimonio Netto + Passività consolidate) / Attività immobilizzate",
     "Indice di copertura delle immobilizzazioni", 1.3, 0.08},
    {"(Patrimonio Netto+Passività consolidate) / (Attività immobilizzate+ Disponibilità)",
     "Indice di solvibilità: indica in che misura le immobilizzazioni e le rimanenze sono "
     "finanziate da capitale duraturo",
     1.0, 0.08},
    {"Attività correnti / (Attività immobilizzate + Attività correnti)",
     "Indice di elasticità dell'attivo", 0.5, 0.07},
    {"Passività correnti / (Patrimonio Netto + Passività consolidate + Passività correnti)",
     "Indice di elasticità del passivo", 0.33, 0.07},
    {"Risultato operativo globale (Ebit) / Ricavi netti di vendite e prestazioni",
     "ROS (Return on Sales): esprime quanti euro di reddito operativo l'azienda è riuscita ad "
     "ottenere su 100 euro di ricavi netti di vendita",
     0.5, 0.05},
    {"Risultato operativo globale (Ebit) / (Attività immobilizzate + Attività correnti)",
     "ROI (Return on Investments): esprime la redditività del capitale investito globale (a "
     "prescindere dalle fonti di finanziamento)",
     0.1, 0.07},
    {"Risultato netto di esercizio / Patrimonio Netto",
     "ROE (Return on Equity): esprime la redditività dei mezzi propri", 0.1, 0.07},
    {"Ricavi netti di vendite e prestazioni / (Attività immobilizzate + Attività correnti)",
     "Tasso di rotazione del capitale investito: misura il ricavo di vendita medio per unità di "
     "investimento",
     0.5, 0.04},
    {"Ricavi netti di vendite e prestazioni / Disponibilità", "Tasso di rotazione delle scorte",
     1.5, 0.04},
    {"Ricavi netti di vendite e prestazioni / Attività correnti",
     "Tasso di rotazione del capitale corrente", 1.0, 0.04},
};

}  // namespace

IndicatorRecord DefaultIndicatorSet() {
  IndicatorRecord set;
  for (int i = 1; i <= kIndicatorCount; ++i) {
    const DefaultIndicator& indicator = kDefaults[i - 1];
    set.FormulaText[i] = indicator.formula;
    set.Description[i] = indicator.description;
    set.StandardValue[i] = indicator.standardValue;
    set.Weight[i] = indicator.weight;
    set.Included[i] = 1;
  }
  return set;
}

}  // namespace quarvel

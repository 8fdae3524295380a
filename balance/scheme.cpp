#include "balance/scheme.h"

#include <initializer_list>
#include <optional>

namespace quarvel {
namespace {

struct SchemeItem {
  int item;
  ItemKind kind;
  const char* label;
};

// Every item that is not a blank line (3, 5, 10, ... and 135..150 are).
constexpr SchemeItem kScheme[] = {
    {1, ItemKind::kHeading, "STATO PATRIMONIALE"},
    {2, ItemKind::kHeading, "IMPIEGHI (Attività) - DARE"},
    {4, ItemKind::kTotal, "ATTIVITÀ CORRENTI"},
    {6, ItemKind::kTotal, "Liquidità immediate"},
    {7, ItemKind::kEntry, "Cassa"},
    {8, ItemKind::kEntry, "Disponibilità presso banche"},
    {9, ItemKind::kEntry, "Titoli realizzabili a vista"},
    {11, ItemKind::kTotal, "Liquidità differite"},
    {12, ItemKind::kEntry,
     "Crediti v/clienti e cambiali attive commerciali (crediti di regolamento)"},
    {13, ItemKind::kEntry, "Crediti di prestito a breve ciclo di realizzo"},
    {14, ItemKind::kEntry, "Altri crediti a breve termine"},
    {15, ItemKind::kEntry, "Titoli realizzabili a breve termine"},
    {16, ItemKind::kEntry, "Parte corrente dei crediti e dei titoli a medio/lungo termine"},
    {17, ItemKind::kEntry, "Ratei attivi"},
    {19, ItemKind::kTotal, "Disponibilità"},
    {20, ItemKind::kEntry, "Materie prime e semilavorati"},
    {21, ItemKind::kEntry, "Prodotti in corso di lavorazione"},
    {22, ItemKind::kEntry, "Prodotti finiti e merci"},
    {23, ItemKind::kEntry, "Crediti per anticipi su forniture di magazzino"},
    {24, ItemKind::kEntry, "Risconti attivi"},
    {26, ItemKind::kTotal, "ATTIVITÀ IMMOBILIZZATE"},
    {28, ItemKind::kTotal, "Immobilizzazioni materiali"},
    {29, ItemKind::kEntry, "Terreni"},
    {30, ItemKind::kEntry, "Fabbricati civili"},
    {31, ItemKind::kEntry, "Fabbricati industriali e commerciali"},
    {32, ItemKind::kEntry, "Impianti e macchinari"},
    {33, ItemKind::kEntry, "Attrezzature e modelli"},
    {34, ItemKind::kEntry, "Mobili, arredi e macchine per ufficio"},
    {35, ItemKind::kEntry, "Automezzi"},
    {36, ItemKind::kEntry, "Crediti per anticipi su forniture di immobilizzazioni"},
    {37, ItemKind::kEntry, "Costruzioni in corso"},
    {39, ItemKind::kTotal, "Immobilizzazioni immateriali"},
    {40, ItemKind::kEntry, "Concessioni, licenze e marchi"},
    {41, ItemKind::kEntry, "Brevetti e know-how"},
    {42, ItemKind::kEntry, "Spese di impianto e di ampliamento"},
    {43, ItemKind::kEntry, "Avviamento"},
    {44, ItemKind::kEntry, "Spese per studi e ricerche ad utilità pluriennale"},
    {45, ItemKind::kEntry, "Risconti attivi pluriennali"},
    {46, ItemKind::kEntry, "Altri oneri pluriennali"},
    {48, ItemKind::kTotal, "Immobilizzazioni finanziarie"},
    {49, ItemKind::kEntry, "Depositi cauzionali"},
    {50, ItemKind::kEntry, "Crediti a medio/lungo termine"},
    {51, ItemKind::kEntry, "Crediti in contenzioso"},
    {52, ItemKind::kEntry, "Partecipazioni (azionarie e non azionarie)"},
    {53, ItemKind::kEntry, "Obbligazioni e altri titoli realizzabili a medio/lungo termine"},
    {55, ItemKind::kHeading, "FONTI (Passività e Capitale netto) - AVERE"},
    {57, ItemKind::kTotal, "PASSIVITÀ CORRENTI"},
    {59, ItemKind::kTotal, "Passività a breve termine"},
    {60, ItemKind::kEntry, "Debiti a breve termine v/finanziatori"},
    {61, ItemKind::kEntry, "Anticipi da clienti"},
    {62, ItemKind::kEntry,
     "Debiti v/fornitori e cambiali passive commerciali (debiti di regolamento)"},
    {63, ItemKind::kEntry, "Debiti v/personale"},
    {64, ItemKind::kEntry, "Debiti tributari"},
    {65, ItemKind::kEntry, "Debiti v/Enti"},
    {66, ItemKind::kEntry, "Altri debiti a breve termine"},
    {67, ItemKind::kEntry, "Parte corrente dei debiti e dei titoli a medio/lungo termine"},
    {68, ItemKind::kEntry, "Ratei passivi"},
    {69, ItemKind::kEntry, "Risconti passivi"},
    {71, ItemKind::kTotal, "PASSIVITÀ CONSOLIDATE"},
    {73, ItemKind::kTotal, "Passività a medio/lungo termine"},
    {74, ItemKind::kEntry, "Prestiti obbligazionari"},
    {75, ItemKind::kEntry, "Mutui bancari a medio/lungo termine"},
    {76, ItemKind::kEntry, "Altri debiti a medio/lungo termine"},
    {77, ItemKind::kEntry, "Fondo trattamento fine rapporto"},
    {78, ItemKind::kEntry, "Fondo imposte differite"},
    {79, ItemKind::kEntry, "Fondi per oneri e rischi"},
    {80, ItemKind::kEntry, "Risconti passivi pluriennali"},
    {82, ItemKind::kTotal, "PATRIMONIO NETTO"},
    {84, ItemKind::kHeading, "Capitale netto"},
    {86, ItemKind::kEntry, "Capitale sociale"},
    {87, ItemKind::kEntry, "Fondo sovrapprezzo azioni"},
    {88, ItemKind::kEntry, "Saldi attivi rivalutazione monetaria"},
    {89, ItemKind::kEntry, "Riserva ordinaria"},
    {90, ItemKind::kEntry, "Riserva straordinaria"},
    {91, ItemKind::kEntry, "Altre riserve"},
    {92, ItemKind::kEntry, "Utili riportati a nuovo (Perdite riportate a nuovo)"},
    {93, ItemKind::kEntry, "Utile d'esercizio (Perdita d'esercizio)"},
    {95, ItemKind::kHeading, "CONTO ECONOMICO"},
    {97, ItemKind::kEntry,
     "Ricavi netti delle vendite (prodotti e merci) e delle prestazioni (servizi) [ricavi lordi - "
     "(resi; abbuoni; sconti; premi; rettifiche di fatturazione; accantonamenti di fine esercizio "
     "per rettifiche presunte)]"},
    {98, ItemKind::kEntry, "+ Rimanenze finali prodotti"},
    {99, ItemKind::kEntry, "- Rimanenze iniziali prodotti"},
    {100, ItemKind::kEntry, "+ Incremento immobilizzazioni per lavori interni"},
    {101, ItemKind::kEntry, "+ Altri proventi caratteristici"},
    {102, ItemKind::kTotal, "= Valore della produzione"},
    {104, ItemKind::kEntry, "- Acquisti di materie prime, sussidiarie, di consumo e merci"},
    {105, ItemKind::kEntry, "+ Rimanenze finali materie prime, sussidiarie, di consumo e merci"},
    {106, ItemKind::kEntry, "- Rimanenze iniziali materie prime, sussidiarie, di consumo e merci"},
    {107, ItemKind::kEntry, "- Costi per servizi"},
    {108, ItemKind::kEntry, "- Costi per godimento beni di terzi"},
    {109, ItemKind::kEntry, "- Altri oneri esterni caratteristici"},
    {110, ItemKind::kTotal, "= Valore aggiunto"},
    {112, ItemKind::kEntry,
     "- Costi per il personale dipendente [salari e stipendi; oneri sociali; trattamento di fine "
     "rapporto; trattamento di quiescenza e simili; altri costi]"},
    {113, ItemKind::kTotal, "= Margine operativo lordo (MOL o EBITDA)"},
    {115, ItemKind::kEntry, "- Ammortamenti delle immobilizzazioni"},
    {116, ItemKind::kEntry, "- Svalutazioni delle immobilizzazioni"},
    {117, ItemKind::kEntry, "- Svalutazioni dei crediti e delle altre attività caratteristiche"},
    {118, ItemKind::kEntry, "- Accantonamenti per rischi ed oneri della gestione caratteristica"},
    {119, ItemKind::kTotal, "= Risultato operativo caratteristico"},
    {121, ItemKind::kEntry,
     "+ Proventi patrimoniali [proventi da investimenti in immobili civili (affitti attivi),  "
     "titoli (interessi attivi) e partecipazioni (dividendi); ...]"},
    {122, ItemKind::kEntry,
     "- Oneri patrimoniali [oneri da investimenti in immobili civili (ammortamenti e spese di "
     "gestione), titoli e partecipazioni; ...]"},
    {123, ItemKind::kTotal, "= Risultato operativo globale (EBIT)"},
    {125, ItemKind::kEntry, "+ Proventi finanziari [proventi di gestione della liquidità]"},
    {126, ItemKind::kEntry,
     "- Oneri finanziari [oneri connessi ai finanziamenti con capitale di credito (interessi "
     "passivi e altri oneri su c/c passivi, mutui e prestiti obbligazionari); oneri di gestione "
     "della liquidità]"},
    {127, ItemKind::kTotal, "= Risultato ordinario"},
    {129, ItemKind::kEntry,
     "+ Proventi straordinari [sopravvenienze attive e altri proventi straordinari]"},
    {130, ItemKind::kEntry,
     "- Oneri straordinari [sopravvenienze passive e altri oneri straordinari]"},
    {131, ItemKind::kTotal, "= Risultato ante imposte"},
    {133, ItemKind::kEntry, "- Imposte sul reddito"},
    {134, ItemKind::kTotal, "= Risultato netto di esercizio"},
};

// One computed total and its formula, left to right as written: a negative
// number subtracts that item ("97 + 98 - 99" is {97, 98, -99}).
struct TotalRule {
  int total;
  std::initializer_list<int> terms;
};

// In the order the totals are computed: each one after those it uses.
const TotalRule kTotals[] = {
    {6, {7, 8, 9}},
    {11, {12, 13, 14, 15, 16, 17}},
    {19, {20, 21, 22, 23, 24}},
    {28, {29, 30, 31, 32, 33, 34, 35, 36, 37}},
    {39, {40, 41, 42, 43, 44, 45, 46}},
    {48, {49, 50, 51, 52, 53}},
    {59, {60, 61, 62, 63, 64, 65, 66, 67, 68, 69}},
    {73, {74, 75, 76, 77, 78, 79, 80}},
    {82, {86, 87, 88, 89, 90, 91, 92, 93}},
    {102, {97, 98, -99, 100, 101}},
    {110, {102, -104, 105, -106, -107, -108, -109}},
    {113, {110, -112}},
    {119, {113, -115, -116, -117, -118}},
    {123, {119, 121, -122}},
    {127, {123, 125, -126}},
    {131, {127, 129, -130}},
    {134, {131, -133}},
    {4, {6, 11, 19}},
    {26, {28, 39, 48}},
    {57, {59}},
    {71, {73}},
};

std::optional<FixedPoint4> Evaluate(const TotalRule& rule, const BalanceAmounts& amounts) {
  std::optional<FixedPoint4> sum = FixedPoint4();
  for (int term : rule.terms) {
    sum = term < 0 ? sum->Minus(amounts[-term]) : sum->Plus(amounts[term]);
    if (!sum) return std::nullopt;
  }
  // A total is stored with the sheet: it must be one the archives keep exactly.
  if (!sum->IsStorable()) return std::nullopt;
  return sum;
}

BalanceSchemeTables BuildTables() {
  BalanceSchemeTables tables;
  for (int item = 1; item <= kLastBalanceItem; ++item) {
    const ItemKind kind = KindOfItem(item);
    tables.Emphasised[item] = kind == ItemKind::kHeading || kind == ItemKind::kTotal;
    tables.ReadOnly[item] = kind != ItemKind::kEntry;
    tables.Computed[item] = kind == ItemKind::kTotal;
  }
  for (const SchemeItem& entry : kScheme) tables.SchemeLabels[entry.item] = entry.label;
  return tables;
}

}  // namespace

ItemKind KindOfItem(int item) {
  for (const SchemeItem& entry : kScheme) {
    if (entry.item == item) return entry.kind;
  }
  return ItemKind::kBlank;
}

const BalanceSchemeTables& LoadBalanceScheme() {
  static const BalanceSchemeTables tables = BuildTables();
  return tables;
}

bool ComputeTotals(BalanceAmounts& amounts) {
  bool complete = true;
  for (const TotalRule& rule : kTotals) {
    if (const auto total = Evaluate(rule, amounts)) {
      amounts[rule.total] = *total;
    } else {
      complete = false;
    }
  }
  return complete;
}

bool AmountsFromRecord(const BalanceRecord& record, BalanceAmounts& amounts) {
  bool complete = true;
  amounts = {};
  for (int item = 1; item <= kLastBalanceItem; ++item) {
    const auto amount = FixedPoint4::FromStoredDouble(record.Amounts[item]);
    complete = complete && amount.has_value();
    amounts[item] = amount.value_or(FixedPoint4());
  }
  return complete;
}

void AmountsToRecord(const BalanceAmounts& amounts, BalanceRecord& record) {
  for (int item = 1; item <= kLastBalanceItem; ++item)
    record.Amounts[item] = amounts[item].ToDouble();
}

}  // namespace quarvel

#pragma once

#include <array>
#include <cstdint>
#include <string>

// The typed records of every archive, each encoded by its layout text.
// Arrays are indexed from 0; where items (1..150) or indicators (1..15) are
// numbered from 1, element 0 is never used.
namespace quarvel {

constexpr int kBalanceItemSlots = 151;  // items 1..150
constexpr int kIndicatorSlots = 31;     // indicators 1..15 of the default set
constexpr int kYearWeightSlots = 7;     // year columns 1..6

// One slot of the company register `dataz`; a slot whose Name is empty is free.
struct CompanyRecord {
  static constexpr const char* kLayout = "x40$,$,$,$,%,%,$,$,$,$,$,$,#,#";

  std::string Name;
  std::string Address;
  std::string City;
  std::string VatNumber;
  std::int16_t SlotUsed = 0;
  std::int16_t UserCreated = 0;
  std::string Password;
  std::string Phone;
  std::string Sector;
  std::string Spare1;
  std::string Spare2;
  std::string Spare3;
  double FirstYear = 0;
  double Spare4 = 0;

  template <typename Self, typename Visit>
  static void Fields(Self& r, Visit&& visit) {
    visit(r.Name), visit(r.Address), visit(r.City), visit(r.VatNumber), visit(r.SlotUsed),
        visit(r.UserCreated), visit(r.Password), visit(r.Phone), visit(r.Sector), visit(r.Spare1),
        visit(r.Spare2), visit(r.Spare3), visit(r.FirstYear), visit(r.Spare4);
  }
  friend bool operator==(const CompanyRecord&, const CompanyRecord&) = default;
};

// The environment parameters, one record under key "1" of `param`. Fields
// are numbered from 1 in layout order; the unnamed ones are kept and written
// back as read.
struct ParamRecord {
  static constexpr const char* kLayout =
      "&,$,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,$,$,$,$,$,$,$,$,$,$,$,$,$,%,%,%,%,%,#,#,#,#,#,#";

  std::int32_t BackgroundColour = 0;         // 1
  std::string PrintFont;                     // 2
  std::int16_t ShowToolbar = 0;              // 3
  std::int16_t ShowStatusBar = 0;            // 4
  std::int16_t PrintFontSize = 0;            // 5
  std::int16_t LinesPerPage = 0;             // 6
  std::int16_t ShowAgenda = 0;               // 7
  std::int16_t BackupReminderDays = 0;       // 8
  std::int16_t Field9 = 0;                   // 9
  std::int16_t ShowBackgroundPicture = 0;    // 10
  std::int16_t TopMarginMm = 0;              // 11
  std::int16_t LeftMarginMm = 0;             // 12
  std::int16_t Orientation = 0;              // 13
  std::int16_t BackgroundStyle = 0;          // 14
  std::int16_t Field15 = 0;                  // 15
  std::int16_t Field16 = 0;                  // 16
  std::int16_t UseExternalSpreadsheet = 0;   // 17
  std::int16_t Field18 = 0;                  // 18
  std::string PreviewZoom;                   // 19
  std::string Field20;                       // 20
  std::string SpreadsheetProgram;            // 21
  std::array<std::string, 10> Texts22To31;   // 22..31
  std::array<std::int16_t, 5> Ints32To36{};  // 32..36
  std::array<double, 6> Doubles37To42{};     // 37..42

  template <typename Self, typename Visit>
  static void Fields(Self& r, Visit&& visit) {
    visit(r.BackgroundColour), visit(r.PrintFont), visit(r.ShowToolbar), visit(r.ShowStatusBar),
        visit(r.PrintFontSize), visit(r.LinesPerPage), visit(r.ShowAgenda),
        visit(r.BackupReminderDays), visit(r.Field9), visit(r.ShowBackgroundPicture),
        visit(r.TopMarginMm), visit(r.LeftMarginMm), visit(r.Orientation), visit(r.BackgroundStyle),
        visit(r.Field15), visit(r.Field16), visit(r.UseExternalSpreadsheet), visit(r.Field18),
        visit(r.PreviewZoom), visit(r.Field20), visit(r.SpreadsheetProgram);
    // These are single fields in the layout, not an array field.
    for (auto& text : r.Texts22To31) visit(text);
    for (auto& value : r.Ints32To36) visit(value);
    for (auto& value : r.Doubles37To42) visit(value);
  }
  friend bool operator==(const ParamRecord&, const ParamRecord&) = default;
};

// One accounting year of a company's balance sheets (`bil`, key: the year).
struct BalanceRecord {
  static constexpr const char* kLayout = "%,A151#,$,$,$,#,#,#";

  std::int16_t Year = 0;
  std::array<double, kBalanceItemSlots> Amounts{};
  std::string BalanceSpare1;
  std::string BalanceSpare2;
  std::string BalanceSpare3;
  double BalanceSpare4 = 0;
  double BalanceSpare5 = 0;
  double BalanceSpare6 = 0;

  template <typename Self, typename Visit>
  static void Fields(Self& r, Visit&& visit) {
    visit(r.Year), visit(r.Amounts), visit(r.BalanceSpare1), visit(r.BalanceSpare2),
        visit(r.BalanceSpare3), visit(r.BalanceSpare4), visit(r.BalanceSpare5),
        visit(r.BalanceSpare6);
  }
  friend bool operator==(const BalanceRecord&, const BalanceRecord&) = default;
};

// One saved simulation (`sim`, key: the simulation name).
struct SimulationRecord {
  static constexpr const char* kLayout =
      "A151#,A151#,A151#,A151#,A151#,A151#,A31#,A31#,A31%,%,$,$,$,A7#,A31$,$,$,$,$,$,$,$,#,#,#";
  using AmountColumn = std::array<double, kBalanceItemSlots>;

  std::array<AmountColumn, 6> Columns{};  // fields 1..6: Column1..Column6
  std::array<double, kIndicatorSlots> StandardValue{};
  std::array<double, kIndicatorSlots> Weight{};
  std::array<std::int16_t, kIndicatorSlots> Included{};
  std::int16_t AverageMode = 0;
  std::string ReferenceYear;
  std::string PreviousYears;
  std::string FollowingYears;
  std::array<double, kYearWeightSlots> YearWeight{};
  std::array<std::string, kIndicatorSlots> GradeText;
  std::string ClassText;
  std::string ScoreText;
  std::string SPGradeText;
  std::string ClassDescription;
  std::string PersonalNotes;
  std::string Reserved1;
  std::string Reserved2;
  double Reserved3 = 0;
  double Reserved4 = 0;
  double Reserved5 = 0;

  template <typename Self, typename Visit>
  static void Fields(Self& r, Visit&& visit) {
    for (auto& column : r.Columns) visit(column);
    visit(r.StandardValue), visit(r.Weight), visit(r.Included), visit(r.AverageMode),
        visit(r.ReferenceYear), visit(r.PreviousYears), visit(r.FollowingYears),
        visit(r.YearWeight), visit(r.GradeText), visit(r.ClassText), visit(r.ScoreText),
        visit(r.SPGradeText), visit(r.ClassDescription), visit(r.PersonalNotes), visit(r.Reserved1),
        visit(r.Reserved2), visit(r.Reserved3), visit(r.Reserved4), visit(r.Reserved5);
  }
  friend bool operator==(const SimulationRecord&, const SimulationRecord&) = default;
};

// A company's indicator set (`ind`, key "1").
struct IndicatorRecord {
  static constexpr const char* kLayout = "A31$,A31$,A31#,A31#,A31%,$,$,$,#,#,#";

  std::array<std::string, kIndicatorSlots> FormulaText;
  std::array<std::string, kIndicatorSlots> Description;
  std::array<double, kIndicatorSlots> StandardValue{};
  std::array<double, kIndicatorSlots> Weight{};
  std::array<std::int16_t, kIndicatorSlots> Included{};
  std::string Spare1;
  std::string Spare2;
  std::string Spare3;
  double Spare4 = 0;
  double Spare5 = 0;
  double Spare6 = 0;

  template <typename Self, typename Visit>
  static void Fields(Self& r, Visit&& visit) {
    visit(r.FormulaText), visit(r.Description), visit(r.StandardValue), visit(r.Weight),
        visit(r.Included), visit(r.Spare1), visit(r.Spare2), visit(r.Spare3), visit(r.Spare4),
        visit(r.Spare5), visit(r.Spare6);
  }
  friend bool operator==(const IndicatorRecord&, const IndicatorRecord&) = default;
};

// The notes parameters (`parnot`, key "1"). Elements 1..8 of TabColour,
// TabCaption and TabLabelColour belong to notes tabs 0..7; the rest is kept
// and written back as read.
struct NotesParamRecord {
  static constexpr const char* kLayout = "A11&,A11$,A11%,A11&,A11$,A11%,&,A6%,$,$,$,$,$,$";
  static constexpr int kSlots = 11;

  std::array<std::int32_t, kSlots> Values1{};
  std::array<std::string, kSlots> Texts1;
  std::array<std::int16_t, kSlots> Flags1{};
  std::array<std::int32_t, kSlots> TabColour{};
  std::array<std::string, kSlots> TabCaption;
  std::array<std::int16_t, kSlots> TabLabelColour{};  // 1 white, 2 black
  std::int32_t Value = 0;
  std::array<std::int16_t, 6> Unused{};  // 12 bytes never read nor written
  std::array<std::string, 6> Texts2;

  template <typename Self, typename Visit>
  static void Fields(Self& r, Visit&& visit) {
    visit(r.Values1), visit(r.Texts1), visit(r.Flags1), visit(r.TabColour), visit(r.TabCaption),
        visit(r.TabLabelColour), visit(r.Value), visit(r.Unused);
    for (auto& text : r.Texts2) visit(text);
  }
  friend bool operator==(const NotesParamRecord&, const NotesParamRecord&) = default;
};

// One page of notes (`nn`); only the first text, the page's rich text, is used.
struct NoteRecord {
  static constexpr const char* kLayout = "$,$,$,$,$,&";

  std::string Text;
  std::string Spare1;
  std::string Spare2;
  std::string Spare3;
  std::string Spare4;
  std::int32_t Spare5 = 0;

  template <typename Self, typename Visit>
  static void Fields(Self& r, Visit&& visit) {
    visit(r.Text), visit(r.Spare1), visit(r.Spare2), visit(r.Spare3), visit(r.Spare4),
        visit(r.Spare5);
  }
  friend bool operator==(const NoteRecord&, const NoteRecord&) = default;
};

}  // namespace quarvel

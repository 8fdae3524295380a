#include "xbrl/xbrl_instance.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

// An instance with the given facts; contexts "a" (31/12/2021), "b"
// (31/12/2020), "ca" and "cb" (the years 2021 and 2020), whose ids say
// nothing true about their periods.
std::string Instance(const std::string& facts, const std::string& taxonomy = "2018-11-04",
                     const std::string& scheme = "ese") {
  const auto instant = [](const char* id, const char* date) {
    return std::string("<xbrli:context id=\"") + id +
           "\"><xbrli:entity><xbrli:identifier scheme=\"x\">1</xbrli:identifier></xbrli:entity>"
           "<xbrli:period><xbrli:instant>" +
           date + "</xbrli:instant></xbrli:period></xbrli:context>";
  };
  const auto duration = [](const char* id, const char* from, const char* to) {
    return std::string("<xbrli:context id=\"") + id +
           "\"><xbrli:entity><xbrli:identifier scheme=\"x\">1</xbrli:identifier></xbrli:entity>"
           "<xbrli:period><xbrli:startDate>" +
           from + "</xbrli:startDate><xbrli:endDate>" + to +
           "</xbrli:endDate></xbrli:period></xbrli:context>";
  };
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<xbrli:xbrl xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" "
         "xmlns:link=\"http://www.xbrl.org/2003/linkbase\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "xmlns:bil=\"http://www.infocamere.it/itnn/fr/itcc/ci/" +
         taxonomy +
         "\">"
         "<link:schemaRef xlink:type=\"simple\" xlink:href=\"itcc-ci-" +
         scheme + "-" + taxonomy + ".xsd\"/>" + instant("I_31-12-2020", "2021-12-31") +
         instant("b", "2020-12-31") + duration("ca", "2021-01-01", "2021-12-31") +
         duration("cb", "2020-01-01", "2020-12-31") +
         "<xbrli:unit id=\"EUR\"><xbrli:measure>iso4217:EUR</xbrli:measure></xbrli:unit>" + facts +
         "</xbrli:xbrl>";
}

std::string Fact(const std::string& element, const std::string& context, const std::string& value) {
  return "<bil:" + element + " contextRef=\"" + context + "\" unitRef=\"EUR\" decimals=\"0\">" +
         value + "</bil:" + element + ">";
}

TEST(XbrlInstance, FactsGoToTheYearOfTheirPeriodNotOfTheirContextsName) {
  const std::string facts = Fact("TotaleAttivo", "I_31-12-2020", "1500000") +
                            Fact("TotaleAttivo", "b", "1400000") +
                            Fact("UtilePerditaEsercizio", "ca", "-35000") +
                            Fact("UtilePerditaEsercizio", "cb", "12000.50");
  XbrlFiling filing;
  std::string error;
  ASSERT_TRUE(ParseXbrl(Instance(facts), filing, error)) << error;
  EXPECT_EQ(filing.scheme, "ordinario");
  EXPECT_EQ(filing.release, "2018-11-04");
  ASSERT_EQ(filing.years.size(), 2u);
  EXPECT_EQ(filing.years[0].year, 2021);  // the id says 2020; the period says 2021
  EXPECT_EQ(filing.years[0].balanceSheet.at("TotaleAttivo"), FixedPoint4::FromRaw(15'000'000'000));
  EXPECT_EQ(filing.years[0].income.at("UtilePerditaEsercizio"), FixedPoint4::FromRaw(-350'000'000));
  EXPECT_EQ(filing.years[1].income.at("UtilePerditaEsercizio"), FixedPoint4::FromRaw(120'005'000));
}

TEST(XbrlInstance, OlderReleasesAndTheOtherSchemesAreRead) {
  XbrlFiling filing;
  std::string error;
  ASSERT_TRUE(
      ParseXbrl(Instance(Fact("TotaleAttivo", "b", "10"), "2015-12-14", "abb"), filing, error))
      << error;
  EXPECT_EQ(filing.scheme, "abbreviato");
  EXPECT_EQ(filing.release, "2015-12-14");
  ASSERT_TRUE(
      ParseXbrl(Instance(Fact("TotaleAttivo", "b", "10"), "2018-11-04", "micr"), filing, error));
  EXPECT_EQ(filing.scheme, "micro");
}

TEST(XbrlInstance, TuplesTextBlocksAndNonAmountsAreLeftOut) {
  const std::string facts =
      Fact("TotaleAttivo", "b", "10") +
      "<bil:Tupla><bil:TotaleAttivo contextRef=\"b\" "
      "unitRef=\"EUR\">99</bil:TotaleAttivo></bil:Tupla>"
      "<bil:NotaIntegrativa "
      "contextRef=\"b\">&amp;lt;p&amp;gt;l&amp;amp;#39;azienda&amp;lt;/p&amp;gt;</"
      "bil:NotaIntegrativa>"
      "<bil:Dipendenti contextRef=\"b\" unitRef=\"EUR\">n.d.</bil:Dipendenti>";
  XbrlFiling filing;
  std::string error;
  ASSERT_TRUE(ParseXbrl(Instance(facts), filing, error)) << error;
  ASSERT_EQ(filing.years.size(), 1u);
  EXPECT_EQ(filing.years[0].balanceSheet.size(), 1u);
  EXPECT_EQ(filing.years[0].balanceSheet.at("TotaleAttivo"), FixedPoint4::FromRaw(100'000));
}

TEST(XbrlInstance, WhatIsNoFilingOrCouldHarmIsRefused) {
  struct Case {
    std::string bytes;
    const char* reason;
  };
  const std::string billion =
      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
      "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]><lolz>&lol2;</lolz>";
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
      "<xbrli:xbrl xmlns:xbrli=\"http://www.xbrl.org/2003/instance\">&xxe;</xbrli:xbrl>";
  const std::string ifrs =
      "<xbrli:xbrl xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" "
      "xmlns:ifrs=\"http://xbrl.ifrs.org/taxonomy/2021-03-24/ifrs-full\">"
      "<ifrs:Assets contextRef=\"b\" unitRef=\"EUR\">10</ifrs:Assets></xbrli:xbrl>";
  for (const Case& c :
       {Case{billion, "DOCTYPE"}, Case{external, "DOCTYPE"}, Case{"questo non è XML", "XML"},
        Case{"<a>non chiuso", "XML"}, Case{"<bilancio/>", "non è un'istanza XBRL"},
        Case{ifrs, "tassonomia italiana"}, Case{Instance(""), "tassonomia italiana"},
        Case{Instance(Fact("UtilePerditaEsercizio", "ca", "1")), "stato patrimoniale"},
        Case{Instance(Fact("TotaleAttivo", "b", "1") + Fact("TotaleAttivo", "b", "2")),
             "due valori"},
        Case{std::string(kLargestXbrlFile + 1, ' '), "troppo grande"}}) {
    SCOPED_TRACE(c.bytes.substr(0, 60));
    XbrlFiling filing;
    std::string error;
    EXPECT_FALSE(ParseXbrl(c.bytes, filing, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace quarvel

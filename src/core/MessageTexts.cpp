/*
 * Looks up the program's fixed Slovak message texts by number. Two constant tables of UTF-16
 * literals, one for errors and one for notices, are each read by one function that checks the
 * number, shifts it to a zero-based index and returns a new QString. Nothing here changes at run
 * time, so the calls need no order.
 */
#include "core/MessageTexts.h"

#include <array>

namespace {

// Error texts 1 to 17, exact, trailing blanks included.
constexpr std::array<const char16_t*, 17> kErrorTexts = {
    u"Zoznam vlasníkov je prázdny!!",
    u"Databázu nie je možné otvoriť: ",
    u"Nepodarilo sa otvorit tabulky!! ",
    u"Nepodarilo sa otvorit tabulku 'databases.adt '!! ",
    u"Subor(y) neexistuje(ú):",
    u"Subor neexistuje: 'CreateTables.sql'! ",
    u"Nepodarilo sa otvoriť základnú databázu!! ",
    u"Nepodarilo sa doplnit tabulky. ErrorCode",
    u"Duplicita ! Dané ČKU už exsistuje! Prosím Vás zmenťe názov ČKU, alebo stlačte 'Esc'!",
    u"Nemáte rovnaké ČKU v databáze (číselníku) ako vybrané katastrálné územné číslo. Prosím, skontrolujte ČKU v databáze a skúste znova!! ",
    u"Nie je možné zmeniť ČKU, stlačte 'Esc'! ",
    u"Tabuľky máte prázdne!! ",
    u"Zmizli údaje so súboru 'Images'!! ",
    u"Všetky údaje musia byť vyplnené!!! ",
    u"Nemáťe ku VGI súboru načítanú súbor FPU!! ",
    u"Musí byť vyplnené!! ",
    u"Nemáte doržané formu ČKU!!KU123456-17 ",
};

// Notice texts 1 to 10. Text 7 is empty and text 8 repeats text 2, as the program always had them.
constexpr std::array<const char16_t*, 10> kWarnTexts = {
    u"Zoznam vlastníkov je prázdny!!",
    u"Daná parcela nemá stavby! ",
    u"Na aktuálnom liste vlastníctva nie sú evidované parcely! ",
    u"Užívateľ nemá v tomto katastri pozemky!! ",
    u"Na aktuálnom evidenčnom čísle nie sú evidované parcely!! ",
    u"Dopĺňajte len číslo! ",
    u"",
    u"Daná parcela nemá stavby! ",
    u"Dany súbor uz máťe otvorené! ",
    u"Žiadný záznam sa nenachádza v tabuľke!!! ",
};

} // namespace

QString getErrorText(int number)
{
    if (number < 1 || number > int(kErrorTexts.size()))
        return {};
    // Numbers start at 1 and the array at 0: number 17 reads index 16, while 0 and 18 have already
    // left with an empty string. A further text needs the count in the array's type raised too;
    // the upper bound then follows through size().
    return QString::fromUtf16(kErrorTexts[number - 1]);
}

QString getWarnText(int number)
{
    if (number < 1 || number > int(kWarnTexts.size()))
        return {};
    // Without a length, fromUtf16() copies up to the literal's terminating zero.
    return QString::fromUtf16(kWarnTexts[number - 1]);
}

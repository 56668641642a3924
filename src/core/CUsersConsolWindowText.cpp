/*
 * Maps fixed message numbers to Slovak texts for message boxes; the numbering has gaps at 4, 8 and
 * 9.
 */
#include "core/CUsersConsolWindowText.h"

QString CUsersConsolWindowText::getText(int I)
{
    switch (I) {
    case 1:
        return QStringLiteral("Ukončiť program?");
    case 2: // a bare carriage return between the two sentences
        return QStringLiteral("Pozor ! Práve sme pripojený na aktualnú databázu!!\r Skutočne vymazať záznam?");
    case 3:
        return QStringLiteral("Skutočne vymazať záznam?");
    case 5:
        return QStringLiteral("Nesmie byť prazdné hľadací priestor!!");
    case 6:
        return QStringLiteral("Program vyžaduje reštart aby zmeni uplatnili!!");
    case 7:
        return QStringLiteral("Nespravný rok!!");
    case 10:
        return QStringLiteral("Skutočne zmeniť údaje");
    // Gives a null QString, for which isEmpty() is true, so a caller can recognise an unknown
    // number.
    default:
        return {};
    }
}

/*
 * Holds the fixed Slovak code lists of seven tables, writes them into a database and builds the
 * query that shows one of them. Each list is a constant array of code and text, and kTables ties
 * it to its table and column names. Filling walks kTables and inserts row by row through a
 * prepared statement, with one savepoint around all the tables. The display query takes its names
 * from the same kTables entry and its heading from a separate title list, so a table must stand in
 * both to be shown.
 */
#include "database/CodeTables.h"
#include "platform/db/Savepoint.h"

#include "platform/db/Statement.h"

#include <stdexcept>

namespace UCreateTable {

namespace {

// The code is written out in each row and does not follow from the position: the seventh row has
// code 10, since 8 and 9 are not used. Unlike the other lists, this one has no row 0.
const CodeRow kDRP[] = {
    {2, "orná pôda"},
    {3, "chmeľnica"},
    {4, "vinica"},
    {5, "záhrada"},
    {6, "ovocný sad"},
    {7, "trvalý trávnatý porast"},
    {10, "lesný pozemok"},
    {11, "vodná plocha"},
    {13, "zastavaná plocha a nádvorie"},
    {14, "ostatná plocha"},
};

// Row 0 carries an empty text, so a record with code 0 still finds its row here and shows as
// blank.
const CodeRow kUMP[] = {
    {0, ""},
    {1, "Pozemok je umiestnený v zast. území obce"},
    {2, "Pozemok je umiestnený mimo zast. územia obce"},
};

// Code 6 has no row: the list goes from 5 straight to 7.
const CodeRow kDRV[] = {
    {0, ""},
    {1, "Oprávnená držba k pozemku"},
    {2, "Nájom k pozemku"},
    {3, "Spoluvlastníctvo k pozemku pod stavbou"},
    {4, "Vlastník pozm. je vlast. stavby postav. na tomto pozemku"},
    {5, "Vlastník poz. nie je vlastíkom stavby post. na tomto poz."},
    {7, "Právny vzťah nie je evidovaný v súbore popis. infor. katast. nehnuťel."},
    {8, "Duplicitné alebo viacnásobné vlastníctvo k tej istej neh. alebo k jej časti"},
};

const CodeRow kBNP[] = {
    {0, ""},
    {1, "Byt"},
    {2, "Nebytový priestor"},
    {3, "Rozostavaný byt"},
    {4, "Rozostavaný nebytový priestor"},
};

const CodeRow kCIB[] = {
    {0, ""},
    {1, "Zariadenie obchodu"},
    {2, "Garáž"},
    {3, "Zariadenie verejnej spávy a administratíve"},
    {4, "Zariadenie služieb [výrobné, nevýrobné]"},
    {5, "Zariadenie školské a výchovné"},
    {6, "Zariadenie kultúrne a osvetové"},
    {7, "Zariadenie stravovacie"},
    {8, "Skladový priestor"},
    {9, "Zariadenie zdravotníckej a sociálnej starostlivosti"},
    {10, "Telovýchovné a športové zariadenie"},
    {11, "Ateliér"},
    {12, "Iný nebytový priestor"},
};

// Apart from 0, the codes come in blocks by hundreds, such as 101 to 110 and 201 to 205. The gaps
// between blocks have no rows, so a lookup must go by code and not by index.
const CodeRow kDON[] = {
    {0, ""},
    {101, "Chránená krajina"},
    {102, "Národný park"},
    {103, "Chránený areál"},
    {104, "Prírodná rezervácia"},
    {105, "Prírodná pamiatka"},
    {106, "Chránený krajinný prvok"},
    {107, "Ochranné pásmo"},
    {108, "Chránené vtáčie územie"},
    {109, "Chránený storm a jeho ochranné pásmo"},
    {110, "územie europského významu"},
    {201, "Nehnuteľná kultúra"},
    {202, "Pamiatková rezervácia"},
    {203, "Pamiatková zona"},
    {204, "Ochranné pásmo nehn. kult. pamiatky, pam. rezerv. alebo pam. zony"},
    {205, "Lokalita sveteho dedičstva UNESCO"},
    {301, "Kúpeľné územie"},
    {302, "Prirodný liečevý zdroj alebo prír. zdroj minerálnej stolovej vody"},
    {303, "Ochranné pásmo kúpeľného územia"},
    {304, "Ochr. pásm. prírod. lieč. zdroja, alebo prír. zdroja min. stol. vody"},
    {401, "Chránené kižiskové územie"},
    {501, "Chránená vodohospodárska oblasť"},
    {502, "Ochranné pásmo vodáren. zdrojoj(I-III stupeň)"},
    {503, "Ochranné pásmo vodnej stavby"},
    {601, "Chránená značka geodetického bodu"},
    {602, "Ochranné pásmo geodetického bodu"},
    {701, "Ochranné pásmo letiska a leteckých pozem. zariadení"},
    {801, "Iná ochrana"},
};

// Codes run from 0 to 38 without a gap and then jump to 99.
const CodeRow kPKK[] = {
    {0, ""},
    {1, "Pozemok využívaný pre rastlinnú výrobu, na ktorom sa pestujú obilniny, okopaniny, krmoviny, technické plodiny, zelenina a iné poľnohospodárské plodiny alebo pozemkov dočasne nevyužívaný pre rastlinnú výrobu"},
    {2, "Pozemok vysadený chmeľom alebo pozemok vhodný na pestovanie chmeľu, na ktorom bol chmeľ dočasne odstránený"},
    {3, "Pozemok, na ktorom sa pestuje vinič alebo pozemok vhodný na pestovanie viniča, na ktorom bol vinič dočasne odstránený"},
    {4, "Pozemok prevažne v zastavanom území obce alebo záchradkárskej osade, na ktorom sa pestuje zelenina, ovocie, okrasná nízka a vysoká zeleň a iné poľnohospodárské plodiny"},
    {5, "Pozemok v rámci záhradného centra, na ktorom sa pestuje okrasná nízka a vysoká zeleň alebo pozemok dočasne využívaný na výrobu trávníkových kobercov, a vianočnýchj stromčekov a inej okrasnej zelene"},
    {6, "Pozemok súvisle vysadený ovocnými stromami, ovocnými krami a ovocnými sadenicami na jednom mieste, jedným alebo viacerými druhmi"},
    {7, "Pozemok lúky a pasienku travo porastený trávami alebo pozemok dočasne nevyužívaný pre trvalý trávný porast"},
    {8, "Na pozemku je postavený skleník, japan, parenisko, a iné"},
    {9, "Na pozemku je škôlka pre chmeľové sadivo, viničová škôlka, škôlka pre ovocné, alebo okrasné drevíny, lesná škôlka alebo semenný sad a iné"},
    {10, "Na pozemku je účelová ochranná poľnohospodárska a ekologická zeleň proti erozovnych opatrení a opatrení na zabezpečenie ekologickej stability územia"},
    {11, "Vodný tok(prirodzený-rieka, potok:uemlý-kanál, náhon a iné)"},
    {12, "Vodná plocha(jazero, umelá voda nádrže, odkrytié podzemné vody-štrkovisko, bagrovsko a iné)"},
    {13, "Rybník - umelá vodnánádrž určená na chrov rýb vrátane stavieb"},
    {14, "Močiar"},
    {15, "Pozemok, na ktorom je postavená bytová budova označená súpisným číslom"},
    {16, "Pozemok, na ktorom je postavená nebytová budova označená súpisným číslom"},
    {17, "Pozemok, na ktorom je postavená budova bez označenia súpisným číslom"},
    {18, "Pozemok, na ktorom je dvor"},
    {19, "Pozemok, na ktorom je spoločný dvor"},
    {20, "Pozemok, na ktorom je postavená inžinierska stavba - železničná, lanová a iná dráha a jej súčasti"},
    {21, "Pozemok, na ktorom je postavená inžinierska stavba - diaľnica a rýchlostná komunikácia a jej súčasti"},
    {22, "Pozemok, na ktorom je postavená inžinierska stavba - cestná, miestna a účelová komunikácia, lesná cesta, poľná cesta, chodík, nekryté parkovisko a ich súčasti"},
    {23, "Pozemok, na ktorom je postavená inžinierska stavba - vzletová, pristávacia a rolovacia dráha letiska a jej súčasti"},
    {24, "Pozemok, na ktorom je postavená inžinierska stavba - prístav, plavebný kanál a komora, priehrada a iná ochranná hrádza, závlahová a melioračná sústava a jej súčasti"},
    {25, "Pozemok, na ktorom je postavená ostatná inžinierska stavba a jej súčasti"},
    {26, "Pozemok, na ktorom je rozostavená stavba"},
    {27, "Pozemok, na ktorom je zrúcanina"},
    {28, "Pozemok, na ktorom je postavený vstupný portál do podzemnej stavby alebo pivnice"},
    {29, "Pozemok, na ktorom je okrasná záhrada, uličná a sídlisková zeleň, park a iná funckčná zeleň a lesný pozemo na rekreačné a poľovnícke využívanie"},
    {30, "Pozemok, na ktorom je ihrisko, štadion, kúpalisko, športová dráha, autokemp, táborisko a iné"},
    {31, "Pozemok, na ktorom je botanická a zoologická záhrada, skanzen, amfiteáter, pamätník a iné"},
    {32, "Pozemok, na ktorom je cintorín alebo urnový háj"},
    {33, "Pozemok,ktorý slúži na ťažbu nerastov a surovín"},
    {34, "Pozemok, na ktorom je manipulačná a skladová plocha, objekt a stavba slúžiaca lesnému hospodárstvu"},
    {35, "Pozemok, na ktorom je skládka odpadu"},
    {36, "Pozemok, ktorý nie je využívaný žiadnym z uvedených spôsobov"},
    {37, "Pozemok, na ktorom sklady, svahy, rokliny, výmole, vysoké medze s krovím alebo kamením a iné plochy, ktoré neposkytujú travlý úžitok"},
    {38, "Pozemok s lesným porastom, dočasne bez lesného porastu na účely obnovy lesa alebo po vykonaní náhodnej ťažby"},
    {99, "Pozemok využívaný podľa druhu pozemku"},
};

// Each entry gives the table, its code column, its text column and the rows. The order here is the
// order in which fillCodeTables writes the tables. A new entry also needs a title in
// codeListTitle, otherwise getCodeList throws for it.
const CodeTable kTables[] = {
    {"KN_DRP", "DRP_ID", "DRP", kDRP},
    {"KN_BNP", "BNP_ID", "BNP", kBNP},
    {"KN_CIB", "CIB_ID", "CIB", kCIB},
    {"KN_DON", "DON_ID", "DON", kDON},
    {"KN_DRV", "DRV_ID", "DRV", kDRV},
    {"KN_PKK", "PKK_ID", "PKK", kPKK},
    {"KN_UMP", "UMP_ID", "UMP", kUMP},
};

} // namespace

// The span views the constant array above, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const CodeTable> codeTables()
{
    return kTables;
}

// Compares the exact name, case included, so "kn_drp" is unknown and throws. The returned
// reference points into kTables and does not expire.
const CodeTable& codeTable(const QString& table)
{
    for (const CodeTable& t : kTables)
        if (table == QLatin1String(t.table))
            return t;
    throw std::invalid_argument("unknown code table: " + table.toStdString());
}

// Expects the table to exist already. It is a plain INSERT with nothing cleared first, so rows
// already in the table are neither replaced nor skipped by this statement.
void insertCodeTable(db::Connection& conn, const CodeTable& table)
{
    // Table and column names come from the fixed list above, never from outside.
    db::Statement insert(conn, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                   .arg(QLatin1String(table.table), QLatin1String(table.codeColumn),
                                        QLatin1String(table.textColumn)));
    // The statement is prepared once and run for each row. Parameter 1 is the code and parameter 2
    // the text, matching the column order in the INSERT.
    for (const CodeRow& row : table.rows) {
        insert.bind(1, qint64(row.code));
        // The texts contain Slovak letters that take more than one byte in UTF-8. Read as Latin-1,
        // a letter such as "ž" would turn into two wrong characters; the table and column names
        // are plain ASCII, so Latin-1 suits them.
        insert.bind(2, QString::fromUtf8(row.text));
        insert.exec();
        // Readies the statement for the next row's values; without it the following bind and exec
        // would meet a statement that has already run.
        insert.reset();
    }
}

// Writes all the tables as one unit, in the order of kTables.
void fillCodeTables(db::Connection& conn)
{
    db::Savepoint sp(conn);
    for (const CodeTable& t : kTables)
        insertCodeTable(conn, t);
    // Reached only after the last table is written: an exception from any insert leaves the
    // function before the release.
    sp.release();
}

// Gives the column heading for a table's texts. It matches the exact name as codeTable does and
// throws for an unknown one instead of returning an empty heading.
QString codeListTitle(const QString& table)
{
    // The titles as the lists always showed them, misspellings included.
    static const struct { const char* table; const char* title; } titles[] = {
        {"KN_DRP", "Druh"},
        {"KN_PKK", "Spôsob_využývania_pozemku"},
        {"KN_DON", "Druh_chránenej_nehnuteľnosti"},
        {"KN_DRV", "Právny_vzťah"},
        {"KN_UMP", "Umiestnenie_pozemku"},
        {"KN_BNP", "Druh_priestoru"},
        {"KN_CIB", "Druh_nebytového_priestoru"},
    };
    for (const auto& t : titles)
        if (table == QLatin1String(t.table))
            return QString::fromUtf8(t.title);
    throw std::invalid_argument("unknown code table: " + table.toStdString());
}

// For "KN_DRP" the text becomes SELECT DRP_ID AS "Kód", DRP AS "Druh" FROM KN_DRP ORDER BY DRP_ID.
// There are no values to bind, so the parameter list stays empty.
SqlCommand getCodeList(const QString& table)
{
    // The lookup comes first, so an unknown name throws before any SQL is put together, and the
    // text below uses the entry's own names and not the argument.
    const CodeTable& t = codeTable(table);
    // Names from the fixed list; the titles are quoted identifiers (they hold letters with
    // diacritics).
    return SqlCommand{QStringLiteral("SELECT %1 AS \"Kód\", %2 AS \"%3\" FROM %4 ORDER BY %1")
                          .arg(QLatin1String(t.codeColumn), QLatin1String(t.textColumn), codeListTitle(table),
                               QLatin1String(t.table)),
                      {}};
}

} // namespace UCreateTable

#pragma once

#include "support/TempProgramFolder.h"

#include <QString>
#include <memory>

namespace db {
class Connection;
}

namespace maptest {

// A program folder with a catalogue and one area database (KU123456 of organisation 12345678):
// C parcels 123 (CLV 10), 123/4 and 123/4/2 (CLV 10), 200/7/2 (CLV 11, user sheet 77), 300 (no
// owner); E parcels 123/4 (CLV 20) and 55 (CLV 21); owners "NOVÁK JÁN, Hlavná 1" (sheets 10 and
// 21), "NOVÁKOVÁ MÁRIA" (10), "O'BRIEN PATRIK" (20), "KOVÁČ PETER" (11); user "ŠTEFAN UŽÍVATEĽ"
// (77); buildings 501 on 123/4 (listed twice), 502 on the E parcel 123/4, 503 on 200/7/2. The
// catalogue holds the area's newest period (the database), an older period and a newer period of
// organisation 87654321 (neither has a file), and area KU654321 without a file.
struct AreaFixture
{
    static constexpr const char* kDbName = "1234567801031703032026";
    static constexpr const char* kIco = "12345678";

    AreaFixture();
    ~AreaFixture();
    db::Connection& area();

    TempProgramFolder folder;
    std::unique_ptr<db::Connection> conn;
};

} // namespace maptest

#pragma once

#include "database/TDM.h"
#include "database/TDMDefault.h"

// The program's two data modules for a test's lifetime, as ordvin creates them before its main
// window (declare before the window, so the window goes first).
struct DataModules
{
    TDM dm;
    TDMDefault dmDefault;
    DataModules()
    {
        DM = &dm;
        DMDefault = &dmDefault;
    }
    ~DataModules()
    {
        DMDefault = nullptr;
        DM = nullptr;
    }
    DataModules(const DataModules&) = delete;
    DataModules& operator=(const DataModules&) = delete;
};

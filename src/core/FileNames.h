#pragma once

#include <QLatin1String>

// Every file and folder name that the program owns, with one spelling (the shipped one), relative
// to the program folder unless marked as a bare name. Join with os::ProgramFolder::file().
namespace files {

// Settings
inline constexpr QLatin1String IniFolder{"INI"};
inline constexpr QLatin1String SettingsFileName{"Settings.ini"};
inline constexpr QLatin1String SettingsIni{"INI/Settings.ini"};
inline constexpr QLatin1String DialogInitialDirIni{"INI/DialogInitialDir.ini"};
inline constexpr QLatin1String DefMapaNameKNOUIni{"INI/defMapaNameKNOUIni.ini"};

// Map settings and caches
inline constexpr QLatin1String VgiIniFolder{"VGI/INI"};
inline constexpr QLatin1String BasedConfigIni{"VGI/INI/BasedConfig.ini"};
inline constexpr QLatin1String ConfigIniFileName{"Config.ini"};
inline constexpr QLatin1String ConfigIni{"VGI/INI/Config.ini"};
inline constexpr QLatin1String VrstvaVrstveFileName{"VrstvaVrstve.txt"};
inline constexpr QLatin1String DlzneVrstvyFileName{"DlzneVrstvy.txt"};
inline constexpr QLatin1String OpenedFileFolder{"VGI/OpenedFile"};
inline constexpr QLatin1String OpenedFileTxt{"VGI/OpenedFile/OpenedFile.txt"};
inline constexpr QLatin1String CopiedFielsTxt{"VGI/OpenedFile/CopiedFiels.txt"};

// Keys of BasedConfig.ini, shared by its reader (start-up) and its writer (map settings).
inline constexpr QLatin1String BasedConfigKey{"value"};
inline constexpr QLatin1String BasedConfigHladat{"Hladat"};
inline constexpr QLatin1String BasedConfigUkazatMiesto{"ukazatMiesto"};
inline constexpr QLatin1String BasedConfigVyznacitParcelu{"VyznacitParcelu"};

// Reports
inline constexpr QLatin1String ReportFolder{"Reporty"};
inline constexpr QLatin1String DefReportFolder{"DefReporty"};
inline constexpr QLatin1String FastReportIni{"DefReporty/FastReport.ini"};
inline constexpr QLatin1String ReportTemplateExtension{".pts"};

// Databases
inline constexpr QLatin1String DatabaseFolder{"Database"};
inline constexpr QLatin1String DefaultDatabaseFolder{"Database/Default"};
inline constexpr QLatin1String DefaultCatalogue{"Database/Default/Default.add"};
inline constexpr QLatin1String CreateTablesSql{"Database/Default/CreateTables.sql"};
inline constexpr QLatin1String DictionaryExtension{".add"};

// Images
inline constexpr QLatin1String ImagesFolder{"Images"};
inline constexpr QLatin1String OpenBookBmp{"Images/openbook.bmp"};
inline constexpr QLatin1String CloseBookBmp{"Images/closebook.bmp"};
inline constexpr QLatin1String OpenBook20Bmp{"Images/openBook20x20.bmp"};
inline constexpr QLatin1String CloseBook20Bmp{"Images/closebook20x20.bmp"};

// Help: our own HTML page, opened in the desktop's browser.
inline constexpr QLatin1String HelpPage{"Help/Ordvin.html"};

// Logs written under bare names (the program folder is the current folder).
inline constexpr QLatin1String TransactionLog{"transactionText.txt"};
inline constexpr QLatin1String ParcelyELog{"setAdsTableParcelyE.txt"};
inline constexpr QLatin1String TerminatedThreadLog{"1terminatedThread"};

// Installation tools
inline constexpr QLatin1String InstallPathIni{"InstallPath.ini"};
inline constexpr QLatin1String TempDirInstallPathIni{"tempDir/UpdateDB/InstallPath.ini"};
inline constexpr QLatin1String ErrorLogFile{"ErrorLogFile.log"};
inline constexpr QLatin1String ErrorTxt{"Error.txt"};
inline constexpr QLatin1String ErroTextRiesenieCsv{"CSV/ErroTextRiesenie.csv"};

} // namespace files

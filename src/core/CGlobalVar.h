#pragma once

#include <QMutex>
#include <QString>

#include <memory>

// One of the seven view tables behind the main grids. Defined by the view-table builder; the
// global state only holds shared references to the current ones.
class ViewTable;

// The main program's one process-wide object for the state of the open cadastral area and a few
// settings and fixed names. It has no logic: every operation stores or returns one value. Values
// become valid in the order of the start-up and the opening of an area; before that readers see
// "", false or null. Any thread: workers that build the view tables or compare owners read and
// write it from their threads, so every accessor takes the object's lock. The table references
// are shared, so a reader never holds a table that a rebuild has freed under it.
class CGlobalVar
{
public:
    static CGlobalVar& instance();
    CGlobalVar() = default;
    CGlobalVar(const CGlobalVar&) = delete;
    CGlobalVar& operator=(const CGlobalVar&) = delete;

    void setDbFolderName(const QString& txt);
    QString getDbFolderName() const;
    void setTxtIco(const QString& txt);
    QString getTxtIco() const;
    void setTxtOrganizacia(const QString& txt);
    QString getTxtOrganizacia() const;
    void setRootDBFolderName(const QString& txt);
    QString getRootDBFolderName() const;
    void setKufileName(const QString& txt);
    QString getkufileName() const;
    void setUdajeZRoka(const QString& txt);
    QString getUdajeZRoka() const;
    void setParcelyCIndexFileName(const QString& txt);
    QString getParcelyCIndexFileName() const;
    void setParcelyEIndexFileName(const QString& txt);
    QString getParcelyEIndexFileName() const;
    void setVsetkyParcelyIndexFileName(const QString& txt);
    QString getVsetkyParcelyIndexFileName() const;
    void setUzivateliaIndexFileName(const QString& txt);
    QString getUzivateliaIndexFileName() const;
    void setVlastniciIndexFileName(const QString& txt);
    QString getVlastniciIndexFileName() const;
    void setBytyIndexFileName(const QString& txt);
    QString getBytyIndexFileName() const;
    void setStavbyIndexFileName(const QString& txt);
    QString getStavbyIndexFileName() const;
    void setIniDirPath(const QString& txt);
    QString getIniDirPath() const;
    void setDbNameFromDBDefault(const QString& txt);
    QString getdbNameFromDBDefault() const;
    void setDatabasesIndexFileName(const QString& txt);
    QString getDatabasesIndexFileName() const;
    void SetSettingHladat(bool value);
    bool GetSettingHladat() const;
    void SetSettingUkazatMiesto(bool value);
    bool GetSettingUkazatMiesto() const;
    void SetSettingVyznacitParcelu(bool value);
    bool GetSettingVyznacitParcelu() const;

    // The seven view-table references (null until the view tables are built).
    void setAdsTableUzivatelia(std::shared_ptr<ViewTable> tb);
    std::shared_ptr<ViewTable> getAdsTableUzivatelia() const;
    void setAdsTableParcelyC(std::shared_ptr<ViewTable> tb);
    std::shared_ptr<ViewTable> getAdsTableParcelyC() const;
    void setAdsTableParcelyE(std::shared_ptr<ViewTable> tb);
    std::shared_ptr<ViewTable> getAdsTableParcelyE() const;
    void setAdsTableVsetkyParcely(std::shared_ptr<ViewTable> tb);
    std::shared_ptr<ViewTable> getAdsTableVsetkyParcely() const;
    void setAdsTableVlastnici(std::shared_ptr<ViewTable> tb);
    std::shared_ptr<ViewTable> getAdsTableVlastnici() const;
    void setAdsTableByty(std::shared_ptr<ViewTable> tb);
    std::shared_ptr<ViewTable> getAdsTableByty() const;
    void setAdsTableStavbyNaPozemku(std::shared_ptr<ViewTable> tb);
    std::shared_ptr<ViewTable> getAdsTableStavbyNaPozemku() const;

    // Fixed names; nothing is stored. The settings file is "Settings.ini", spelled as shipped, so
    // getIniDirPath() + getSettingsFileName() is INI/Settings.ini on a case-sensitive file system.
    static QString getVrstvaVrstveFileName();
    static QString getDlzneVrstvyFileName();
    static QString getConfigIniFileName();
    static QString getSettingsFileName();
    static QString getReportPath();
    static QString getDefReportPath();

private:
    mutable QMutex mMutex;
    QString dbFolderName;
    QString txtIco;
    QString txtOrganizacia;
    QString rootDBFolderName;
    QString kufileName;
    QString udajeZRoka;
    QString parcelyCIndexFileName;
    QString parcelyEIndexFileName;
    QString vsetkyparcelyIndexFileName;
    QString uzivateliaIndexFileName;
    QString vlastniciIndexFileName;
    QString bytyIndexFileName;
    QString stavbyIndexFileName;
    QString IniDirPath;
    QString dbNameFromDBDefault;
    QString databasesIndexFileName;
    bool settingHladat = false;
    bool settingukazatMiesto = false;
    bool settingVyznacitParcelu = false;
    std::shared_ptr<ViewTable> adsTableUzivatelia;
    std::shared_ptr<ViewTable> adsTableParcelyC;
    std::shared_ptr<ViewTable> adsTableParcelyE;
    std::shared_ptr<ViewTable> adsTableVsetkyParcely;
    std::shared_ptr<ViewTable> adsTableVlastnici;
    std::shared_ptr<ViewTable> adsTableByty;
    std::shared_ptr<ViewTable> adsTableStavbyNaPozemku;
};
